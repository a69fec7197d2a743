/*
 * Runs a unit of the 2D world: its two animations, its Box2D body, its waking, its one-way
 * contacts and, for a spawner, the copies it makes. The constructor reads the model into plain
 * fields; activate then marks the unit for waking, and the next update sets the body moving.
 * Contact callbacks run inside the physics step, so such body changes are left to update, which
 * handles the pending wake-up, the spawn and the position changes in that order. A defeated unit
 * goes from idle to dying, while the defeated animation plays, and then to removed.
 */
#include "player/world2d/VxPObjectAssetUnit.h"

#include "core/VxModelCast.h"
#include "core/VxRandom.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/screens/VxPScreen.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPScreenScene.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace {

// Twenty game-field units make one metre of the physics world: 200 becomes 10.
constexpr float kPixelsToMetres = 0.05f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfPi = 1.570796f;
constexpr float kFloatEpsilon = 1.1920929e-7f;

std::int32_t unitKindOf(const std::string& text)
{
    if (text == "kPlatformObjectType")
        return 1;
    if (text == "kEnemyObjectType")
        return 2;
    if (text == "kDecorationObjectType")
        return 3;
    return 0;
}

std::int32_t destroyTypeOf(const std::string& text)
{
    if (text == "kDestroyCollision")
        return 1;
    if (text == "kDestroyEnemyCollision")
        return 2;
    if (text == "kDestroyAllCollision")
        return 3;
    return 0;
}

// -1 for an unknown text.
std::int32_t wakeupTypeOf(const std::string& text)
{
    if (text == "kNoWakeup")
        return 0;
    if (text == "kTimeBasedWakeup")
        return 1;
    if (text == "kCollisionBasedWakeup")
        return 2;
    return -1;
}

std::uint32_t modelIdOf(const VxPObject* object)
{
    const auto model = object ? object->getModel() : nullptr;
    return model ? model->id() : 0;
}

std::shared_ptr<VxModelPolygon> collisionPolygonOf(const VxPObject* object)
{
    const auto model = modelKindCast<VxModelObjectAsset>(object->getModel());
    return model ? modelKindCast<VxModelPolygon>(model->collisionShape()) : nullptr;
}

void setVisibleIfNot(engine::Node* node, bool visible)
{
    if (node && node->isVisible() != visible)
        node->setVisible(visible);
}

} // namespace

// m is the operand and p the present value. With m = 2 and p = 30, kAdd gives 32, kMultiply 60 and
// kReplace 2; another kind, such as kNone, leaves 30.
float VxPObjectAssetUnit::applyOperation(const std::string& kind, float m, float p)
{
    if (kind == "kAdd")
        return m + p;
    if (kind == "kMultiply")
        return p * m;
    if (kind == "kReplace")
        return m;
    return p;
}

VxPObjectAsset* VxPObjectAssetUnit::create(const std::shared_ptr<VxModelObject>& model)
{
    const auto unit = modelCast<VxModelObjectAssetUnit>(model);
    if (!unit || !unit->obstacleAsset())
        return nullptr;
    return new VxPObjectAssetUnit(model);
}

