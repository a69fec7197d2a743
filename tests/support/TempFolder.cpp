/*
 * Makes temporary folders that live as long as their object, and reads and writes whole files as
 * bytes. An empty _path marks a folder that could not be made, and the destructor then removes
 * nothing.
 */
#include "support/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace testsupport {

TempFolder::TempFolder(const std::string& parent)
{
    std::error_code ec;
    std::filesystem::path base =
        parent.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(parent);
    std::string pattern = (base / "vxtest-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer ended by a zero.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) {
        _path = std::string(buffer.data()) + "/";
    }
}

TempFolder::~TempFolder()
{
    if (!_path.empty()) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
}

std::string memoryFolder()
{
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "";
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
