/*
 * Turns a model's stored extension and id into the path of its resource file, letting only short
 * alphanumeric extensions through to the name.
 */
#include "models/resources/VxResourcePaths.h"

namespace {

// Fixed ranges keep the answer independent of the C locale, which std::isalnum would follow.
bool isAsciiAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string resourceExtension(const std::string& stored, const char* fallback)
{
    if (stored.empty() || stored.size() > 8) {
        return fallback;
    }
    for (char c : stored) {
        if (!isAsciiAlphanumeric(c)) {
            return fallback;
        }
    }
    return stored;
}

std::string resourcePath(const std::string& folder, const char* stem, std::uint32_t id, const std::string& extension)
{
    return folder + stem + std::to_string(id) + "." + extension;
}
