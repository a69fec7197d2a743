/*
 * Moves one playable character of a Box2D world and shows the animation that fits its state. Input
 * calls mostly record wishes, as control flags, a move vector or a drive position, and update
 * turns them into body motion. A free character is steered through its velocity and looks for
 * ground with rays; one with a fixed position is pulled to m_drivePosition by a mouse joint. A
 * fixture change that meets a locked world waits in a flag for the next update. setState guards
 * the one-way path from dying to removed, and setVisible picks a single animation.
 */
#include "player/world2d/VxPObjectAssetCharacter.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/objects/VxFixtureDefinition.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/input/VxPInputController.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetUnit.h"
#include "player/world2d/VxPScreenScene.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace {

// Twenty pixels make one metre: a body at x = 3 is placed at pixel 60, and 60 * 0.05 gives 3
// again. The two factors must stay reciprocal, as positions enter Box2D through one and come back
// through the other.
constexpr float kPixelsToMetres = 0.05f;
constexpr float kMetresToPixels = 20.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// The pull the drive joint may use while the character is movable; setMovable swaps it for zero to
// let go.
constexpr float kDriveMaxForce = 10000.0f;
// The least upward part of the normal of ground the character can stand
// on: sin(2 degrees), Box2D's angular slop. A face nearer upright is a
// side, also where turning its body left the normal a rounding's rise
// (2e-7 after a whole turn, 1e-6 after ten).
constexpr float kLeastGroundRise = 0.0348995f;

std::shared_ptr<VxModelObjectAssetCharacter> characterModel(const VxPObject& object)
{
    return modelCast<VxModelObjectAssetCharacter>(object.getModel());
}

// An animation without child nodes counts as missing: setVisible then falls back to another one,
// and a death without frames ends at once.
bool hasFrames(const VxPAnimationObject* animation)
{
    return animation && animation->childCount() > 0;
}

bool isShown(const VxPAnimationObject* animation)
{
    return animation && animation->isVisible();
}

} // namespace

// Box2D reports fixtures along a ray in no fixed order. Returning -1 passes over a fixture, while
// returning the fraction cuts the ray at this hit, so a later report can only be nearer and the
// last one stored is the nearest.
float VxPObjectAssetCharacter::RaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2& normal,
                                                              float fraction)
{
    if (fixture->IsSensor() || fixture->GetUserData().pointer == 0)
        return -1.0f;
    if (fixture->GetBody() == m_character->getBody())
        return -1.0f;
    // The user data holds a VxPObject pointer, as rebuildFlippedFixture stores it, so it has to be
    // read back as exactly that type before the checked cast goes down to the asset class.
    auto* object = dynamic_cast<VxPObjectAsset*>(reinterpret_cast<VxPObject*>(fixture->GetUserData().pointer));
    // Objects of destroy type 1 or 3 are looked through, so ground lying behind them can still be
    // found.
    if (!object || object == m_character || object->destroyType() == 1 || object->destroyType() == 3)
        return -1.0f;
    m_hit = object;
    m_normal = normal;
    return fraction;
}

VxPObjectAssetCharacter::VxPObjectAssetCharacter(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    activate();
    m_collisionType = 1;
    m_destroyType = 2;
    setObjectType(kTypeCharacter);
    m_linearMovement = false;

    const auto objectModel = characterModel(*this);
    const auto asset = objectModel ? objectModel->characterAsset() : nullptr;
    std::shared_ptr<VxModel> settings;
    if (asset) {
        for (const auto& child : asset->children()) {
            if (modelKindCast<VxModelComponentCharacterGameplaySettings>(child)) {
                settings = child;
                break;
            }
        }
    }
    // Also called when the asset has no settings component, with a null pointer.
    m_gameplaySettings->applyCharacterSettings(settings);
    // Remembered so that update reacts only to a bounce force that changes later, not to the
    // starting value.
    m_lastBounceForce = m_gameplaySettings->bounceForce();

    if (objectModel) {
        m_defaultAnimation = makeAnimation(objectModel->defaultAnimation(), true);
        m_shootingAnimation = makeAnimation(objectModel->shootingAnimation(), false);
        const auto jump = objectModel->jumpAnimation();
        if (jump && !jump->frames().empty())
            m_jumpAnimation = makeAnimation(jump, false);
        m_moveAnimation = makeAnimation(objectModel->moveAnimation(), false);
        if (const auto sound = objectModel->shootSound())
            m_shootSound = new VxSound(sound, 1);
    }
    // When jumps need no ground, the end of the jump animation's pass brings the default animation
    // back. Otherwise no callback is set, and the jump animation stays until a state change
    // chooses another.
    if (m_jumpAnimation && !m_gameplaySettings->upForceFromGround())
        m_jumpAnimation->setLoopCallback([this]() { onJumpAnimationFinished(); });
}

