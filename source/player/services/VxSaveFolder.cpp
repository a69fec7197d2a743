/*
 * Turns an application name into a single folder name, byte by byte, and appends it to the
 * per-user data path as the engine's writable folder.
 */
#include "player/services/VxSaveFolder.h"

#include "engine/platform/FileUtils.h"

std::string saveFolderName(const std::string& applicationName)
{
    std::string name;
    bool insideCharacter = false;
    for (unsigned char c : applicationName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '.' || c == '-' || c == '_';
        if (plain) {
            name += static_cast<char>(c);
            insideCharacter = false;
        } else if (insideCharacter && (c & 0xC0) == 0x80) {
            // A continuation byte of the UTF-8 character already replaced.
        } else {
            name += '_';
            // A byte of 0x80 or above opens a multi-byte character whose continuation bytes are
            // then skipped, so the two bytes of "é" give one "_".
            insideCharacter = c >= 0x80;
        }
    }
    const std::string::size_type first = name.find_first_not_of(". ");
    if (first == std::string::npos) {
        return "default";
    }
    // For "..My Game." first is 2 and the last kept index is 8, so 7 characters remain: "My Game".
    return name.substr(first, name.find_last_not_of(". ") - first + 1);
}

void useSaveFolderOf(const std::string& applicationName)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string base = engine::FileUtils::defaultWritablePath();
    // An empty base stays empty, since the folder name alone would be a path relative to the
    // working directory.
    files->setWritablePath(base.empty() ? std::string() : base + saveFolderName(applicationName) + "/");
}
