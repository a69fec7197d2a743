#pragma once

// Resource files are named by the id of the model that describes them:
// sprite 57 is "VxModelSprite_ID57.png" under the images folder.

#include <cstdint>
#include <string>

// A file extension kept in a model ("Format", "Extension"): the stored text
// when it is 1 to 8 ASCII letters or digits, else the fallback. Game data
// can therefore never make a resource path leave its folder.
std::string resourceExtension(const std::string& stored, const char* fallback);

// folder + stem + id in decimal + "." + extension, by plain concatenation.
std::string resourcePath(const std::string& folder, const char* stem, std::uint32_t id, const std::string& extension);