VxPObjectAssetCharacter::~VxPObjectAssetCharacter()
{
    releaseDrive();
    for (VxPAnimationObject* animation :
         {m_defaultAnimation, m_shootingAnimation, m_jumpAnimation, m_defeatedAnimation, m_moveAnimation}) {
        // Gives back the reference each animation has had since makeAnimation created it; the one
        // taken by the parent node is separate.
        if (animation)
            animation->release();
    }
    if (m_shootSound)
        VxSound::destroy(m_shootSound);
    m_shootSound = nullptr;
}

// Returns null for a null model, so any of the animation members may be null and each use has to
// check. Opacity is the model's value at time zero.
VxPAnimationObject* VxPObjectAssetCharacter::makeAnimation(const std::shared_ptr<VxModelAnimation>& model, bool visible)
{
    if (!model)
        return nullptr;
    auto* animation = new VxPAnimationObject(model, this, false);
    animation->setOpacity(getModel()->opacityAt(0.0f, 0));
    animation->setVisible(visible);
    addChild(animation, valueOf(getModel()->zDepthAttribute()));
    // Kept by this object as well as by its parent node.
    return animation;
}

// Hiding the jump animation also affects later choices: setVisible keeps it in the air only while
// it is still shown, so after this an idle or active character gets another animation even before
// it lands.
void VxPObjectAssetCharacter::onJumpAnimationFinished()
{
    if (m_jumpAnimation)
        m_jumpAnimation->setVisible(false);
    if (m_defaultAnimation)
        m_defaultAnimation->setVisible(true);
}

void VxPObjectAssetCharacter::releaseDrive()
{
    b2World* world = physicsWorld();
    // Box2D does not allow a body to be destroyed during a step. In that case both pointers stay
    // as they are, so a later call can still do the work.
    if (!m_driveBody || !world || world->IsLocked())
        return;
    // The joint goes with its body.
    world->DestroyBody(m_driveBody);
    // Cleared together, so that initPhysics can build a new pair and setMovable and getBodyAABB do
    // not touch a joint that is gone.
    m_driveBody = nullptr;
    m_driveJoint = nullptr;
}

void VxPObjectAssetCharacter::cleanup()
{
    // The drive goes before the base class cleans up: Box2D destroys a body's joints along with
    // it, so m_driveJoint would dangle if the character's body went first.
    releaseDrive();
    VxPObjectAsset::cleanup();
}

bool VxPObjectAssetCharacter::hasFixedPosition() const
{
    return m_gameplaySettings->fixedPosition();
}

// --- physics ------------------------------------------------------------------------------------------

void VxPObjectAssetCharacter::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    VxPObjectAsset::initPhysics(world, flag, z);
    b2Body* body = getBody();
    if (!body)
        return;
    body->SetType(b2_dynamicBody);
    if (b2Fixture* fixture = body->GetFixtureList()) {
        // Category 2 with mask 1 lets the fixture meet only fixtures that carry category bit 1.
        // Fixtures sharing the negative group -1 never collide with each other, whatever their
        // masks say.
        b2Filter filter;
        filter.categoryBits = 0x0002;
        filter.maskBits = 0x0001;
        filter.groupIndex = -1;
        fixture->SetFilterData(filter);
        fixture->SetSensor(false);
    }
    body->SetFixedRotation(m_gameplaySettings->fixedRotation());
    m_drivePosition = drivePositionSource();

    if (m_gameplaySettings->fixedPosition() && !m_driveBody) {
        // A default definition makes a static body without fixtures; it serves only as the fixed
        // end that a mouse joint needs.
        b2BodyDef def;
        m_driveBody = VxPhysicsGuard::createBody(world, def);
        b2MouseJointDef joint;
        joint.bodyA = m_driveBody;
        joint.bodyB = body;
        joint.collideConnected = false;
        // Box2D takes the target given at creation as the point of the body it grabs. The fallback
        // below uses the body's own position when the target is not usable, which makes the
        // grabbed point the body's origin.
        joint.target.Set(m_drivePosition.x * kPixelsToMetres, m_drivePosition.y * kPixelsToMetres);
        if (!VxPhysicsGuard::usable(joint.target)) {
            joint.target = body->GetPosition();
        }
        joint.maxForce = kDriveMaxForce;
        // A spring of 10 Hz with damping ratio 1 closes on its target without swinging past it.
        // The static end has no mass, so the character's mass alone sets the stiffness: for 1 kg
        // it is (2 * pi * 10) squared, about 3948 N/m. The body therefore needs its fixture before
        // this point.
        b2LinearStiffness(joint.stiffness, joint.damping, 10.0f, 1.0f, m_driveBody, body);
        m_driveJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&joint));
    }
    buildShootingSpawner(world);
}