VxPObjectAssetUnit::VxPObjectAssetUnit(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeUnit);
    const auto unit = unitModel();
    if (!unit)
        return;
    const float opacity = unit->opacityAt(0.0f, 0);
    if (const auto idle = unit->idleAnimation()) {
        m_idleAnimation = new VxPAnimationObject(idle, this, true);
        addChild(m_idleAnimation);
        m_idleAnimation->setOpacity(opacity);
        m_idleAnimation->setLocalZOrder(valueOf(unit->zDepthAttribute()));
    }
    if (const auto defeated = unit->defeatedAnimation()) {
        // Unlike the idle animation it is not added as a child yet; setState does that when the
        // unit starts dying, and the end of its loop then leads to removal.
        m_defeatedAnimation = new VxPAnimationObject(defeated, this, true);
        m_defeatedAnimation->setOpacity(opacity);
        m_defeatedAnimation->setLocalZOrder(valueOf(unit->zDepthAttribute()));
        m_defeatedAnimation->setLoopCallback([this]() { onDefeatedAnimationFinished(); });
    }

    const engine::Vec2 velocity = unit->linearVelocity();
    const engine::Vec2& variance = unit->linearVelocityVariance();
    // A linear mover draws its angular speed first; both then draw y
    // before x.
    const bool linear = unit->movementType() == "kMovementLinear";
    m_angularSpeed =
        linear ? unit->angularVelocity() + unit->angularVelocityVariance() * VxRandom::nextSignedUnit() : 0.0f;
    const float y = velocity.y + variance.y * VxRandom::nextSignedUnit();
    const float x = velocity.x + variance.x * VxRandom::nextSignedUnit();
    m_moveVector = engine::Vec2(x, y);
    m_linearMovement = linear;

    m_unitKind = unitKindOf(unit->objectType());
    const std::string collision = unit->collisionType();
    m_collisionType = collision == "kCharacterCollision" ? 1 : 0;
    m_destroyType = destroyTypeOf(unit->destroyType());

    const std::int32_t wakeup = wakeupTypeOf(unit->wakeupKind());
    if (wakeup < 0) {
        // An unknown wake-up kind makes a plain decoration.
        m_sleepType = 0;
        m_destroyType = 0;
        m_collisionType = 0;
        m_unitKind = 3;
        m_linearMovement = false;
        m_wakeupType = 0;
    } else {
        m_wakeupType = wakeup;
    }
    m_sleepType = unit->sleepKind() == "kDistanceBasedSleep" ? 1 : 0;

    if (const auto sound = unit->wakeupSound())
        m_wakeupSound = new VxSound(sound, 1);
    onTransformChanged();
}

VxPObjectAssetUnit::~VxPObjectAssetUnit()
{
    leaveInputControls();
    if (m_idleAnimation)
        m_idleAnimation->release();
    m_idleAnimation = nullptr;
    if (m_defeatedAnimation) {
        // The animation may outlive the unit in another parent: its end must
        // no longer reach this unit.
        m_defeatedAnimation->setLoopCallback(nullptr);
        m_defeatedAnimation->release();
    }
    m_defeatedAnimation = nullptr;
    if (m_wakeupSound)
        VxSound::destroy(m_wakeupSound);
    m_wakeupSound = nullptr;
}

std::shared_ptr<VxModelObjectAssetUnit> VxPObjectAssetUnit::unitModel() const
{
    return modelCast<VxModelObjectAssetUnit>(getModel());
}

void VxPObjectAssetUnit::leaveInputControls()
{
    if (VxPInputController* controller = VxPInputController::currentInstance()) {
        controller->removeControl(this);
        return;
    }
    // Without a controller the shared list may still hold the unit.
    for (auto& entry : inputReceivers) {
        auto found = std::find(entry.second.begin(), entry.second.end(), this);
        if (found != entry.second.end())
            entry.second.erase(found);
    }
}

// Chooses which animation shows. When the unit is hidden or has a current visual node, both are
// off; otherwise the defeated one shows while dying, and the idle one before that unless the unit
// is a spawner.
void VxPObjectAssetUnit::setVisible(bool visible)
{
    VxPObjectAsset::setVisible(visible);
    if ((objectType() & kTypeSpawnedCopy) && !visible) {
        // A copy that leaves the screen is removed.
        if (state() != kStateRemoved)
            setState(kStateRemoved);
        return;
    }
    if (visible && !currentVisualNode()) {
        if (state() == kStateDying) {
            setVisibleIfNot(m_idleAnimation, false);
            setVisibleIfNot(m_defeatedAnimation, true);
        } else if (state() != kStateRemoved && !isSpawner()) {
            setVisibleIfNot(m_idleAnimation, true);
        }
        return;
    }
    setVisibleIfNot(m_idleAnimation, false);
    setVisibleIfNot(m_defeatedAnimation, false);
}

