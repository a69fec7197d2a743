/*
 * Keeps one folder setting and works the start-up paths out from it at every call, so setFolder
 * counts only for the calls made after it.
 */
#include "script/VxStartupScripts.h"

#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

std::string& setFolderName()
{
    // Built at the first call, so setFolder works even while other statics are being initialised.
    static std::string folder;
    return folder;
}

} // namespace

void VxStartupScripts::setFolder(const std::string& folder)
{
    setFolderName() = folder;
}

std::string VxStartupScripts::folder()
{
    const std::string& set = setFolderName();
    // An empty setting means none, so setFolder("") brings the default back.
    return set.empty() ? engine::FileUtils::executableFolder() + "/scripts" : set;
}

std::string VxStartupScripts::missing()
{
    const std::filesystem::path folderPath =
        std::filesystem::absolute(std::filesystem::path(folder())).lexically_normal();
    // Taking the error code keeps is_directory from throwing: a folder that cannot be examined
    // counts as missing.
    std::error_code error;
    const std::string start = "no start-up scripts in " + folderPath.string() + ": ";
    if (!std::filesystem::is_directory(folderPath, error)) {
        return start + "the folder is missing";
    }
    // Only the first file that fails is told.
    for (const char* file : {"init.js", "Event.js"}) {
        const std::string noFile = engine::FileUtils::whyNoFileIn(folderPath.string(), file);
        if (!noFile.empty()) {
            return start + noFile;
        }
    }
    return std::string();
}

std::string VxStartupScripts::pathOf(const char* fileName)
{
    return std::filesystem::absolute(std::filesystem::path(folder()) / fileName).lexically_normal().string();
}

std::string VxStartupScripts::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
