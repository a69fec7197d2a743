/*
 * Keeps one shared set of gameplay values that is built up in layers. The general settings fill it
 * first, then the world model and the character component write over their own fields; those two
 * share no field, so their order does not matter. A power-up's overrides arrive through a hook
 * that saves the values in force before replacing them. The saved values are texts in a
 * dictionary, and a nesting count lets only the outermost push save and only the last pop restore.
 */
#include "player/world2d/VxPGameplaySettings.h"

#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxPlayerHooks.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxBaseAttributePoint.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/objects/VxGameplayOverrides.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/world2d/VxPhysicsGuard.h"

#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

namespace {

// A power-up model, below the player, puts its gameplay values in force
// through this hook.
[[maybe_unused]] const bool s_hooksInstalled = [] {
    // The push must come first: it saves the values in force, and after applyOverrides it would
    // save the overrides themselves. The instance is fetched when the hook runs, so installing the
    // hook at static initialisation does not yet load the general settings.
    VxPlayerHooks::instance().pushGameplayOverridesHook = [](const VxGameplayOverrides& overrides) {
        VxPGameplaySettings* settings = VxPGameplaySettings::getInstance();
        settings->push();
        settings->applyOverrides(overrides);
    };
    return true;
}();

} // namespace

namespace {

VxPGameplaySettings* g_instance = nullptr;

// Leaves the target alone when the model has no such attribute or has one of another type, since
// the cast then gives null. That is what lets a layer define just some of the values.
void readFloat(const VxModel& model, const char* name, float& target)
{
    if (auto* attribute = dynamic_cast<const VxAttributeFloat*>(model.attribute(name)))
        target = VxPhysicsGuard::fromData(attribute->value(), target, model, name);
}

void readVector(const VxModel& model, const char* name, engine::Vec2& target)
{
    if (auto* attribute = dynamic_cast<const VxBaseAttributePoint*>(model.attribute(name)))
        target = VxPhysicsGuard::fromData(attribute->value(), target, model, name);
}

} // namespace

VxPGameplaySettings* VxPGameplaySettings::getInstance()
{
    if (!g_instance)
        g_instance = new VxPGameplaySettings();
    return g_instance;
}

// The dictionary is made in the initialiser list because the reset called in the body already
// clears it. A new instance therefore starts with the general settings loaded.
VxPGameplaySettings::VxPGameplaySettings() : m_savedValues(new engine::__Dictionary())
{
    resetFromGeneralSettings();
}

// Starts the layering afresh, so world and character values have to be applied again afterwards.
// Open pushes are dropped without restoring anything.
void VxPGameplaySettings::resetFromGeneralSettings()
{
    m_generalSettings = VxModelGeneralSettings::shared();
    const VxModelGeneralSettings& general = *m_generalSettings;
    m_gravity = general.gravity();
    m_moveSpeed = general.moveSpeed();
    m_bounceForce = general.bounceForce();
    m_upForce = general.jump();
    m_upForceDuration = general.jumpTimeout();
    m_upForceCounter = general.jumpCounter();
    m_groundThreshold = general.jumpGroundThreshold();
    m_leftLeanForce = general.leftLeanForce();
    m_rightLeanForce = general.rightLeanForce();
    m_simulationTimeScale = general.simulationTimeScale();
    m_friction = general.friction();
    m_characterFriction = general.characterFriction();
    // Stored as the complement: a general value of 0.25 gives 0.75 here.
    m_velocityScale = 1.0f - general.velocityScale();
    m_rotationScale = general.rotationScale();
    m_restitution = general.restitution();
    m_platformFriction = general.platformFriction();
    m_scoreMultiplier = general.scoreMultiplier();
    m_upForceFromGround = general.jumpFromGround();
    m_fixedPosition = general.fixedPosition();
    m_forcedMovement = general.forcedMovement();
    m_fixedRotation = general.fixedRotation();
    m_autoImageDirection = general.autoImageDirection();
    m_gameSpeedMin = general.gameSpeedMin();
    m_gameSpeedMax = general.gameSpeedMax();
    m_gameSpeed = general.gameSpeedCurrent();
    m_gameSpeedIncrease = general.gameSpeedIncrease();
    m_gameplayAngleDirection = general.gameAngleDirection();
    m_sidesDeletionThreshold = general.sidesDeletionThreshold();
    m_backDeletionThreshold = general.backDeletionThreshold();
    // The count and the saved texts are cleared together. A pop still due from before the reset
    // then finds depth 0 and returns, instead of reading an emptied dictionary into the fresh
    // values.
    m_pushDepth = 0;
    m_savedValues->removeAllObjects();
}