void VxPObjectAssetUnit::update(float dt)
{
    VxPObjectAsset::update(dt);

    // The shown animation advances with the other children in the world
    // object's update; one that is not a child is advanced here.
    VxPAnimationObject* current = state() == kStateIdle    ? m_idleAnimation
                                  : state() == kStateDying ? m_defeatedAnimation
                                                           : nullptr;
    if (current && current->getParent() != this)
        current->update(dt);

    b2Body* body = getBody();
    // activate can be called from beginContact, during the physics step, when Box2D does not allow
    // a change of body type. The type is therefore changed here, on the next update.
    if (m_wakePending) {
        m_wakePending = false;
        if (body)
            startMoving(body);
    }
    // A dying unit still has its body while the defeated animation plays; as a sensor, the fixture
    // no longer pushes or blocks.
    if (state() == kStateDying && body) {
        if (b2Fixture* fixture = body->GetFixtureList())
            fixture->SetSensor(true);
    }
    if (m_spawning && isSpawner() && isActivated())
        spawn();
    // Counted down after the spawn, in the same update. With an interval of 1 and a dt of 0.25, a
    // spawn leaves 0.75, then 0.5, 0.25 and 0, so the next copy comes four updates later.
    if (m_spawnTimer > 0.0f)
        m_spawnTimer -= dt;
    applyChanges(getBody());
    resetComponents();
}

void VxPObjectAssetUnit::startMoving(b2Body* body)
{
    if (m_linearMovement) {
        // Box2D makes no contacts between a kinematic body and static or other kinematic ones.
        // Destroy types 2 and 3 get a dynamic body and so have those contacts; fixed rotation and
        // zero gravity scale keep it from tipping or falling.
        if (m_destroyType == 2 || m_destroyType == 3) {
            body->SetType(b2_dynamicBody);
            body->SetBullet(true);
        } else {
            body->SetType(b2_kinematicBody);
        }
        body->SetFixedRotation(true);
        body->SetGravityScale(0.0f);
        return;
    }
    body->SetType(b2_dynamicBody);
    const auto unit = unitModel();
    const engine::Vec2 variance = unit ? unit->linearVelocityVariance() : engine::Vec2();
    const float y = m_moveVector.y + variance.y * VxRandom::nextSignedUnit();
    const float x = m_moveVector.x + variance.x * VxRandom::nextSignedUnit();
    // The move vector is in the unit's own axes and is turned by the body angle: at 90 degrees,
    // (2, 0) becomes (0, 2). It is added to the velocity the body already has.
    const b2Vec2 v = b2Mul(b2Rot(body->GetAngle()), b2Vec2(x, y));
    VxPhysicsGuard::setLinearVelocity(body, body->GetLinearVelocity() + v);
    const float angular =
        unit ? unit->angularVelocity() + unit->angularVelocityVariance() * VxRandom::nextSignedUnit() : 0.0f;
    VxPhysicsGuard::setAngularVelocity(body, angular);
}

// Combines the pending changes with the node's present values, so an axis without a change stays
// as it is. At (100, 40), a kAdd of 20 on x gives 120 and puts the body at (6, 2) metres. The
// rotation changes sign because node and body angles turn opposite ways. Without a body the
// changes are dropped.
void VxPObjectAssetUnit::applyChanges(b2Body* body)
{
    if (m_changeX.kind == "kNone" && m_changeY.kind == "kNone" && m_changeRotation.kind == "kNone")
        return;
    const engine::Vec2 position = getPosition();
    const float x = applyOperation(m_changeX.kind, m_changeX.value, position.x);
    const float y = applyOperation(m_changeY.kind, m_changeY.value, position.y);
    const float rotation = applyOperation(m_changeRotation.kind, m_changeRotation.value, getRotation());
    m_changeX = Change();
    m_changeY = Change();
    m_changeRotation = Change();
    if (body)
        VxPhysicsGuard::setTransform(body, b2Vec2(x * kPixelsToMetres, y * kPixelsToMetres),
                                     -rotation * kDegreesToRadians);
}

// Dying swaps the idle animation for the defeated one; the parent test keeps a repeated call from
// adding it twice. Without a defeated animation the nested call goes on to removed at once, and
// the death sound still plays afterwards.
void VxPObjectAssetUnit::setState(std::int32_t state)
{
    VxPObjectAsset::setState(state);
    if (state == kStateDying) {
        if (m_idleAnimation)
            m_idleAnimation->removeFromParentAndCleanup(false);
        if (m_defeatedAnimation) {
            if (m_defeatedAnimation->getParent() != this) {
                if (m_defeatedAnimation->getParent())
                    m_defeatedAnimation->removeFromParentAndCleanup(false);
                addChild(m_defeatedAnimation);
            }
        } else {
            setState(kStateRemoved);
        }
        const auto unit = unitModel();
        if (const auto sound = unit ? unit->deathSound() : nullptr)
            VxSound::playAndRelease(sound, 1, false, false);
        // Visibility stays the same; the call makes setVisible pick the animation for the new
        // state.
        setVisible(isVisible());
    } else if (state == kStateRemoved) {
        if (isSpawner())
            leaveInputControls();
        if (m_defeatedAnimation)
            m_defeatedAnimation->removeFromParentAndCleanup(false);
        if (m_wakeupSound)
            m_wakeupSound->stop();
    }
}

