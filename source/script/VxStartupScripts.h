#pragma once

#include <string>

// Where the script host finds its start-up scripts, init.js (the value types)
// and Event.js: the folder "scripts" beside the executable unless another is
// set before the host starts.
class VxStartupScripts {
public:
    static void setFolder(const std::string& folder);
    static std::string folder();
    // Empty when the folder holds init.js and Event.js; else why the host
    // could not start, naming the folder looked in: "no start-up scripts in
    // <folder>: the folder is missing", "…: it has no init.js" or "…: cannot
    // read <folder>/init.js: Permission denied".
    static std::string missing();
    // The full path of a start-up script of the folder.
    static std::string pathOf(const char* fileName);
    // The whole file as text; a missing or unreadable file reads as empty.
    static std::string read(const std::string& path);
};