// Builds the shot unit from a model put together in memory: an obstacle asset around the bullet
// animation, held by a unit model with spawning on. A character whose bullet animation is missing
// or has no frames gets no spawner.
void VxPObjectAssetCharacter::buildShootingSpawner(b2World* world)
{
    const auto objectModel = characterModel(*this);
    const auto bullet = objectModel ? objectModel->bulletAnimation() : nullptr;
    if (!bullet || bullet->frames().empty())
        return;
    auto obstacle = modelCast<VxModelAssetObstacle>(createVxModelAssetObstacle());
    obstacle->setName(bullet->name());
    obstacle->setIdleAnimation(bullet);
    // The collision box fits the first frame; the shared animation itself
    // stays as it is.
    const auto firstFrame = bullet->frameAt(0);
    const auto frames = firstFrame ? modelKindCast<VxModelSpriteContainer>(firstFrame->frameSource()) : nullptr;
    if (frames)
        obstacle->setCollisionBox(frames->sizeAtTime(0.0f), frames->offset());
    else
        obstacle->setCollisionBox(engine::Size(10.0f, 10.0f), engine::Vec2());
    // Only the first damage component of the character's asset counts. The obstacle gets a copy
    // with the same damage and delay, because the original stays a child of the character's asset.
    const auto asset = objectModel->characterAsset();
    if (asset) {
        for (const auto& child : asset->children()) {
            const auto damage = modelCast<VxModelComponentDamage>(child);
            if (!damage)
                continue;
            auto copy = modelCast<VxModelComponentDamage>(createVxModelComponentDamage());
            copy->setDamage(wholeInt32(damage->damage()));
            copy->setDamageDelay(damage->damageDelay());
            obstacle->addChild(copy, true);
            break;
        }
    }

    // One below the character's own order; the same value serves as the unit's depth and as the
    // order in both addChild calls.
    const int z = getLocalZOrder() - 1;
    auto unitModel = modelCast<VxModelObjectAssetUnit>(createVxModelObjectAssetUnit());
    unitModel->setPosition(engine::Vec2(0.0f, 0.0f));
    unitModel->setAsset(obstacle);
    unitModel->setZDepth(z);
    unitModel->setLinearVelocity(engine::Vec2(60.0f, 0.0f));
    unitModel->setCollisionType("kNoCollision");
    unitModel->setDestroyType("kDestroyEnemyCollision");
    unitModel->setSpawning(true);
    unitModel->setSpawnAction("kShootingSpawning");
    unitModel->setSpawnInterval(0.25f);
    unitModel->setMovementType("kMovementLinear");

    auto* spawner = new VxPObjectAssetUnit(unitModel);
    spawner->setSpawner(true);
    // The spawner sits under the game field while its physics is set up and then moves under this
    // character. The reference from new keeps it alive between the two parents, and cleanup is off
    // so that the move does not stop what runs on the node. The final release leaves the character
    // as its owner.
    if (engine::Node* field = gameField())
        field->addChild(spawner, z);
    spawner->setGameField(gameField());
    spawner->initPhysics(world, 1, 0);
    spawner->setObjectType(kTypeCharacter);
    if (spawner->getParent())
        spawner->removeFromParentAndCleanup(false);
    addChild(spawner, z);
    spawner->release();
}

// Gives a zero box at the origin when the body is missing, disabled or without a fixture, so
// callers get a valid but empty box rather than an error.
b2AABB VxPObjectAssetCharacter::getBodyAABB() const
{
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    b2Body* body = getBody();
    if (!body || !body->IsEnabled() || !body->GetFixtureList())
        return box;
    box = body->GetFixtureList()->GetAABB(0);
    if (m_driveJoint) {
        // With a drive, the box is the one the body will have on arrival, not the present one: a
        // target at x = 5 and a centre at x = 4.5 shift both corners by 0.5 metres.
        const b2Vec2 offset = m_driveJoint->GetTarget() - body->GetWorldCenter();
        box.lowerBound += offset;
        box.upperBound += offset;
    }
    return box;
}

bool VxPObjectAssetCharacter::castsShadow() const
{
    if (state() == kStateDying || state() == kStateRemoved)
        return false;
    const auto model = characterModel(*this);
    return model && model->castShadow();
}

void VxPObjectAssetCharacter::setMovable(bool movable)
{
    VxPObjectAsset::setMovable(movable);
    if (!hasFixedPosition() || !m_driveJoint)
        return;
    if (movable) {
        // The drive starts again from where the character stands now, so that it is not pulled
        // back to a target left from before it was held still.
        m_drivePosition = getPosition();
        m_driveJoint->SetMaxForce(kDriveMaxForce);
    } else {
        // Without force the joint stays in the world but no longer pulls, so it can be switched on
        // again without building a new one.
        m_driveJoint->SetMaxForce(0.0f);
    }
}

// The contact may be null, since checkGround calls this for ground found by a ray. A dying or
// removed character deals and takes no contact damage here, and neither does a pair in which both
// have destroy type 0.
void VxPObjectAssetCharacter::beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag)
{
    VxPObjectAsset::beginContact(other, contact, flag);
    if (!other || state() == kStateDying || state() == kStateRemoved)
        return;
    if (destroyType() == 0 && other->destroyType() == 0)
        return;
    applyContactDamage(this, other);
}

