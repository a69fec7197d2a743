#pragma once

#include <string>

namespace testsupport {

// A fresh empty folder under the system's temporary folder (or under `parent` when given), removed
// with its contents when the object goes. path() ends in '/'; it is empty when the folder could not be
// made.
class TempFolder {
public:
    explicit TempFolder(const std::string& parent = std::string());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// A folder in memory (/dev/shm) when the system has one, else "" (the usual temporary folder). Syncing
// files there costs nothing, for tests that write a lot but never test durability against power loss.
std::string memoryFolder();

// Writes bytes to a file, replacing it; false when that fails.
bool writeFile(const std::string& path, const std::string& bytes);
// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);

} // namespace testsupport