// m_localRect is centred on the origin, so adding the position centres it on the unit: (-10, -5,
// 20, 10) at (100, 50) gives (90, 45, 20, 10).
engine::Rect VxPObjectAssetUnit::boundingRect() const
{
    const engine::Vec2 position = parentPositionInGameField();
    return engine::Rect(m_localRect.origin.x + position.x, m_localRect.origin.y + position.y, m_localRect.size.width,
                        m_localRect.size.height);
}

// A unit without a body is left inactive, so a later call can still activate it. Only a static
// body is marked for waking: one that already moves would otherwise get its start velocity a
// second time.
void VxPObjectAssetUnit::activate()
{
    if (state() == kStateRemoved || isActivated())
        return;
    b2Body* body = getBody();
    if (!body)
        return;
    VxPObject::activate();
    if (m_wakeupSound && m_wakeupType != 0)
        m_wakeupSound->play(false, false);
    const auto unit = unitModel();
    const std::string movement = unit ? unit->movementType() : std::string();
    if ((movement == "kMovementPhysics" || movement == "kMovementLinear") && body->GetType() == b2_staticBody &&
        !isSpawner())
        m_wakePending = true;
}

// Permanent spawning starts at once; shooting and jumping spawners register with the input
// controller instead, and leave it when they stop being spawners, are removed or are destroyed. An
// unknown action leaves the spawner hidden and unregistered.
void VxPObjectAssetUnit::setSpawner(bool spawner)
{
    VxPObjectAsset::setSpawner(spawner);
    if (!spawner) {
        leaveInputControls();
        setVisibleIfNot(m_idleAnimation, true);
        setVisibleIfNot(m_defeatedAnimation, false);
        return;
    }
    setVisibleIfNot(m_idleAnimation, false);
    setVisibleIfNot(m_defeatedAnimation, false);
    const auto unit = unitModel();
    const std::string action = unit ? unit->spawnAction() : std::string();
    if (action == "kPermanentSpawning") {
        setSpawning(true);
    } else if (action == "kShootingSpawning") {
        m_resetSpawnTimer = true;
        VxPInputController::getInstance()->addControl(this, 8);
    } else if (action == "kJumpingSpawning") {
        VxPInputController::getInstance()->addControl(this, 5);
    } else if (action == "kNonResetShootingSpawning") {
        m_resetSpawnTimer = false;
        VxPInputController::getInstance()->addControl(this, 8);
    }
}

void VxPObjectAssetUnit::setObjectType(std::int32_t bits)
{
    VxPObjectAsset::setObjectType(bits);
    if (!(bits & kTypeSpawnedCopy) || !m_idleAnimation)
        return;
    // Units nested in a copy's animation do not spawn.
    for (std::size_t i = 0; i < m_idleAnimation->childCount(); ++i) {
        if (auto* unit = dynamic_cast<VxPObjectAssetUnit*>(m_idleAnimation->nodeAt(i)))
            unit->setSpawner(false);
    }
}

// The model's opacity times the given one, worked out anew on each call, so repeated calls do not
// add up: 0.5 and 0.5 give 0.25 however often it is set.
void VxPObjectAssetUnit::setOpacity(float opacity)
{
    VxPObjectAsset::setOpacity(opacity);
    const auto unit = unitModel();
    const float own = unit ? unit->opacityAt(0.0f, 0) : 1.0f;
    if (m_idleAnimation)
        m_idleAnimation->setOpacity(own * opacity);
    if (m_defeatedAnimation)
        m_defeatedAnimation->setOpacity(own * opacity);
}

