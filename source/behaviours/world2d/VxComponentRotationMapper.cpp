/*
 * Turns the angle of a Box2D body into a frame number and shows that frame on the object. setAsset
 * prepares the layer, the first update with a positive time step switches it on, and later updates
 * read the angle and pick the frame through frameForAngle. setEnabled adds or removes the layer as
 * a state visual, and a dying object has it taken down by stateChanged.
 */
#include "behaviours/world2d/VxComponentRotationMapper.h"

#include "core/VxModelCast.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAsset.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace {

// Box2D gives angles in radians; this is 180 divided by pi.
constexpr float kRadiansToDegrees = 57.29578f;

} // namespace

void VxComponentRotationMapper::setAsset(VxPObjectAsset* asset)
{
    VxComponent::setAsset(asset);
    const auto mapper = modelKindCast<VxModelComponentRotationMapper>(model());
    if (!mapper || !asset)
        return;
    rotationAnimation_ = makeLayer(mapper->animation(), false);
    if (rotationAnimation_)
        rotationAnimation_->stop();
}

void VxComponentRotationMapper::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    VxComponent::setEnabled(enabled);
    VxPObjectAsset* object = asset();
    if (!object || !rotationAnimation_)
        return;
    if (enabled) {
        object->addStateVisual(VxPObjectAsset::kVisualRotation, rotationAnimation_, nullptr);
    } else {
        object->removeStateVisual(VxPObjectAsset::kVisualRotation, rotationAnimation_, nullptr);
        rotationAnimation_->setVisible(false);
    }
}

void VxComponentRotationMapper::reset()
{
    if (VxPObjectAsset* object = asset())
        object->setRotation(0.0f);
}

int VxComponentRotationMapper::frameForAngle(float degrees, int frames)
{
    if (frames <= 0 || !std::isfinite(degrees))
        return 0;
    // Whole turns first: the same frame, and no overflow of the conversion.
    const float turn = std::fmod(std::fabs(degrees), 360.0f);
    // With 36 frames, 90 degrees gives 90 / 360 * 36 = 9. Float rounding just below a full turn
    // can reach the frame count itself, which the remainder brings back to 0.
    const int k = static_cast<int>(turn / 360.0f * static_cast<float>(frames)) % frames;
    // Negative angles count back from the end: -90 degrees with 36 frames gives 36 - 9 = 27. The
    // remainder keeps k = 0 at frame 0 instead of 36.
    return degrees >= 0.0f ? k : (frames - k) % frames;
}

void VxComponentRotationMapper::update(float dt)
{
    VxPObjectAsset* object = asset();
    if (!object)
        return;
    if (firstUpdate_ && dt > 0.0f) {
        // Cleared once, so a later setEnabled(false) is not undone by the next update.
        firstUpdate_ = false;
        setEnabled(true);
    }
    if (!isEnabled())
        return;
    if (object->isSpawner()) {
        setEnabled(false);
        return;
    }
    const b2Body* body = object->getBody();
    const float degrees = body ? body->GetAngle() * kRadiansToDegrees : 0.0f;
    const int frames = rotationAnimation_ ? rotationAnimation_->frameCount() : 0;
    if (frames <= 0)
        return;
    shownFrame_ = frameForAngle(degrees, frames);
    rotationAnimation_->setFrameOfChildren(static_cast<unsigned int>(shownFrame_));
}

void VxComponentRotationMapper::stateChanged()
{
    VxPObjectAsset* object = asset();
    if (!object || object->state() != VxPObject::kStateDying)
        return;
    // The base call only changes the flag; the visual is removed below even if the flag was
    // already off, where this class's setEnabled would return early.
    VxComponent::setEnabled(false);
    if (rotationAnimation_) {
        object->removeStateVisual(VxPObjectAsset::kVisualRotation, rotationAnimation_, nullptr);
        rotationAnimation_->setVisible(false);
    }
}