// Writes over the values in force and keeps those the world does not define. The current game
// speed is not touched, only its limits and its increase.
void VxPGameplaySettings::applyWorldModel(const VxModelScreenScene& world)
{
    readVector(world, "Gravity", m_gravity);
    readFloat(world, "Time Warp", m_simulationTimeScale);
    // A forced movement component takes the place of the world's own three speed attributes, which
    // are then not read at all, even where they are present.
    if (auto forced = world.firstChildOfClass<VxModelComponentForcedMovement>()) {
        m_gameSpeedMin = VxPhysicsGuard::fromData(forced->forceMin(), m_gameSpeedMin, *forced, "Froce Min");
        m_gameSpeedMax = VxPhysicsGuard::fromData(forced->forceMax(), m_gameSpeedMax, *forced, "Force Max");
        m_gameSpeedIncrease =
            VxPhysicsGuard::fromData(forced->forceIncrease(), m_gameSpeedIncrease, *forced, "Force Increase");
    } else {
        readFloat(world, "Game Speed Min", m_gameSpeedMin);
        readFloat(world, "Game Speed Max", m_gameSpeedMax);
        readFloat(world, "Speed Increase", m_gameSpeedIncrease);
    }
    readFloat(world, "Friction", m_friction);
    readFloat(world, "Velocity Drag", m_velocityScale);
    readFloat(world, "Bounce", m_restitution);
    readFloat(world, "Score Multiplier", m_scoreMultiplier);
    readFloat(world, "Game Direction", m_gameplayAngleDirection);
    // The same choice for the deletion thresholds: the component supplies both, or the world's
    // attributes do, with no mixing of the two.
    if (auto threshold = world.firstChildOfClass<VxModelComponentDeletionThreshold>()) {
        m_sidesDeletionThreshold = threshold->sidesDeletionThreshold();
        m_backDeletionThreshold = threshold->backDeletionThreshold();
    } else {
        readFloat(world, "Sides Deletion Threshold", m_sidesDeletionThreshold);
        readFloat(world, "Back Deletion Threshold", m_backDeletionThreshold);
    }
}