void VxPObjectAssetCharacter::preSolve(VxPObjectAsset* other, b2Contact* contact, const b2Manifold*)
{
    if (!contact)
        return;
    if (other) {
        const std::int32_t both = kTypeCharacter | kTypeUnit;
        // Both type bits must be set; a plain unit still collides. Box2D enables a contact anew in
        // each step, so switching it off has to be repeated here every time.
        if ((other->objectType() & both) == both || other->isSpawner())
            contact->SetEnabled(false);
    }
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    m_worldManifold.Initialize(contact->GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                               b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    // The friction falls as the surface gets steeper, so a character pressed against a wall does
    // not stick to it. Flat ground with normal (0, 1) keeps the full platform friction, a 45
    // degree slope about 0.29 of it, and an upright wall with normal (1, 0) none.
    contact->SetFriction(m_gameplaySettings->platformFriction() * (1.0f - std::fabs(m_worldManifold.normal.x)));
}

void VxPObjectAssetCharacter::moveDriveTarget(const engine::Vec2& position)
{
    b2Body* body = getBody();
    if (body == nullptr) {
        return;
    }
    const b2Vec2 target(position.x * kPixelsToMetres, position.y * kPixelsToMetres);
    // Taken before the body moves, as it would be zero afterwards. Bodies joined to this one are
    // shifted by the same amount, which keeps their distances and leaves the joints unstretched by
    // the jump in position.
    const b2Vec2 offset = target - body->GetPosition();
    VxPhysicsGuard::setTransform(body, target, body->GetAngle());
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
        b2Body* other = edge->other;
        VxPhysicsGuard::setTransform(other, other->GetPosition() + offset, other->GetAngle());
    }
}

std::shared_ptr<VxModelPolygon> VxPObjectAssetCharacter::currentVisualPolygon() const
{
    return m_currentVisual == m_stateVisuals.end() ? nullptr : m_currentVisual->second.polygon;
}

void VxPObjectAssetCharacter::rebuildFlippedFixture()
{
    b2Body* body = getBody();
    if (!body)
        return;
    // Fixtures cannot be destroyed or created during a step, so the request is kept in a flag and
    // update calls this method again.
    if (physicsWorld() && physicsWorld()->IsLocked()) {
        m_flipPending = true;
        return;
    }
    m_flipPending = false;
    // The polygon of the current state visual comes first; the model's collision shape is used
    // only when there is none.
    std::shared_ptr<VxModelPolygon> polygon = currentVisualPolygon();
    if (!polygon) {
        const auto model = characterModel(*this);
        polygon = model ? modelKindCast<VxModelPolygon>(model->collisionShape()) : nullptr;
    }
    if (!polygon || polygon->isEmpty())
        return;
    // The scale keeps its sign here, so the shape is built for the side the character now faces.
    // Each failure up to this point returns before the old fixture is destroyed, so the body is
    // not left without one.
    VxFixtureDefinition fixture = polygon->createFixtureDef(getScaleX(), getScaleY());
    if (!fixture.hasShape())
        return;
    // Only the user data: the default filter lets this character meet
    // other characters from now on.
    fixture.def().userData.pointer = reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(this));
    if (b2Fixture* first = body->GetFixtureList())
        body->DestroyFixture(first);
    body->CreateFixture(&fixture.def());
}

// --- input --------------------------------------------------------------------------------------------

void VxPObjectAssetCharacter::setDirection(const engine::Vec2& direction)
{
    // A character on a path ignores direction input altogether, including the zero direction that
    // would stop it.
    if ((objectType() & kTypeOnPath) != 0) {
        return;
    }
    m_moveInput = direction;
    if (direction == engine::Vec2::ZERO) {
        m_controlFlags &= ~static_cast<std::uint32_t>(kMoving);
        setState(kStateIdle);
        return;
    }
    m_controlFlags |= kMoving;
    setState(kStateActive);
    if (!m_gameplaySettings->autoImageDirection())
        return;
    const float scaleX = getScaleX();
    // The sign of the horizontal scale is the facing. The 0.1 margin keeps slight input from
    // turning the character: at scale 1, a direction of -0.05 changes nothing, while -0.5 gives
    // scale -1 and a new fixture.
    if ((direction.x > 0.1f && scaleX < 0.0f) || (direction.x < -0.1f && scaleX > 0.0f)) {
        setScaleX(-scaleX);
        rebuildFlippedFixture();
    }
}

// Only prepares the jump: it counts it and sets kJumpForce, and update then moves the body. The
// three refusals come before the count, so a refused jump uses up nothing.
void VxPObjectAssetCharacter::jump()
{
    const VxPGameplaySettings* settings = m_gameplaySettings;
    // Ground is required only for the first jump of a series; once m_jumpCount is above zero,
    // further jumps may start in the air.
    if (settings->upForceFromGround() && (m_controlFlags & kGrounded) == 0 && m_jumpCount == 0) {
        return;
    }
    // With a counter of 2, counts 0 and 1 pass and the third jump is refused until a landing
    // resets the count. Zero or less means no limit.
    if (settings->upForceCounter() > 0.0f && static_cast<float>(m_jumpCount) >= settings->upForceCounter()) {
        return;
    }
    if (settings->upForce().length() == 0.0f) {
        return;
    }
    ++m_jumpCount;
    m_controlFlags |= kJumpForce;
    m_jumpTime = 0.0f;
    m_jumpReleasePending = false;
    // Tells checkGround that ground still within reach of its rays is the ground being left, not a
    // landing.
    m_leavingGround = true;
    if (auto model = characterModel(*this)) {
        VxSound::playAndRelease(model->jumpSound(), 0, false, false);
    }
    if (isMovable()) {
        setState(kStateJump);
    }
    const engine::Vec2& bounce = settings->bounceForce();
    if (bounce.x != 0.0f && bounce.y != 0.0f) {
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
    }
}

