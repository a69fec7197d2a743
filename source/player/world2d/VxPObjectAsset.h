#pragma once

#include "engine/math/Vec2.h"
#include "player/world2d/VxPObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class b2Body;
class b2Contact;
class b2World;
struct b2Manifold;
class VxFixtureDefinition;
class VxModelPolygon;
class VxPGameplaySettings;
class VxSound;

// A world object that places an asset in a 2D world: a static physics body
// from the asset's collision polygon, the asset's behaviour components, keyed
// visuals that stand in for the collision shape while shown, overlay
// animations, contact and removal callbacks, linear movement with wake-up and
// sleep distances, the contact-damage rule and a looping positional sound.
// Every asset kind derives from it.
//
// Contact handlers run inside the physics step: they record what happened
// and the object's next update applies it. Nothing here creates, destroys or
// moves a body or fixture while the world is locked.
class VxPObjectAsset : public VxPObject {
public:
    enum CallbackKind : std::int32_t {
        kCallbackRemoval = 0,
        kCallbackContact = 1,
    };
    // Keys of the keyed visuals; a lower key takes precedence.
    enum VisualKey : std::int32_t {
        kVisualDamage = 0,
        kVisualPowerup = 1,
        kVisualIsoJump = 2,
        kVisualRotation = 3,
        kVisualMove = 4,
    };

    // Called with (this object, the other object or null).
    using CallbackFunction = std::function<void(VxPObjectAsset* self, VxPObjectAsset* other)>;
    struct Callback {
        std::int32_t kind = kCallbackContact;
        const void* target = nullptr;
        CallbackFunction function;
    };
    struct StateVisual {
        engine::Node* node = nullptr;
        std::shared_ptr<VxModelPolygon> polygon;
    };
    using StateVisuals = std::multimap<std::int32_t, StateVisual>;

    // Takes the model's position, rotation and scale (state 0, time 0), its
    // idle sound and the components of its asset.
    explicit VxPObjectAsset(const std::shared_ptr<VxModelObject>& model);
    // Runs the removal callbacks and destroys the body when that has not
    // happened yet.
    ~VxPObjectAsset() override;

    virtual void setBody(b2Body* body);
    // Makes the static body from the asset's collision polygon (none for
    // pure movers, empty shapes and zero scales). The world screen calls it
    // with flag 1 when it adds the object.
    virtual void initPhysics(b2World* world, std::int32_t flag, std::int32_t z);
    // Calls the contact callbacks with (this, other), in order.
    virtual void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag);
    virtual void endContact(VxPObjectAsset* other, b2Contact* contact);
    virtual void preSolve(VxPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold);
    // Keeps the movement's length, takes the (unit) direction.
    virtual void setDirection(const engine::Vec2& direction);
    virtual void spawn() {}
    virtual float wakeupDistance() const { return 1000.0f; }
    virtual float sleepDistance() const { return 0.0f; }
    virtual void onTransformChanged() {}
    virtual bool canCollide() const { return true; }
    // Shows the visual when no visual of a lower key is shown, its polygon
    // then standing in for the body's fixture; otherwise keeps it hidden.
    virtual void addStateVisual(std::int32_t key, engine::Node* node, const std::shared_ptr<VxModelPolygon>& polygon);
    // Takes the visual away; when it was shown, the last visual of the first
    // of the keys 1 to 4 takes over, or, with none left, the asset's own
    // collision fixture comes back.
    virtual void removeStateVisual(std::int32_t key, engine::Node* node,
                                   const std::shared_ptr<VxModelPolygon>& polygon);
    // Moves the node under this object, restarts and shows it.
    virtual void attachOverlay(engine::Node* node);
    virtual void detachOverlay(engine::Node* node);

    // State 0 is the only one with an idle sound; state 4 reaches the child
    // world objects; state 7 runs the removal callbacks once and then
    // destroys the body.
    void setState(std::int32_t state) override;
    // The shown visual follows the object's visibility.
    void setVisible(bool visible) override;
    void update(float dt) override;
    // Taken off the scene graph: the body goes too.
    void cleanup() override;

    // Volume by distance from the screen centre; plays only in state 0.
    void updateIdleSound(float dt);

    void addCallback(std::int32_t kind, const void* target, CallbackFunction function);
    // Removes the first callback of that target.
    void removeCallback(const void* target);

    // The contact-damage rule: by the attacker's destroy type (0 nobody, 1
    // characters and units of destroy type 2, 2 units of destroy type 1, 3
    // characters and units), the victim's health component takes the
    // attacker's damage, or a victim without one dies at its next update.
    static void applyContactDamage(VxPObjectAsset* attacker, VxPObjectAsset* victim);
    // Enters state 4 at the end of the next update.
    void markForDeath() { m_pendingDeath = true; }
    bool hasPendingDeath() const { return m_pendingDeath; }

    // Signed distances along the gameplay direction: from the tracked
    // character position to this object, and from the window centre.
    float distanceAheadOfCharacters() const;
    float distanceFromScreenCentre() const;
    // The node position in the game field's space.
    engine::Vec2 positionInGameField() const;
    // The node position taken from the parent's space into the game field's
    // (the position itself without a parent or game field, or with the game
    // field as parent).
    engine::Vec2 parentPositionInGameField() const;

    std::int32_t collisionType() const { return m_collisionType; }
    void setCollisionType(std::int32_t type) { m_collisionType = type; }
    std::int32_t destroyType() const { return m_destroyType; }
    void setDestroyType(std::int32_t type) { m_destroyType = type; }
    std::int32_t unitKind() const { return m_unitKind; }
    void setUnitKind(std::int32_t kind) { m_unitKind = kind; }
    const engine::Vec2& moveVector() const { return m_moveVector; }
    void setMoveVector(const engine::Vec2& vector) { m_moveVector = vector; }
    float angularSpeed() const { return m_angularSpeed; }
    bool hasLinearMovement() const { return m_linearMovement; }
    bool isStopped() const { return m_stopped; }
    float travelled() const { return m_travelled; }
    bool isCarried() const { return m_carried; }
    void setCarried(bool carried) { m_carried = carried; }
    std::int32_t checkpointValue() const { return m_checkpointValue; }
    void setCheckpointValue(std::int32_t value) { m_checkpointValue = value; }
    // Switches spawning; resets the spawn timer when the object asks for it.
    void setSpawning(bool spawning);
    bool isSpawning() const { return m_spawning; }
    float spawnTimer() const { return m_spawnTimer; }

    b2World* physicsWorld() const { return m_physicsWorld; }
    // True while the object destroys its own body: the contact listener then
    // tells only the other object of the contacts that end.
    bool isReleasingBody() const { return m_releasingBody; }
    VxSound* idleSound() const { return m_idleSound; }
    const StateVisuals& stateVisuals() const { return m_stateVisuals; }
    // The shown visual's node, or null.
    engine::Node* currentVisualNode() const;
    bool hasOverlay(engine::Node* node) const { return m_overlays.count(node) != 0; }
    // The overlay nodes, in no particular order.
    std::vector<engine::Node*> overlays() const { return {m_overlays.begin(), m_overlays.end()}; }
    const std::vector<Callback>& callbacks() const { return m_callbacks; }

    // Replaces the body's first fixture with the polygon's shape, or with
    // the asset's own fixture (own); the character filter for characters;
    // later when the world is locked; nothing without a shape.
    void replaceFixture(const std::shared_ptr<VxModelPolygon>& polygon, bool own);

