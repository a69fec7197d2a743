#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

#include <box2d/b2_collision.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class b2Body;
class VxComponent;
class VxComponentHealth;
class VxModelObject;

// The base of every object of a 2D world: a node with its object model, a
// state, kind bits, an optional physics body and the game-field node that
// holds the world's objects. Its update applies a requested state, updates
// its child nodes, removes the children that reached the removed state and
// hides the object while it is off screen. It owns its behaviour components
// and calls them from its state changes and its update.
class VxPObject : public engine::Node {
public:
    // Kind bits; several code paths test single bits.
    enum ObjectType : std::int32_t {
        kTypeCharacter = 0x1,
        kTypeUnit = 0x2,
        kTypePowerup = 0x4,
        kTypeBackground = 0x8,
        kTypeSpawnedCopy = 0x10,
        kTypeEffect = 0x20,
        kTypeText = 0x40,
        kTypeLogic = 0x80,
        kTypeTeleport = 0x100,
        kTypeOnPath = 0x200,
        kTypeGroup = 0x400,
        kTypeMirror = 0x800,
    };
    // States shared by every kind.
    enum State : std::int32_t {
        kStateIdle = 0,
        kStateActive = 1,
        kStateAction = 2,
        kStateJump = 3,
        kStateDying = 4,
        kStateRemoved = 7,
    };
    static constexpr std::int32_t kNoPendingState = -1;

    explicit VxPObject(const std::shared_ptr<VxModelObject>& model);
    ~VxPObject() override;

    // Calls every component's reset, in order.
    virtual void resetComponents();
    virtual void reset() {}
    virtual void setState(std::int32_t state);
    // A 100 by 100 box centred on the object's position (plus its parent's
    // position when the parent is not the game field).
    virtual engine::Rect boundingRect() const;
    virtual void activate() { m_activated = true; }
    virtual b2Body* getBody() const { return m_body; }
    // The box held by the first fixture's first proxy, in metres; all zeros
    // without a body or fixture.
    virtual b2AABB getBodyAABB() const;
    virtual void setSpawner(bool spawner) { m_spawner = spawner; }
    virtual void setGameField(engine::Node* gameField) { m_gameField = gameField; }
    virtual void setObjectType(std::int32_t bits) { m_objectType = bits; }
    virtual void setOpacity(float opacity) { m_opacity = opacity; }
    virtual bool isOnScreen() const;
    virtual bool castsShadow() const { return false; }
    virtual void setMovable(bool movable) { m_movable = movable; }

    // Applies a requested state, initialises and starts the components in the
    // first update, updates the components, then the child nodes, removes the
    // world objects among them that reached the removed state and shows the
    // object only while it is on screen.
    void update(float dt) override;

    // The state the next update applies.
    void requestState(std::int32_t state) { m_pendingState = state; }
    std::int32_t pendingState() const { return m_pendingState; }

    std::int32_t state() const { return m_state; }
    std::int32_t objectType() const { return m_objectType; }
    bool isSpawner() const { return m_spawner; }
    bool isActivated() const { return m_activated; }
    bool isMovable() const { return m_movable; }
    float opacity() const { return m_opacity; }
    engine::Node* gameField() const { return m_gameField; }
    std::shared_ptr<VxModelObject> getModel() const { return m_model; }

    void setBody(b2Body* body) { m_body = body; }

    // Takes the component (deleted with this object); updated after the ones
    // before it.
    void addComponent(VxComponent* component);
    std::vector<VxComponent*> components() const { return m_components; }
    // The program ends with the object in place: each component tells its
    // removal (VxComponent::tellRemoval, a script's "onRemove") in list
    // order, the order in which the destructor deletes them.
    void tellComponentsRemoval(const std::function<bool()>& goOn);
    // The first health component, in list order, or null.
    VxComponentHealth* healthComponent() const;
    // Gives the i-th component the enabled flag of the other object's i-th
    // component (a move is switched keeping the body's velocity);
    // components without a partner keep theirs.
    void copyComponentStates(const VxPObject& other);

    // The local z order of the outermost world object of this object's
    // parent chain when that object sits on the game field; the depth of the
    // animation object that holds that object; 0 otherwise.
    int gameFieldDepth() const;

private:
    std::shared_ptr<VxModelObject> m_model;
    std::int32_t m_state = kStateIdle;
    std::int32_t m_objectType = 0;
    bool m_spawner = false;
    bool m_activated = false;
    b2Body* m_body = nullptr;
    engine::Node* m_gameField = nullptr;
    float m_opacity = 1.0f;
    std::vector<VxComponent*> m_components;
    // Whether the components were initialised and started (in the object's
    // first update).
    bool m_componentsStarted = false;
    std::int32_t m_pendingState = kNoPendingState;
    bool m_movable = true;
};