void VxPObjectAssetCharacter::releaseJump()
{
    // A release that comes before the force acted would leave the jump
    // counted while the body never left the ground, and as no landing
    // follows, the count would refuse every later jump.
    if ((m_controlFlags & kJumpForce) != 0 && m_jumpTime <= 0.0f) {
        m_jumpReleasePending = true;
        return;
    }
    m_controlFlags &= ~static_cast<std::uint32_t>(kJumpForce);
}

void VxPObjectAssetCharacter::setAction8(bool on)
{
    if (on) {
        // The flag outlasts the state: movement may change the state while shooting goes on, and
        // setVisible still finds the flag when the character is idle.
        m_controlFlags |= kShooting;
        setState(kStateAction);
    } else {
        m_controlFlags &= ~static_cast<std::uint32_t>(kShooting);
        setState(kStateIdle);
    }
}

void VxPObjectAssetCharacter::applyMoveInput(float x, float y)
{
    const engine::Vec2& speed = m_gameplaySettings->moveSpeed();
    if (hasFixedPosition()) {
        // The input shifts the drive position directly, in pixels per call: a speed of 4 and an
        // input of 0.5 move it by 2. The body follows when update hands the position to the joint.
        m_drivePosition += engine::Vec2(speed.x * x, speed.y * y);
        if (x != 0.0f || y != 0.0f) {
            m_controlFlags |= kMoving;
            setState(kStateActive);
        } else {
            m_controlFlags &= ~static_cast<std::uint32_t>(kMoving);
            setState(kStateIdle);
        }
        return;
    }
    // For a free character the input is added to the direction already held: speed 2, input 0.5
    // and a held 1 give 2. It lasts until setDirection replaces it.
    setDirection(engine::Vec2(speed.x * x + m_moveInput.x, speed.y * y + m_moveInput.y));
}

void VxPObjectAssetCharacter::applyVelocity(float x, float y)
{
    if (hasFixedPosition()) {
        // The joint would work against a velocity set on a fixed-position body, so the values are
        // treated as move input instead.
        applyMoveInput(x, y);
        return;
    }
    if (b2Body* body = getBody())
        VxPhysicsGuard::setLinearVelocity(body, b2Vec2(x, y));
}

// --- ground -------------------------------------------------------------------------------------------

void VxPObjectAssetCharacter::setGrounded(bool grounded)
{
    if (!grounded) {
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
        return;
    }
    // Landing effects run only on the change from air to ground. Without this return, a standing
    // character would play its ground sound and restart its bounce on each check.
    if ((m_controlFlags & kGrounded) != 0)
        return;
    m_jumpCount = 0;
    if (state() != kStateDying) {
        if (const auto model = characterModel(*this))
            VxSound::playAndRelease(model->groundCollision(), 1, false, false);
        // The bounce itself is applied by update. The jump force is dropped so that it does not
        // overwrite the bounce velocity.
        if (m_gameplaySettings->bounceForce().length() > 0.0f) {
            m_controlFlags |= kBouncePending;
            m_controlFlags &= ~static_cast<std::uint32_t>(kJumpForce);
        }
        setState((m_controlFlags & kMoving) != 0 ? kStateActive : kStateIdle);
    }
    m_controlFlags |= kGrounded;
}

