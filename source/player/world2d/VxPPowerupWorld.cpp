/*
 * Gives power-ups the world they act on and searches a game field for another active power-up of
 * one kind. The world set by hand is asked before the screen navigator.
 */
#include "player/world2d/VxPPowerupWorld.h"

#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPObjectAssetPowerup.h"
#include "player/world2d/VxPScreenScene.h"

namespace {

// Not owned: whoever sets it must set null again before that world is destroyed.
VxPPowerupWorld* standIn = nullptr;

} // namespace

VxPPowerupWorld* VxPPowerupWorld::running()
{
    if (standIn)
        return standIn;
    return dynamic_cast<VxPPowerupWorld*>(VxScreenNavigator::getInstance()->screenScene());
}

void VxPPowerupWorld::setRunning(VxPPowerupWorld* world)
{
    standIn = world;
}

VxPObjectAssetPowerup* VxPPowerupWorld::findActivePowerupIn(const engine::Node* gameField, const std::string& type,
                                                            const VxPObjectAssetPowerup* skip)
{
    if (!gameField)
        return nullptr;
    for (engine::Node* child : gameField->getChildren()) {
        auto* object = dynamic_cast<VxPObject*>(child);
        // The type is tested as a bit mask, so a spawned copy, which carries a further type bit,
        // still counts.
        if (!object || (object->objectType() & VxPObject::kTypePowerup) == 0 ||
            object->state() != VxPObject::kStateActive || object == skip)
            continue;
        auto* powerup = dynamic_cast<VxPObjectAssetPowerup*>(object);
        if (powerup && powerup->powerupType() == type)
            return powerup;
    }
    return nullptr;
}
