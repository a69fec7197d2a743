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
    // Why the file at `path`, taken as it is named (no search paths), cannot be read: "" when it
    // can, else "cannot read <path>: <reason>" in the system's words ("No such file or directory",
    // "Is a directory", "Permission denied", …). Given `contents`, the file is read whole into it;
    // else it is only opened (a folder is no file to read either way).
    static std::string whyUnreadable(const std::string& path, std::string* contents = nullptr);
    // "cannot read <path>: <reason>", the reason the system's text for the error number.
    static std::string cannotRead(const std::string& path, int error);
    // "cannot write <path>: <reason>", the same for a file or folder that cannot be written.
    static std::string cannotWrite(const std::string& path, int error);
    // Why the file `name` in `folder` is none to read, for a line about the folder: "" when it is a
    // regular file that opens, "it has no <name>" when nothing or no regular file is there, else what
    // whyUnreadable says ("cannot read <folder>/<name>: Is a directory").
    static std::string whyNoFileIn(const std::string& folder, const std::string& name);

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
    // 0 when the whole file was read, else the error number of what failed.
    static int readWholeFile(const std::string& path, std::string* text, std::vector<unsigned char>* bytes);

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

} // namespace engine