void VxPObjectAssetCharacter::checkGround()
{
    b2Body* body = getBody();
    if (!body || !body->IsEnabled())
        return;
    // While the jump force acts the character counts as airborne, even if the ground is still
    // within reach.
    if ((m_controlFlags & kJumpForce) != 0) {
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
        return;
    }
    b2World* world = physicsWorld();
    const b2Fixture* fixture = body->GetFixtureList();
    if (!world || !fixture) {
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
        return;
    }
    const b2AABB box = fixture->GetAABB(0);
    const float t = m_gameplaySettings->groundThreshold();
    const float lx = box.lowerBound.x;
    const float ly = box.lowerBound.y;
    const float ux = box.upperBound.x;
    RaycastCallback callback(this);
    // The two rays cross along the bottom edge and reach past it by the threshold at opposite
    // corners. With a bottom at y = 2 from x = 1 to 3 and a threshold of 0.1, the first runs from
    // (1, 2.1) to (3, 1.9) and the second from (3, 2.1) to (1, 1.9). The second is cast only if
    // the first finds nothing.
    VxPhysicsGuard::rayCast(world, &callback, b2Vec2(lx, ly + t), b2Vec2(ux, ly - t));
    if (!callback.hit())
        VxPhysicsGuard::rayCast(world, &callback, b2Vec2(ux, ly + t), b2Vec2(lx, ly - t));
    VxPObjectAsset* hit = callback.hit();
    if (!hit) {
        // Nothing below means the jump has cleared its ground, so the next ground found counts as
        // a landing.
        m_leavingGround = false;
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
        return;
    }
    hit->beginContact(this, nullptr, 0);
    // Asked after the other object has had its contact, so a change made there already counts. An
    // object that fails the test leaves the grounded flag as it was.
    if (hit->canCollide() && hit->collisionType() == 1 && hit->unitKind() != 3) {
        beginContact(hit, nullptr, 0);
        // The rays reach the ground for a few updates after a short jump
        // force: that ground is the one the jump leaves, not a landing, as
        // long as the character moves away from it along its normal. Walking
        // up a slope rises but keeps to the ground; a jump that cannot rise
        // (a ceiling above) lands where it stands. At a ledge's end the rays
        // may meet only the ledge's side: speed along a normal without an
        // upward part says nothing of leaving, so there the jump leaves
        // upwards, as from flat ground.
        const b2Body* ground = hit->getBody();
        // Speed is measured against the ground's own: on a lift rising at 2, a character also
        // rising at 2 has a difference of 0 and so lands, though it moves upwards.
        const b2Vec2 groundVelocity = ground ? ground->GetLinearVelocity() : b2Vec2_zero;
        const b2Vec2 away = callback.normal().y > kLeastGroundRise ? callback.normal() : b2Vec2(0.0f, 1.0f);
        if (m_leavingGround && b2Dot(body->GetLinearVelocity() - groundVelocity, away) > 0.0f)
            return;
        m_leavingGround = false;
        setGrounded(true);
    }
}

// --- update -------------------------------------------------------------------------------------------

