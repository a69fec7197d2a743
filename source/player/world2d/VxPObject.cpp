/*
 * Gives a world object its frame: a requested state is applied, the components run, then the child
 * nodes, and last the visibility follows from a screen test. The components sit in one list whose
 * order decides the order of their calls and of their deletion. A state change reaches them
 * through the same setter whether it was made directly or requested for the next update, so a
 * component can be told of one before its init has run. The screen test and the draw depth both
 * rest on the game field and the parent chain.
 */
#include "player/world2d/VxPObject.h"

#include "behaviours/world2d/VxComponentHealth.h"
#include "behaviours/world2d/VxComponentMove.h"
#include "components/VxComponent.h"
#include "engine/director/Director.h"
#include "models/objects/VxModelObject.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPGameplaySettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <vector>

VxPObject::VxPObject(const std::shared_ptr<VxModelObject>& model) : m_model(model) {}

VxPObject::~VxPObject()
{
    for (VxComponent* component : m_components)
        delete component;
}

// Components belong in the list before the first update, because the init and start passes run
// once. A null is dropped here so that the loops can call through each entry untested.
void VxPObject::addComponent(VxComponent* component)
{
    if (component)
        m_components.push_back(component);
}

void VxPObject::tellComponentsRemoval(const std::function<bool()>& goOn)
{
    VxComponent::tellRemovalInOrder(m_components, goOn);
}

VxComponentHealth* VxPObject::healthComponent() const
{
    for (VxComponent* component : m_components) {
        if (auto* health = dynamic_cast<VxComponentHealth*>(component))
            return health;
    }
    return nullptr;
}

void VxPObject::resetComponents()
{
    for (VxComponent* component : m_components)
        component->reset();
}

void VxPObject::setState(std::int32_t state)
{
    // Stored before the calls, so a component that reads the state in stateChanged sees the new
    // one.
    m_state = state;
    for (VxComponent* component : m_components)
        component->stateChanged();
}

void VxPObject::copyComponentStates(const VxPObject& other)
{
    // Partners are matched by list position, not by kind, so both objects must have built their
    // lists in the same order.
    std::vector<bool> enabled;
    for (VxComponent* component : other.m_components)
        enabled.push_back(component->isEnabled());
    // A copied move keeps the velocity the copy's body has.
    for (std::size_t i = 0; i < m_components.size() && i < enabled.size(); ++i) {
        if (auto* move = dynamic_cast<VxComponentMove*>(m_components[i]))
            move->setActive(enabled[i], true);
        else
            m_components[i]->setEnabled(enabled[i]);
    }
}

engine::Rect VxPObject::boundingRect() const
{
    // Only the direct parent's position is added, without its scale or rotation. An object at (30,
    // 0) in a parent at (200, 100) gives a box from (180, 50) to (280, 150).
    engine::Vec2 position = getPosition();
    engine::Node* parent = getParent();
    if (parent && parent != m_gameField)
        position += parent->getPosition();
    return engine::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

b2AABB VxPObject::getBodyAABB() const
{
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (!m_body)
        return box;
    const b2Fixture* fixture = m_body->GetFixtureList();
    if (!fixture)
        return box;
    return fixture->GetAABB(0);
}

bool VxPObject::isOnScreen() const
{
    // The last tagged child decides; only a visible one settles the test.
    bool taggedChildVisible = false;
    for (engine::Node* child : getChildren()) {
        if (child->getTag() > 0)
            taggedChildVisible = child->isVisible();
    }
    if (taggedChildVisible)
        return true;
    if (!m_gameField)
        return true;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2& field = m_gameField->getPosition();
    const VxPGameplaySettings* settings = VxPGameplaySettings::getInstance();
    const float back = settings->backDeletionThreshold();
    const float sides = settings->sidesDeletionThreshold();
    // The window in the field's own coordinates, widened by the margins. With an 800 by 600
    // window, the field at (-1000, 0), back 100 and sides 50, it spans x 900 to 1900 and y -50 to
    // 650.
    const engine::Rect region(-field.x - back, -field.y - sides, window.width + 2.0f * back,
                              window.height + 2.0f * sides);
    return boundingRect().intersectsRect(region);
}

void VxPObject::update(float dt)
{
    if (m_pendingState != kNoPendingState) {
        setState(m_pendingState);
        m_pendingState = kNoPendingState;
    }
    if (!m_componentsStarted) {
        // The components' life begins with the object's first frame.
        m_componentsStarted = true;
        // Two passes, so that a start can count on every other component having had its init.
        for (VxComponent* component : m_components)
            component->init();
        for (VxComponent* component : m_components)
            component->start();
    }
    for (VxComponent* component : m_components)
        component->update(dt);
    // A child's update may change the child list: walk a copy.
    const std::vector<engine::Node*> children = getChildren();
    // Removal waits until the walk is over, so siblings updated later still find the child in
    // place.
    std::vector<engine::Node*> removed;
    for (engine::Node* child : children) {
        child->update(dt);
        auto* object = dynamic_cast<VxPObject*>(child);
        if (object && object->state() == kStateRemoved)
            removed.push_back(child);
    }
    for (engine::Node* child : removed)
        removeChild(child, true);
    setVisible(isOnScreen());
}

int VxPObject::gameFieldDepth() const
{
    // An object inside a group whose z order on the field is 5 answers 5, whatever its own z
    // order.
    const VxPObject* outermost = this;
    while (auto* parent = dynamic_cast<const VxPObject*>(outermost->getParent()))
        outermost = parent;
    if (auto* animation = dynamic_cast<const VxPAnimationObject*>(outermost->getParent()))
        return animation->gameFieldDepth();
    if (outermost->getParent() && outermost->getParent() == outermost->gameField())
        return outermost->getLocalZOrder();
    return 0;
}