// Without an idle animation no body is made here, and activate then returns at its body test. A
// spawner's fixture becomes a sensor so that the hidden spawner blocks nothing.
void VxPObjectAssetUnit::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    if (!m_idleAnimation)
        return;
    VxPObjectAsset::initPhysics(world, flag, z);
    if (!isSpawner())
        return;
    if (b2Body* body = getBody()) {
        if (b2Fixture* fixture = body->GetFixtureList())
            fixture->SetSensor(true);
    }
}

void VxPObjectAssetUnit::beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag)
{
    if (!other || !other->isVisible() || !isVisible() || other->state() == kStateDying ||
        other->state() == kStateRemoved)
        return;
    VxPObjectAsset::beginContact(other, contact, flag);
    // Either side's destroy type is enough. Damage and waking come before the collision-type test,
    // so they also happen for a unit with collision type 0.
    if (m_destroyType != 0 || other->destroyType() != 0)
        applyContactDamage(this, other);
    b2Body* body = getBody();
    if ((other->objectType() & kTypeCharacter) && body && body->GetType() == b2_staticBody && m_wakeupType == 2)
        activate();
    if (m_collisionType == 0)
        return;

    // Box2D's normal points from fixture A to B and is flipped when this body is B, so it points
    // from this unit to the other; b2MulT then turns it into the unit's own axes. GetWorldManifold
    // writes nothing when there are no contact points, hence the zero set beforehand, which
    // oneWayTest recognises.
    engine::Vec2 normal;
    if (contact) {
        b2WorldManifold manifold;
        manifold.normal.SetZero();
        contact->GetWorldManifold(&manifold);
        b2Vec2 n = manifold.normal;
        if (body && contact->GetFixtureB() && contact->GetFixtureB()->GetBody() == body)
            n = -n;
        if (body)
            n = b2MulT(body->GetTransform().q, n);
        normal = engine::Vec2(n.x, n.y);
    }
    // Box2D enables a contact again on each step, so a refused partner is remembered by model id
    // and preSolve turns the contact off each time until endContact takes the entry out.
    if (flag) {
        m_oneWayOpen = oneWayTest(other, normal);
        if (!m_oneWayOpen)
            m_excludedIds.push_back(modelIdOf(other));
    }

    const std::int32_t own = objectType();
    const std::int32_t theirs = other->objectType();
    const bool bothBits = (theirs & 3) == 3 && own != 1 && (own & 3) == 3;
    if (bothBits || ((theirs & kTypeUnit) && (own & kTypeCharacter)))
        groundJoinedCharacters(true);
}

void VxPObjectAssetUnit::endContact(VxPObjectAsset* other, b2Contact* contact)
{
    m_oneWayOpen = true;
    if (contact)
        contact->SetEnabled(true);
    const auto found = std::find(m_excludedIds.begin(), m_excludedIds.end(), modelIdOf(other));
    if (found != m_excludedIds.end())
        m_excludedIds.erase(found);
    if (m_collisionType != 0 && other && (other->objectType() & kTypeUnit) && (objectType() & kTypeCharacter))
        groundJoinedCharacters(false);
}

void VxPObjectAssetUnit::preSolve(VxPObjectAsset* other, b2Contact* contact, const b2Manifold*)
{
    if (!contact)
        return;
    if (std::find(m_excludedIds.begin(), m_excludedIds.end(), modelIdOf(other)) != m_excludedIds.end())
        contact->SetEnabled(false);
    if ((m_carried || m_linearMovement) && other && other == getParent())
        contact->SetEnabled(false);
}

void VxPObjectAssetUnit::groundJoinedCharacters(bool grounded)
{
    b2Body* body = getBody();
    if (!body)
        return;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        if (!edge->other)
            continue;
        auto* object = reinterpret_cast<VxPObject*>(edge->other->GetUserData().pointer);
        if (!object || !(object->objectType() & kTypeCharacter))
            continue;
        if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object))
            character->setGrounded(grounded);
    }
}