void VxPObjectAssetCharacter::update(float dt)
{
    if (state() == kStateRemoved) {
        // The bodies go here rather than in setState, which can be reached from a contact callback
        // while the world is locked. The drive goes first, as its joint is attached to the
        // character's body.
        releaseDrive();
        destroyBody();
    }
    applyPendingFixture();
    if (m_flipPending)
        rebuildFlippedFixture();

    b2Body* body = getBody();
    if (body) {
        const b2Vec2& position = body->GetPosition();
        // The body is the source of position and rotation; the node only copies them. The angle
        // changes sign because Box2D counts counter-clockwise in radians and the node clockwise in
        // degrees: pi / 2 becomes -90.
        setPosition(engine::Vec2(position.x * kMetresToPixels, position.y * kMetresToPixels));
        setRotation(-(body->GetAngle() * kRadiansToDegrees));
    }
    // This goes past VxPObjectAsset, so whatever that class does in its own update does not run
    // for this character.
    VxPObject::update(dt);
    m_frameVelocity = engine::Vec2::ZERO;
    // Read again, as the update above may have changed or removed the body.
    body = getBody();
    const VxPGameplaySettings& settings = *m_gameplaySettings;

    // A release that came early takes effect here, once the force has acted in at least one
    // update.
    if ((m_controlFlags & kJumpForce) != 0 && m_jumpReleasePending && m_jumpTime > 0.0f) {
        m_jumpReleasePending = false;
        m_controlFlags &= ~static_cast<std::uint32_t>(kJumpForce);
    }
    if ((m_controlFlags & kJumpForce) != 0) {
        // The upward speed is set, not added, so gravity cannot eat into it while the force lasts;
        // sideways speed is kept. A free character gets the same force again through
        // m_frameVelocity: with an upForce of (0, 8) it has 16 before the clamp below.
        if (body)
            VxPhysicsGuard::setLinearVelocity(body, b2Vec2(body->GetLinearVelocity().x, settings.upForce().y));
        m_frameVelocity += settings.upForce();
        m_jumpTime += dt;
        // Checked after the force has acted, so even a duration of zero lifts for one update. A
        // duration of 0.05 with steps of 0.02 lifts for three.
        if (m_jumpTime >= settings.upForceDuration())
            m_controlFlags &= ~static_cast<std::uint32_t>(kJumpForce);
    }
    // Replaces the whole velocity. As this stands before checkGround, a landing found in this
    // update bounces in the next one.
    if ((m_controlFlags & kBouncePending) != 0) {
        if (body)
            VxPhysicsGuard::setLinearVelocity(body, b2Vec2(settings.bounceForce().x, settings.bounceForce().y));
        m_controlFlags &= ~static_cast<std::uint32_t>(kBouncePending | kJumpForce);
    }
    if (!settings.fixedPosition())
        checkGround();

    if (body) {
        float omega = body->GetAngularVelocity();
        const bool left = (m_controlFlags & kRotateLeft) != 0;
        const bool right = (m_controlFlags & kRotateRight) != 0;
        if (left && omega > -5.0f)
            omega += settings.leftLeanForce() * m_leanFactor;
        if (right && omega < 5.0f)
            omega -= settings.rightLeanForce() * m_leanFactor;
        // With no lean held, the spin is scaled once per update: a rotation scale of 0.9 turns 2
        // into 1.8, then 1.62.
        if (!left && !right)
            omega *= settings.rotationScale();
        VxPhysicsGuard::setAngularVelocity(body, omega);
    }

    // The game direction is given in clockwise degrees, hence the minus: 0 points right and 90
    // points down, to (0, -1).
    const engine::Vec2 d = engine::Vec2::forAngle(-settings.gameplayAngleDirection() * kDegreesToRadians);
    if (settings.fixedPosition()) {
        if (settings.forcedMovement()) {
            m_drivePosition +=
                engine::Vec2(m_moveInput.x * settings.moveSpeed().x, m_moveInput.y * settings.moveSpeed().y) +
                d * (settings.gameSpeed() * dt * 60.0f);
        }
        VxPhysicsGuard::setTarget(m_driveJoint,
                                  b2Vec2(m_drivePosition.x * kPixelsToMetres, m_drivePosition.y * kPixelsToMetres));
        const auto model = characterModel(*this);
        if (body && model && model->autoTilt()) {
            const float v = std::clamp(body->GetLinearVelocity().x, -20.0f, 20.0f);
            // Full speed to the right aims at a quarter turn clockwise, and each update takes 0.6
            // of the new value and 0.4 of the old. From rest at speed 20 the tilt goes to -0.94,
            // then -1.32, towards -1.57.
            m_tilt = m_tilt * 0.4f + (v / -20.0f * 1.57079632679f) * 0.6f;
            // The spin is proportional to the remaining angle, so it fades out as the tilt is
            // reached; at 1/60 second a step closes a third of the gap. It replaces the spin set
            // by the lean code above.
            VxPhysicsGuard::setAngularVelocity(body, (m_tilt - body->GetAngle()) * 20.0f);
        }
    } else if (body) {
        if (settings.gameSpeed() != 0.0f && settings.forcedMovement())
            m_frameVelocity += d * settings.gameSpeed();
        const engine::Vec2& speed = settings.moveSpeed();
        m_frameVelocity += engine::Vec2(m_moveInput.x * speed.x * 1.25f, m_moveInput.y * speed.y * 1.25f);
        b2Vec2 v = body->GetLinearVelocity() + b2Vec2(m_frameVelocity.x, m_frameVelocity.y);
        // The factor 1.25 lets full input reach the limit at once: with speed 4, a standing body
        // gets 5 and is cut to 4. An axis with speed 0 is not clamped, so falls and jumps keep
        // their own speed there.
        if (speed.x > 0.0f)
            v.x = std::clamp(v.x, -speed.x, speed.x);
        if (speed.y > 0.0f)
            v.y = std::clamp(v.y, -speed.y, speed.y);
        // Applied after the clamp and in each airborne update, so the loss builds up: a factor of
        // 0.9 turns 4 into 3.6.
        if ((m_controlFlags & kGrounded) == 0) {
            v.x *= settings.characterFriction().x;
            v.y *= settings.characterFriction().y;
        }
        VxPhysicsGuard::setLinearVelocity(body, v);
    }

    if (m_falling) {
        m_falling = false;
        if (body) {
            if (b2Fixture* fixture = body->GetFixtureList())
                fixture->SetSensor(true);
            const auto model = characterModel(*this);
            VxPhysicsGuard::setLinearVelocity(body, b2Vec2(0.0f, (model ? model->fallAttribute() : 0.0f) * 20.0f));
            for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
                if (b2Fixture* fixture = edge->other->GetFixtureList())
                    fixture->SetSensor(true);
            }
        }
    }
    if (m_pendingDeath) {
        // The request is used up even if setState refuses it because the character is protected.
        m_pendingDeath = false;
        setState(kStateDying);
    }
    if (settings.bounceForce() != m_lastBounceForce) {
        m_lastBounceForce = settings.bounceForce();
        // A standing character is treated as airborne once, so that the next ground check counts
        // as a landing and starts a bounce with the new force.
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
    }
    body = getBody();
    if (body && body->IsFixedRotation() != settings.fixedRotation()) {
        body->SetFixedRotation(settings.fixedRotation());
        // Locking the rotation would freeze the body at whatever angle it has, so it is first
        // turned back to the model's angle at time zero.
        if (settings.fixedRotation())
            VxPhysicsGuard::setTransform(body, body->GetPosition(),
                                         -getModel()->rotationAt(0.0f, 0) * kDegreesToRadians);
    }
}

// --- states and animations ----------------------------------------------------------------------------

