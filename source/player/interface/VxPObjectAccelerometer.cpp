/*
 * Turns each accelerometer event into commands for the input controller's characters. The
 * constructor makes the instance current and hooks a listener to the dispatcher; from then on
 * onAcceleration does all the work, reading the model anew for each event. The model's control
 * type picks between movement, either as a direction or as an absolute position, and leaning.
 */
#include "player/interface/VxPObjectAccelerometer.h"

#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "models/objects/VxModelObjectAccelerometer.h"
#include "player/input/VxPInputController.h"
#include "player/world2d/VxPObjectAssetCharacter.h"

#include <algorithm>
#include <cmath>

namespace {

VxPObjectAccelerometer* s_instance = nullptr;

} // namespace

VxPObjectAccelerometer* VxPObjectAccelerometer::getInstance()
{
    // The constructor stores itself in s_instance, so the result of new needs no assignment here.
    if (s_instance == nullptr) {
        new VxPObjectAccelerometer();
    }
    return s_instance;
}

void VxPObjectAccelerometer::destroyInstance()
{
    VxPObjectAccelerometer* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

VxPObjectAccelerometer::VxPObjectAccelerometer()
{
    s_instance = this;
    m_accelerationListener = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* acceleration, engine::Event* event) { onAcceleration(acceleration, event); });
    // Keeps the pointer valid for the destructor, whatever the dispatcher does with its own
    // reference.
    m_accelerationListener->retain();
    getEventDispatcher()->addEventListenerWithFixedPriority(m_accelerationListener, 1);
}

VxPObjectAccelerometer::~VxPObjectAccelerometer()
{
    getEventDispatcher()->removeEventListener(m_accelerationListener);
    m_accelerationListener->release();
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void VxPObjectAccelerometer::onAcceleration(engine::Acceleration* acceleration, engine::Event*)
{
    const auto model = modelKindCast<VxModelObjectAccelerometer>(m_model);
    if (!model || acceleration == nullptr) {
        return;
    }
    double x = acceleration->x;
    double y = acceleration->y;
    VxPInputController* controller = VxPInputController::getInstance();
    const std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();

    if (model->controlType() == "kControlTypeMove") {
        // Any other axes value leaves both axes active.
        const std::string axes = model->activeAxes();
        if (axes == "kActiveAxeX") {
            y = 0.0;
        } else if (axes == "kActiveAxeY") {
            x = 0.0;
        }
        const double sensitivity = this->sensitivity();
        if (!m_absolute) {
            controller->dispatchMovement(
                engine::Vec2(static_cast<float>(x * sensitivity), static_cast<float>(y * sensitivity)));
            return;
        }
        if (!settings) {
            return;
        }
        // A tilt of 1 over the sensitivity spans half the design area from
        // its centre.
        const engine::Size design = settings->designSize();
        // With a design width of 1000 and a sensitivity of 2, a tilt of 0.25 gives 500 * 0.25 * 2
        // + 500 = 750, and 0.5 reaches the right edge at 1000. Larger tilts are not clamped and
        // lead past it.
        const double halfWidth = design.width * 0.5;
        const double halfHeight = design.height * 0.5;
        const engine::Vec2 position(static_cast<float>(halfWidth * x * sensitivity + halfWidth),
                                    static_cast<float>(halfHeight * y * sensitivity + halfHeight));
        for (VxPObjectAssetCharacter* character : controller->playerCharacters()) {
            character->setDrivePosition(position);
        }
        return;
    }

    // Tilt to lean: landscape games only.
    if (!settings || settings->orientation() != VxModelGeneralSettings::kOrientationLandscape) {
        return;
    }
    // Full lean is reached at half tilt: 0.25 gives 0.5, and 0.5 or more gives 1. The sign is
    // dropped here and picks the side below.
    const float strength = static_cast<float>(std::min(1.0, std::max(0.0, std::fabs(x) * 2.0)));
    for (VxPObjectAssetCharacter* character : controller->playerCharacters()) {
        character->setLeanFactor(strength);
        if (x > 0.0) {
            // One side is set and the other cleared on each event, so the two never stay on
            // together. A tilt of exactly 0 takes the left branch with a strength of 0.
            character->setRotateRight();
            character->clearRotateLeft();
        } else {
            character->setRotateLeft();
            character->clearRotateRight();
        }
    }
}
