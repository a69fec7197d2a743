/*
 * Cuts saved text in two stages: splitAt separates the entries, and savedEntry splits one entry at
 * its colons.
 */
#include "player/services/VxSavedText.h"

std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = text.find(separator, start);
        // The rest after the last separator is a piece too: "a;" gives "a" and "", and an empty
        // text gives one empty piece.
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

VxSavedEntry savedEntry(const std::string& piece)
{
    const std::string::size_type colon = piece.find(':');
    VxSavedEntry entry{piece.substr(0, colon), std::string()};
    if (colon != std::string::npos) {
        const std::string::size_type next = piece.find(':', colon + 1);
        // For "level:1 2:x" the colons are at 5 and 9, so 9 - 5 - 1 = 3 characters are taken: "1
        // 2".
        entry.values = piece.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    }
    return entry;
}