void VxPObjectAssetCharacter::setState(std::int32_t newState)
{
    if (newState == kStateDying && isProtected())
        return;
    // Removed is final, and dying leads only to removed. Late input or a landing therefore cannot
    // bring a dying character back to idle or active.
    if (state() == kStateRemoved || (state() == kStateDying && newState != kStateRemoved))
        return;
    VxPObjectAsset::setState(newState);
    const auto model = characterModel(*this);
    switch (newState) {
    case kStateIdle:
        // Only idle and dying stop the looping sound, so shooting sound goes on when the state
        // changes to active or jump.
        if (m_shootSound)
            m_shootSound->stopLooping();
        break;
    case kStateAction:
        if (m_shootingAnimation)
            m_shootingAnimation->restart();
        if (m_shootSound)
            m_shootSound->play(true, false);
        break;
    case kStateJump:
        if (m_jumpAnimation)
            m_jumpAnimation->restart();
        break;
    case kStateDying: {
        // Held by this call: the death may take the character out of the
        // input controller, which holds it.
        retain();
        VxPInputController::getInstance()->actionReleased(8, nullptr);
        // Clears the input and the moving flag. The idle state it asks for is refused by the check
        // above, as the character is already dying.
        setDirection(engine::Vec2::ZERO);
        if (model && model->defeatedAnimation() && !m_defeatedAnimation) {
            m_defeatedAnimation = makeAnimation(model->defeatedAnimation(), false);
            m_defeatedAnimation->restart();
        }
        // Has to follow the making of the defeated animation, which could not be chosen otherwise.
        setVisible(true);
        // Without frames no animation can end the death, so the removal runs at once, nested in
        // this call. The effects and sounds below still follow, on an object kept alive by the
        // retain above.
        if (!hasFrames(m_defeatedAnimation))
            deathAnimationDidEnd();
        if (model)
            askWorldForDeathEffects(model->cameraFlash(), model->cameraShake());
        if (model && model->fallAttribute() > 0.0f)
            m_falling = true;
        if (model)
            VxSound::playAndRelease(model->defeatedSound(), 2, false, false);
        if (m_shootSound)
            m_shootSound->stopLooping();
        autorelease();
        break;
    }
    case kStateRemoved: {
        retain();
        VxPInputController::getInstance()->removeCharacter(this);
        // A copy of the list, because a child that reacts to its removal may change the parent's
        // own list during the loop.
        const std::vector<engine::Node*> children = getChildren();
        for (engine::Node* child : children) {
            if (auto* object = dynamic_cast<VxPObject*>(child))
                object->setState(kStateRemoved);
        }
        autorelease();
        break;
    }
    default:
        break;
    }
}

void VxPObjectAssetCharacter::askWorldForDeathEffects(float flashDuration, float shakeDuration)
{
    // The running world screen flashes for the first and shakes for the
    // second; nothing while no world screen runs.
    if (VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene()) {
        world->flash(flashDuration);
        world->shake(shakeDuration);
    }
}

void VxPObjectAssetCharacter::deathAnimationDidEnd()
{
    log("deathAnimationDidEnd --- ");
    setState(kStateRemoved);
}

void VxPObjectAssetCharacter::setVisible(bool visible)
{
    VxPObjectAsset::setVisible(visible);
    VxPAnimationObject* const all[] = {m_defaultAnimation, m_shootingAnimation, m_jumpAnimation, m_defeatedAnimation,
                                       m_moveAnimation};
    if (!visible) {
        for (VxPAnimationObject* animation : all) {
            if (isShown(animation))
                animation->setVisible(false);
        }
        return;
    }
    // A node of the current state visual takes the place of the animations, which are left as they
    // are.
    if (currentVisualNode())
        return;
    const bool grounded = (m_controlFlags & kGrounded) != 0;
    const bool moving = (m_controlFlags & kMoving) != 0;
    const bool shooting = (m_controlFlags & kShooting) != 0;
    VxPAnimationObject* chosen = nullptr;
    switch (state()) {
    case kStateIdle:
        // Being in the air is not enough for the jump animation: it must already be shown, so a
        // character that walks off a ledge keeps its other animation.
        if (!grounded && isShown(m_jumpAnimation))
            chosen = m_jumpAnimation;
        else if (moving && hasFrames(m_moveAnimation))
            chosen = m_moveAnimation;
        else if (shooting && hasFrames(m_shootingAnimation))
            chosen = m_shootingAnimation;
        else
            chosen = m_defaultAnimation;
        break;
    case kStateActive:
        if (!grounded && isShown(m_jumpAnimation))
            chosen = m_jumpAnimation;
        else if (hasFrames(m_moveAnimation))
            chosen = m_moveAnimation;
        else
            chosen = m_defaultAnimation;
        break;
    case kStateAction:
        if (!grounded && isShown(m_jumpAnimation))
            chosen = m_jumpAnimation;
        else if (isShown(m_moveAnimation))
            chosen = m_moveAnimation;
        else if (hasFrames(m_shootingAnimation))
            chosen = m_shootingAnimation;
        else
            chosen = m_defaultAnimation;
        break;
    case kStateJump:
        chosen = hasFrames(m_jumpAnimation) ? m_jumpAnimation : m_defaultAnimation;
        break;
    case kStateDying:
        chosen = hasFrames(m_defeatedAnimation) ? m_defeatedAnimation : m_defaultAnimation;
        break;
    // Other states, removed among them, keep what is shown.
    default:
        return;
    }
    for (VxPAnimationObject* animation : all) {
        // Only animations whose visibility differs are touched. If the chosen one is null, all the
        // others are hidden.
        if (animation && animation->isVisible() != (animation == chosen))
            animation->setVisible(animation == chosen);
    }
}
