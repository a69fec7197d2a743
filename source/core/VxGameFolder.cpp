/*
 * Turns a game that cannot be played into one line of text, by looking into a folder's data folder
 * or by wording the exception that ended a loading.
 */
#include "core/VxGameFolder.h"

#include "core/VxArchiveReader.h"

#include <system_error>

std::string VxGameFolder::missingGame(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path data = folder / "data";
    if (!std::filesystem::is_directory(data, error)) {
        return noGameIn(folder, "it has no data folder");
    }
    // On failure the iterator made with an error code equals the end iterator too, so `error`
    // tells an unreadable folder from an empty one.
    if (std::filesystem::directory_iterator(data, error) == std::filesystem::directory_iterator()) {
        return noGameIn(folder, error ? "its data folder cannot be read (" + error.message() + ")"
                                      : "its data folder is empty");
    }
    return std::string();
}

std::string VxGameFolder::noGameIn(const std::filesystem::path& folder, const std::string& why)
{
    std::error_code error;
    std::filesystem::path shown = std::filesystem::absolute(folder, error);
    if (error) {
        shown = folder;
    }
    // Normalizing "/games/a/." leaves "/games/a/", whose slash is then cut; the size check keeps
    // the root "/".
    std::string name = shown.lexically_normal().string();
    if (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    return "no game in " + name + ": " + why;
}

std::string VxGameFolder::loadingFailure(const std::exception& error, const std::string& package)
{
    if (dynamic_cast<const VxArchiveReader::WrongPassword*>(&error) != nullptr) {
        return package + ": the package password does not open it (" + error.what() + ")";
    }
    return error.what();
}