// A component the cast does not accept changes nothing. Otherwise every field below is replaced,
// as there is no check for single attributes that are missing. The jump counter and the flags are
// copied directly, while the forces, drags and times pass through fromData with the value in
// force.
void VxPGameplaySettings::applyCharacterSettings(const std::shared_ptr<VxModel>& component)
{
    auto settings = modelKindCast<VxModelComponentCharacterGameplaySettings>(component);
    if (!settings)
        return;
    const VxModel& model = *settings;
    m_moveSpeed = VxPhysicsGuard::fromData(settings->maxSpeed(), m_moveSpeed, model, "Max Speed");
    m_bounceForce = VxPhysicsGuard::fromData(settings->bounceForce(), m_bounceForce, model, "Bounce Force");
    m_upForce = VxPhysicsGuard::fromData(settings->jumpForce(), m_upForce, model, "Jump Force");
    m_upForceDuration = VxPhysicsGuard::fromData(settings->jumpTimeout(), m_upForceDuration, model, "Jump Timeout");
    m_upForceCounter = settings->jumpCounter();
    m_groundThreshold =
        VxPhysicsGuard::fromData(settings->groundThreshold(), m_groundThreshold, model, "Ground Threshold");
    m_upForceFromGround = settings->jumpFromGround();
    m_rightLeanForce =
        VxPhysicsGuard::fromData(settings->rightLeanForce(), m_rightLeanForce, model, "Right Lean Force");
    m_leftLeanForce = VxPhysicsGuard::fromData(settings->leftLeanForce(), m_leftLeanForce, model, "Left Lean Force");
    m_platformFriction =
        VxPhysicsGuard::fromData(settings->platformFriction(), m_platformFriction, model, "Platform Friction");
    m_rotationScale = VxPhysicsGuard::fromData(settings->rotationDrag(), m_rotationScale, model, "Rotation Drag");
    m_characterFriction = VxPhysicsGuard::fromData(settings->airDrag(), m_characterFriction, model, "Air Drag");
    m_fixedPosition = settings->directMovement();
    m_forcedMovement = settings->forcedMovement();
    m_fixedRotation = settings->fixedRotation();
    m_autoImageDirection = settings->imageDirection();
}

// Saves nothing itself, so a caller that wants the old values back must push first. The current
// game speed, the deletion thresholds and the fixed position, forced movement and image direction
// flags stay as they are.
void VxPGameplaySettings::applyOverrides(const VxGameplayOverrides& o)
{
    m_moveSpeed = o.moveSpeed;
    m_gravity = o.gravity;
    m_upForce = o.upForce;
    m_upForceCounter = o.upForceCounter;
    m_upForceDuration = o.upForceDuration;
    if (o.overridesGroundThreshold)
        m_groundThreshold = o.groundThreshold;
    m_upForceFromGround = o.upForceFromGround;
    m_rightLeanForce = o.rightLeanForce;
    m_leftLeanForce = o.leftLeanForce;
    m_gameSpeedMin = o.gameSpeedMin;
    m_gameSpeedMax = o.gameSpeedMax;
    m_gameSpeedIncrease = o.gameSpeedIncrease;
    m_friction = o.friction;
    m_simulationTimeScale = o.simulationTimeScale;
    m_velocityScale = o.velocityScale;
    m_rotationScale = o.rotationScale;
    m_bounceForce = o.bounceForce;
    m_restitution = o.restitution;
    m_scoreMultiplier = o.scoreMultiplier;
    m_characterFriction = o.characterFriction;
    m_platformFriction = o.platformFriction;
    m_gameplayAngleDirection = o.gameplayAngleDirection;
    m_fixedRotation = o.fixedRotation;
}

// Only the step from depth 0 to 1 saves. With two overrides in a row the second push just counts,
// so the dictionary keeps the values from before the first one rather than the first one's
// overrides.
void VxPGameplaySettings::push()
{
    ++m_pushDepth;
    if (m_pushDepth > 1)
        return;
    // The texts are formatted with "C" numbers whatever the process locale.
    engine::__Dictionary* s = m_savedValues;
    // Writes the braced form that pointValue reads back in pop, with three decimals: (1.5, -9.8)
    // becomes "{1.500,-9.800}".
    auto vector = [s](const engine::Vec2& value, const char* key) {
        s->setObject(engine::__String::createWithFormat("{%.3f,%.3f}", value.x, value.y), key);
    };
    auto number = [s](float value, const char* key) {
        s->setObject(engine::__String::createWithFormat("%f", static_cast<double>(value)), key);
    };
    auto flag = [s](bool value, const char* key) {
        s->setObject(engine::__String::createWithFormat("%d", value ? 1 : 0), key);
    };
    // Each key here has to be read in pop under the same spelling and with the matching kind of
    // value. A field added to one list needs its line in the other.
    vector(m_moveSpeed, "moveSpeed");
    vector(m_gravity, "gravity");
    vector(m_upForce, "upForce");
    number(m_upForceCounter, "upForceCounter");
    number(m_upForceDuration, "upForceDuration");
    flag(m_upForceFromGround, "upForceFromGround");
    number(m_rightLeanForce, "rightLeanForce");
    number(m_leftLeanForce, "leftLeanForce");
    number(m_gameSpeedMin, "gameSpeedMin");
    number(m_gameSpeedMax, "gameSpeedMax");
    number(m_gameSpeedIncrease, "gameSpeedIncrease");
    number(m_friction, "friction");
    number(m_simulationTimeScale, "simulationTimeScale");
    number(m_velocityScale, "velocityScale");
    number(m_rotationScale, "rotationScale");
    vector(m_bounceForce, "bounceForce");
    number(m_restitution, "restitution");
    number(m_scoreMultiplier, "scoreMultiplier");
    vector(m_characterFriction, "characterFriction");
    number(m_platformFriction, "platformFriction");
    number(m_gameplayAngleDirection, "gameplayAngleDirection");
    flag(m_fixedRotation, "fixedRotation");
}

