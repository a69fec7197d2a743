/*
 * Translates between the text, the script names and the numbers that say what a body meets, and
 * looks up the asset model behind a positive number. physicsMask builds on assetModel to turn an
 * asset's physics type into a collision mask.
 */
#include "behaviours/world3d/VxAffectedAsset.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/VxMath3D.h"

#include <array>
#include <utility>

namespace {

// Read in both directions, by fromName and nameOf, so names and values must both stay unique.
// kNone is left out because both searches fall back to it.
const std::array<std::pair<const char*, std::int32_t>, 6> kNames = {{
    {"kAll", 0},
    {"kEnemy", -1},
    {"kPlatform", -2},
    {"kCoin", -3},
    {"kCharacter", -4},
    {"kPath", VxAffectedAsset::kPaths},
}};

} // namespace

std::int32_t VxAffectedAsset::fromModelText(const std::string& text)
{
    return text == "kNone" ? kNone : parseInteger(text);
}

std::int32_t VxAffectedAsset::fromName(const std::string& name)
{
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            return value;
        }
    }
    return kNone;
}

std::string VxAffectedAsset::nameOf(std::int32_t value)
{
    for (const auto& [text, known] : kNames) {
        if (value == known) {
            return text;
        }
    }
    return "kNone";
}

std::shared_ptr<VxModelAsset> VxAffectedAsset::assetModel(std::int32_t value)
{
    // Zero and negative values are categories, not ids; the cast below would turn -1 into
    // 4294967295.
    if (value <= 0) {
        return nullptr;
    }
    return VxModelController::getInstance()->getModelAs<VxModelAsset, kKindCast>(static_cast<std::uint32_t>(value));
}

int VxAffectedAsset::physicsMask(std::int32_t assetId)
{
    const std::shared_ptr<VxModelAsset> asset = assetModel(assetId);
    if (!asset) {
        return 0;
    }
    for (const std::shared_ptr<VxModel>& child : asset->children()) {
        if (const auto physics = modelCast<VxModelComponentPhysics3D>(child)) {
            const int type = physics->objectType();
            if (type == 0) {
                return 0;
            }
            // Type 2 gives 9 (binary 1001); any other type except 0 gives 10 (binary 1010). The
            // first physics child decides, and later ones are not looked at.
            return type == 2 ? 9 : 10;
        }
    }
    return 0;
}
