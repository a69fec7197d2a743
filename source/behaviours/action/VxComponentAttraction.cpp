/*
 * Makes the owning entity chase another entity that arrives by signal. The target is held as a raw
 * pointer, so a destroy listener keyed by this component clears it when the target goes, and the
 * component takes its listener back when it changes target or dies first. The update reads that
 * pointer and the on/off flag each time.
 */
#include "behaviours/action/VxComponentAttraction.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxRandom.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/entities/VxEntityCc.h"

VxComponentAttraction::~VxComponentAttraction()
{
    forgetTarget();
}

void VxComponentAttraction::forgetTarget()
{
    if (target_ != nullptr) {
        // Without this the target would keep a listener whose lambda captures this component, and
        // would call it after the component is gone.
        target_->removeDestroyListeners(this);
        target_ = nullptr;
    }
}

void VxComponentAttraction::receiveBool(VxComponent*, VxBaseAttribute*, bool value)
{
    attracting_ = value;
}

void VxComponentAttraction::receiveEntity(VxComponent*, VxBaseAttribute*, VxEntityCc* value)
{
    if (value != target_) {
        forgetTarget();
    }
    target_ = value;
    if (target_ == nullptr) {
        return;
    }
    target_->addDestroyListener(this, [this](VxEntityCc*) { target_ = nullptr; });
    velocity_ = engine::Vec3(VxRandom::nextSignedUnit(), 0.5f, 0.0f);
    std::string name;
    // The asset name is looked up for the log line alone; it stays empty for a target without an
    // asset.
    if (const auto model = modelKindCast<VxModelEntityAsset>(target_->model())) {
        if (const std::shared_ptr<VxModelAsset> asset = model->asset()) {
            name = asset->name();
        }
    }
    log("Attrction object recived: start following: %s", name.c_str());
}

void VxComponentAttraction::update(float)
{
    VxEntityCc* entity = owningEntity();
    if (target_ == nullptr || !attracting_ || entity == nullptr) {
        return;
    }
    // The position is read before the move, so the new direction is measured from the old place.
    // With "Speed" 1, velocity (0.2, 0.5, 0) and the owner at the origin, the owner goes to (0.2,
    // 0.5, 0); a target at (10, 0, 0) gives direction (1, 0, 0), and "Magnitude" 0.5 turns the
    // velocity to (0.6, 0.25, 0). The step ignores the frame time.
    const engine::Vec3 position = entity->getPosition3D();
    entity->setPosition3D(position + velocity_ * floatSetting("Speed", 1.0f));
    engine::Vec3 direction = target_->getPosition3D() - position;
    direction.normalize();
    velocity_ = velocity_.lerp(direction, floatSetting("Magnitude", 0.5f));
}
