/*
 * Polls how far the scene path has advanced, compares it with the entity's own place on that path
 * and latches once the threshold is passed.
 */
#include "behaviours/world3d/VxComponentDistance.h"

#include "components/VxCompound.h"
#include "core/attributes/VxAttributeBool.h"
#include "scene3d/VxScenePathQueries.h"
#include "scene3d/entities/VxEntityAssetCc.h"

void VxComponentDistance::update(float)
{
    VxEntityAssetCc* owner = entity();
    const VxScenePathQueries* path = owner != nullptr ? scenePathOf(owner->scene()) : nullptr;
    if (reached_ || path == nullptr) {
        return;
    }
    // Being disabled counts as not measured yet.
    if (!isEnabled()) {
        setEnabled(true);
        entityPathDistance_ = path->positionOnPath(owner, false);
    }
    // With a place of 500 and a Target of 100, a path position of 400 is not enough; anything
    // above it sends.
    if (path->pathPosition() > entityPathDistance_ - floatSetting("Target")) {
        reached_ = true;
        auto* output = dynamic_cast<VxAttributeBool*>(attribute("Reached"));
        if (output != nullptr && compound() != nullptr) {
            compound()->emitBool(this, output, true);
        }
    }
}