// True means the contact holds, which is also the answer when a collision polygon or the one-way
// direction is missing. Otherwise the normal must lie within 90 degrees of the direction: for (0,
// 1), at 1.57, a normal of (0, 1) passes and (0, -1), at -1.57, fails.
bool VxPObjectAssetUnit::oneWayTest(VxPObjectAsset* other, const engine::Vec2& normal) const
{
    if (!other)
        return true;
    const auto own = collisionPolygonOf(this);
    const auto theirs = collisionPolygonOf(other);
    if (!own || !theirs)
        return true;
    engine::Vec2 w = own->oneWayCollisionVector();
    if (!(w.length() > 0.0f))
        return true;
    // A tiny negative y beside a negative x would give an angle near -pi instead of pi, so
    // near-zero parts become exact zeros.
    if (std::fabs(w.x) < kFloatEpsilon)
        w.x = 0.0f;
    if (std::fabs(w.y) < kFloatEpsilon)
        w.y = 0.0f;
    const float a = w.getAngle();
    b2Vec2 n(normal.x, normal.y);
    // Without a contact normal the other body's motion stands in: moving at (0, -3) towards an
    // unrotated unit, it gives (0, 1).
    if (normal.length() == 0.0f) {
        b2Body* body = getBody();
        b2Body* otherBody = other->getBody();
        if (otherBody) {
            n = -otherBody->GetLinearVelocity();
            if (body)
                n = b2MulT(body->GetTransform().q, n);
            n.Normalize();
        }
    }
    // The angles are compared as they are, in -pi to pi.
    const float b = engine::Vec2(n.x, n.y).getAngle();
    return b < a + kHalfPi && b > a - kHalfPi;
}

void VxPObjectAssetUnit::onDefeatedAnimationFinished()
{
    if (state() == kStateDying)
        setState(kStateRemoved);
}

// Only noted here and applied by the next update; a second call before then replaces the first
// instead of adding to it.
void VxPObjectAssetUnit::setChangeX(float value, const std::string& kind)
{
    m_changeX = Change{value, kind};
}

void VxPObjectAssetUnit::setChangeY(float value, const std::string& kind)
{
    m_changeY = Change{value, kind};
}

void VxPObjectAssetUnit::setChangeRotation(float value, const std::string& kind)
{
    m_changeRotation = Change{value, kind};
}

// The returns before the timer is set leave it alone, so a spawn refused because the physics world
// is locked can be tried again on the next update.
void VxPObjectAssetUnit::spawn()
{
    if (m_spawnTimer > 0.0f)
        return;
    auto* world = dynamic_cast<VxPScreenScene*>(runningScreen());
    if (!world || (world->physicsWorld() && world->physicsWorld()->IsLocked()))
        return;
    const auto unit = unitModel();
    m_spawnTimer = unit ? unit->kindQueryValue() : 1.0f;
    VxPObjectAsset* copy = createAssetObject(getModel());
    if (!copy)
        return;
    // The type bit makes setVisible remove the copy once it is hidden, and setSpawner(false) keeps
    // the copy from spawning in turn.
    copy->setObjectType(copy->objectType() | kTypeSpawnedCopy);
    copy->setSpawner(false);
    copy->setLocalZOrder(m_carried ? getLocalZOrder() : (unit ? valueOf(unit->zDepthAttribute()) : 0));
    world->addObject(copy, this);
    copy->activate();
}

float VxPObjectAssetUnit::wakeupDistance() const
{
    if (state() == kStateRemoved)
        return 3000.0f;
    const auto unit = unitModel();
    if (m_wakeupType == 1)
        return unit ? unit->wakeupDistance() : 0.0f;
    if (m_wakeupType == 2)
        return -3000.0f;
    return 3000.0f;
}

float VxPObjectAssetUnit::sleepDistance() const
{
    const auto unit = unitModel();
    if (m_sleepType == 1 && unit)
        return unit->sleepDistance();
    return 0.0f;
}

// The absolute scale keeps the size positive for a mirrored unit: a 40 x 20 animation at scale
// (-2, 1) gives 80 x 20 from (-40, -10). Without an idle animation the rect is empty.
void VxPObjectAssetUnit::onTransformChanged()
{
    engine::Rect rect(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_idleAnimation)
        rect = m_idleAnimation->boundingRect();
    const float w = rect.size.width * std::fabs(getScaleX());
    const float h = rect.size.height * std::fabs(getScaleY());
    m_localRect = engine::Rect(-w * 0.5f, -h * 0.5f, w, h);
}