// Two pushes need two pops: the first takes the depth from 2 to 1 and leaves the latest overrides
// in force, the second reaches 0 and restores. Changes made to the saved fields in between, by
// whatever layer, are lost then.
void VxPGameplaySettings::pop()
{
    // A pop without a push is ignored, which keeps the depth from going below zero and the values
    // from being read out of a dictionary that may be empty.
    if (m_pushDepth == 0)
        return;
    --m_pushDepth;
    if (m_pushDepth > 0)
        return;
    // A key never saved reads as an empty text.
    const engine::__Dictionary* s = m_savedValues;
    m_moveSpeed = s->valueForKey("moveSpeed")->pointValue();
    m_gravity = s->valueForKey("gravity")->pointValue();
    m_upForce = s->valueForKey("upForce")->pointValue();
    m_upForceCounter = s->valueForKey("upForceCounter")->floatValue();
    m_upForceDuration = s->valueForKey("upForceDuration")->floatValue();
    m_upForceFromGround = s->valueForKey("upForceFromGround")->boolValue();
    m_rightLeanForce = s->valueForKey("rightLeanForce")->floatValue();
    m_leftLeanForce = s->valueForKey("leftLeanForce")->floatValue();
    m_gameSpeedMin = s->valueForKey("gameSpeedMin")->floatValue();
    m_gameSpeedMax = s->valueForKey("gameSpeedMax")->floatValue();
    m_gameSpeedIncrease = s->valueForKey("gameSpeedIncrease")->floatValue();
    m_friction = s->valueForKey("friction")->floatValue();
    m_simulationTimeScale = s->valueForKey("simulationTimeScale")->floatValue();
    m_velocityScale = s->valueForKey("velocityScale")->floatValue();
    m_rotationScale = s->valueForKey("rotationScale")->floatValue();
    m_bounceForce = s->valueForKey("bounceForce")->pointValue();
    m_restitution = s->valueForKey("restitution")->floatValue();
    m_scoreMultiplier = s->valueForKey("scoreMultiplier")->floatValue();
    m_characterFriction = s->valueForKey("characterFriction")->pointValue();
    m_platformFriction = s->valueForKey("platformFriction")->floatValue();
    m_gameplayAngleDirection = s->valueForKey("gameplayAngleDirection")->floatValue();
    m_fixedRotation = s->valueForKey("fixedRotation")->boolValue();
}

// Converts degrees to radians and flips the sign, so a setting of 90 passes about -1.5708 to
// forAngle. VxPGameFieldCamera::update does the same conversion on its own, so a change of sign or
// unit has to be made in both places.
engine::Vec2 VxPGameplaySettings::gameplayDirection() const
{
    return engine::Vec2::forAngle(-(m_gameplayAngleDirection * 0.017453292f));
}
