/*
 * Runs a slide between the press and the release of a control, using the object's movable flag as
 * a lock shared with other behaviours. A press goes to startSlide, which records the hold and
 * takes the lock if it is free; otherwise update tries again while the hold lasts. stopSlide gives
 * back the lock, the fixture and the sound. The layer's visibility is not set by either of them
 * but follows the enabled flag at the next update.
 */
#include "behaviours/world2d/VxComponentSlide.h"

#include "core/VxModelCast.h"
#include "models/components/VxModelComponentSlide.h"
#include "models/resources/VxModelPolygon.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAsset.h"

namespace {

constexpr int kActionPressed = 11;
constexpr int kActionReleased = 12;

std::shared_ptr<VxModelComponentSlide> slideModel(const VxComponent& component)
{
    return modelKindCast<VxModelComponentSlide>(component.model());
}

} // namespace

void VxComponentSlide::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    const auto slide = slideModel(*this);
    if (!slide)
        return;
    if (slide->event() == "kEventButton") {
        // The callbacks capture this, so the bindings must not outlive the component.
        bindAction(kActionPressed, [this](engine::Node* control) { startSlide(control); });
        bindAction(kActionReleased, [this](engine::Node* control) { stopSlide(control); });
    }
    slideSound_ = makeSound(slide->slideSound());
}

void VxComponentSlide::setAsset(VxPObjectAsset* asset)
{
    VxComponent::setAsset(asset);
    const auto slide = slideModel(*this);
    if (!slide || !asset)
        return;
    slideAnimation_ = makeLayer(slide->animation(), false);
    if (slideAnimation_)
        asset->addChild(slideAnimation_);
}

void VxComponentSlide::startSlide(engine::Node*)
{
    VxPObjectAsset* object = asset();
    if (!object || isDyingOrRemoved(*object))
        return;
    // Recorded before the movable test, because update relies on it to retry a press that came
    // while the object was held.
    held_ = true;
    // Another behaviour holds the object: the update starts the slide once
    // it is free.
    if (!object->isMovable())
        return;
    VxComponent::setEnabled(true);
    // Takes the lock tested above, so a second press during the slide returns early and does not
    // replace the fixture or start the sound again.
    object->setMovable(false);
    const auto slide = slideModel(*this);
    // Without a shape of its own the slide keeps the body's fixtures.
    if (const std::shared_ptr<VxModelPolygon> shape = slide ? slide->collisionShape() : nullptr) {
        object->replaceFixture(shape, false);
        fixtureReplaced_ = true;
    }
    if (slideSound_)
        slideSound_->play(false, false);
}

void VxComponentSlide::stopSlide(engine::Node*)
{
    // Cleared even when no slide is running, which cancels a start still waiting in update.
    held_ = false;
    VxPObjectAsset* object = asset();
    // Without the enabled test, a release during another behaviour's hold would make the object
    // movable too early.
    if (!object || !isEnabled())
        return;
    VxComponent::setEnabled(false);
    object->setMovable(true);
    // Only a fixture that startSlide replaced is put back; a slide without its own shape changed
    // nothing.
    if (fixtureReplaced_) {
        fixtureReplaced_ = false;
        object->replaceFixture(nullptr, true);
    }
    if (slideSound_)
        slideSound_->stop();
}

void VxComponentSlide::update(float)
{
    VxPObjectAsset* object = asset();
    if (!object)
        return;
    if (slideAnimation_ && slideAnimation_->isVisible() != isEnabled())
        slideAnimation_->setVisible(isEnabled());
    // The button needs no new press here: held_ stands for it, and startSlide ignores its control
    // argument, so null will do.
    if (!isEnabled() && held_ && object->isMovable())
        startSlide(nullptr);
}

void VxComponentSlide::stateChanged()
{
    VxPObjectAsset* object = asset();
    if (!object || !isDyingOrRemoved(*object))
        return;
    // Unlike stopSlide, this leaves the movable flag and the fixture as they are. The layer is
    // hidden here directly, without waiting for an update.
    if (isEnabled()) {
        held_ = false;
        VxComponent::setEnabled(false);
        if (slideAnimation_)
            slideAnimation_->setVisible(false);
    }
    if (slideSound_)
        slideSound_->stop();
}
