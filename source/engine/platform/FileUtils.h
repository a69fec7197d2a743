#pragma once

#include "engine/base/Data.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Access to the files the player reads and the folder it writes to. Relative names are looked up in
// the search paths (by default the working directory at first use), in order. Safe to call from any
// thread: the loader thread reads files while the main thread does.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The full path of an existing regular file, or "" when there is none. An absolute name is taken
    // as it is. A relative name may not climb out of a search path ("..").
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // True for a relative name that stays inside the folder it is taken from (no ".." component):
    // the form that names found in data files (an atlas's texture, a font's page) must have.
    static bool isPlainRelativePath(const std::string& name);

    // The whole file, byte for byte; empty when it cannot be read.
    Data getDataFromFile(const std::string& filename) const;
    // The whole file as text (bytes unchanged); empty when it cannot be read.
    std::string getStringFromFile(const std::string& filename) const;

    // Folders with a trailing '/'. Relative entries are taken from the working directory.
    std::vector<std::string> getSearchPaths() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);

    // The per-user folder for settings and saved data, ending in '/': $XDG_DATA_HOME/vxplayer/ or
    // ~/.local/share/vxplayer/ unless set otherwise. Created (with its parents) when missing; "" when
    // no such folder can be made.
    std::string getWritablePath() const;
    // Puts the writable folder elsewhere (tests, portable installs); "" returns to the default.
    void setWritablePath(const std::string& path);

    // Makes the folder and any missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);
    // $XDG_DATA_HOME/vxplayer/ or ~/.local/share/vxplayer/ (not created); "" when there is no home.
    static std::string defaultWritablePath();
    // The folder of the running executable (without a trailing '/'), where the files the player
    // loads at run time and its helper programs lie; "." when it cannot be read.
    static std::string executableFolder();

private:
    FileUtils();
    static bool readWholeFile(const std::string& path, std::string* text, std::vector<unsigned char>* bytes);

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

} // namespace engine
