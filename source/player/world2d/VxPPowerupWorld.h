#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
}
class b2World;
class VxPObjectAssetPowerup;

// What a power-up asks of the running 2D world: the magnet, the screen
// effects, the checkpoints, clearing the enemies, a restart, the end of the
// game and the search for another active power-up of one kind. The world
// screen answers these calls by deriving from this class; its functions of
// the same names and signatures become the answers.
class VxPPowerupWorld {
public:
    virtual ~VxPPowerupWorld() = default;

    virtual b2World* physicsWorld() const = 0;
    virtual void setMagnet(bool active) = 0;
    virtual void flash(float duration) = 0;
    virtual void shake(float duration) = 0;
    virtual void saveCheckpoint(const engine::Vec2& position, std::int32_t sectionId) = 0;
    virtual void nextCheckpoint() = 0;
    virtual void killAllEnemies() = 0;
    virtual void requestRestart(std::int32_t mode) = 0;
    virtual void endGame() = 0;
    // The first active power-up of that kind on the game field other than
    // skip, or null (`findActivePowerupIn` with the world's game field).
    virtual VxPObjectAssetPowerup* findActivePowerup(const std::string& type,
                                                     const VxPObjectAssetPowerup* skip) const = 0;

    // The running world: the one given to `setRunning` while there is one,
    // else the screen navigator's 2D world screen when it answers these
    // calls; null when no world runs.
    static VxPPowerupWorld* running();
    // Stands a world in for the screen navigator's (null ends that).
    static void setRunning(VxPPowerupWorld* world);

    // The first direct child of the field that is a power-up (object type
    // 4) in state 1, is not skip and whose "Powerup Type" is the text; null
    // otherwise and without a field.
    static VxPObjectAssetPowerup* findActivePowerupIn(const engine::Node* gameField, const std::string& type,
                                                      const VxPObjectAssetPowerup* skip);
};
