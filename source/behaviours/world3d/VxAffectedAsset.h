#pragma once

#include <cstdint>
#include <memory>
#include <string>

class VxModelAsset;

// What a body or a sensor meets, as physics and collision components keep
// it: 0 all, -1 enemies, -2 platforms, -3 coins, -4 characters, -5 level
// paths, a positive value the id of one asset model, kNone nothing.
class VxAffectedAsset {
public:
    static constexpr std::int32_t kNone = INT32_MIN;
    static constexpr std::int32_t kPaths = -5;

    // The model's "Affected Asset" text: exactly "kNone" gives kNone, any
    // other text its leading decimal number (0 when there is none, so
    // "kAll" gives 0).
    static std::int32_t fromModelText(const std::string& text);
    // A script's name: "kAll", "kEnemy", "kPlatform", "kCoin", "kCharacter",
    // "kPath", compared exactly; any other text kNone.
    static std::int32_t fromName(const std::string& name);
    // The name of a value: the names above, "kNone" for any other value
    // (kNone or an asset id).
    static std::string nameOf(std::int32_t value);
    // The registered asset model of the id (empty when none).
    static std::shared_ptr<VxModelAsset> assetModel(std::int32_t value);
    // The object type of the asset's physics model (its first child of
    // exactly the physics class) as a mask: 10 for a static or kinematic
    // one, 9 for a dynamic one (both carry the filter bit 8); 0 when the
    // asset, its physics model or a type other than none is missing.
    static int physicsMask(std::int32_t assetId);
};