protected:
    // The trigger body of invisible trigger areas (logic assets, teleports,
    // gatekeepers, screen jumps, camera assets): the asset object's body,
    // then, when one exists, dynamic, its first fixture a sensor and its
    // gravity scale 0.
    void initTriggerPhysics(b2World* world, std::int32_t flag, std::int32_t z);
    // The asset's collision polygon as a fixture at the node's scale with
    // the body-creation settings; no shape when there is none.
    VxFixtureDefinition ownFixtureDefinition() const;
    // Destroys the body outside the step; nothing without one.
    void destroyBody();
    // Makes the fixture change asked for while the world was locked.
    void applyPendingFixture();

    // Hashes a pointer's bytes with FNV-1a.
    struct PointerHash {
        std::size_t operator()(const engine::Node* node) const;
    };

    VxPGameplaySettings* m_gameplaySettings = nullptr;
    std::int32_t m_collisionType = 0;
    std::int32_t m_destroyType = 0;
    std::int32_t m_wakeupType = 0;
    std::int32_t m_sleepType = 0;
    float m_angularSpeed = 0.0f;
    engine::Vec2 m_moveVector;
    bool m_linearMovement = false;
    bool m_stopped = false;
    float m_travelled = 0.0f;
    bool m_carried = false;
    bool m_spawning = false;
    float m_spawnTimer = 0.0f;
    bool m_resetSpawnTimer = true;
    std::int32_t m_checkpointValue = 0;
    std::int32_t m_unitKind = 0;
    bool m_pendingDeath = false;
    StateVisuals m_stateVisuals;
    StateVisuals::iterator m_currentVisual;
    std::unordered_set<engine::Node*, PointerHash> m_overlays;
    b2World* m_physicsWorld = nullptr;
    VxSound* m_idleSound = nullptr;
    std::vector<Callback> m_callbacks;

private:
    // A fixture change asked for while the world was locked.
    bool m_fixturePending = false;
    bool m_fixturePendingOwn = false;
    std::shared_ptr<VxModelPolygon> m_fixturePendingPolygon;
    bool m_releasingBody = false;
};

// Makes the asset object of one exact object model class (not autoreleased),
// or null when the kind declines the model.
using VxAssetObjectCreator = VxPObjectAsset* (*)(const std::shared_ptr<VxModelObject>& model);

// The asset object of the object model's exact class, autoreleased, or null
// for a class without a kind (or a kind that declines the model). The kinds
// are tried in a fixed order: instance, unit, entity proxy, actor, player
// character, power-up, light, logic, trail, flag, path, teleport,
// gatekeeper, mirror, particles, screen jump.
VxPObjectAsset* createAssetObject(const std::shared_ptr<VxModelObject>& model);

// Gives the row of that exact object model class another creator (null
// empties it) and returns the one it had; a class without a row changes
// nothing and gives null.
VxAssetObjectCreator setAssetObjectCreator(std::uint32_t modelTypeHash, VxAssetObjectCreator creator);
