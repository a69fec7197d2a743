#include "player/world2d/VxPGameplaySettings.h"

#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxBaseAttributePoint.h"
#include "models/VxGameplayOverrides.h"
#include "models/VxModelScreenScene.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentForcedMovement.h"

#include <charconv>

namespace {

VxPGameplaySettings* g_instance = nullptr;

// The saved texts are written and read without the process locale: a comma
// decimal separator would corrupt every value.
std::string floatText(float value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string vectorText(const engine::Vec2& value)
{
    char buffer[140];
    char* end = buffer;
    *end++ = '{';
    end = std::to_chars(end, buffer + 68, value.x, std::chars_format::fixed, 3).ptr;
    *end++ = ',';
    end = std::to_chars(end, buffer + 138, value.y, std::chars_format::fixed, 3).ptr;
    *end++ = '}';
    return std::string(buffer, end);
}

std::string flagText(bool value)
{
    return value ? "1" : "0";
}

// A number at the start of the text after blanks; 0 when there is none.
float floatFromText(const char* begin, const char* end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    float value = 0.0f;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0.0f;
    return value;
}

float floatFromText(const std::string& text)
{
    return floatFromText(text.data(), text.data() + text.size());
}

// "{x,y}"; (0, 0) when the text is not of that form.
engine::Vec2 vectorFromText(const std::string& text)
{
    std::size_t open = text.find('{');
    std::size_t comma = text.find(',', open == std::string::npos ? 0 : open);
    std::size_t close = text.find('}', comma == std::string::npos ? 0 : comma);
    if (open == std::string::npos || comma == std::string::npos || close == std::string::npos)
        return engine::Vec2(0.0f, 0.0f);
    const char* data = text.data();
    return engine::Vec2(floatFromText(data + open + 1, data + comma), floatFromText(data + comma + 1, data + close));
}

bool flagFromText(const std::string& text)
{
    return !text.empty() && text != "0" && text != "false";
}

const std::string* savedText(const std::map<std::string, std::string>& saved, const char* key)
{
    auto found = saved.find(key);
    return found == saved.end() ? nullptr : &found->second;
}

void readFloat(const VxModel& model, const char* name, float& target)
{
    if (auto* attribute = dynamic_cast<const VxAttributeFloat*>(model.attribute(name)))
        target = attribute->value();
}

void readVector(const VxModel& model, const char* name, engine::Vec2& target)
{
    if (auto* attribute = dynamic_cast<const VxBaseAttributePoint*>(model.attribute(name)))
        target = attribute->value();
}

} // namespace

VxPGameplaySettings* VxPGameplaySettings::getInstance()
{
    if (!g_instance)
        g_instance = new VxPGameplaySettings();
    return g_instance;
}

VxPGameplaySettings::VxPGameplaySettings()
{
    resetFromGeneralSettings();
}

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
    m_pushDepth = 0;
    m_savedValues.clear();
}

void VxPGameplaySettings::applyWorldModel(const VxModelScreenScene& world)
{
    readVector(world, "Gravity", m_gravity);
    readFloat(world, "Time Warp", m_simulationTimeScale);
    if (auto forced = world.firstChildOfClass<VxModelComponentForcedMovement>()) {
        m_gameSpeedMin = forced->forceMin();
        m_gameSpeedMax = forced->forceMax();
        m_gameSpeedIncrease = forced->forceIncrease();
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
    if (auto threshold = world.firstChildOfClass<VxModelComponentDeletionThreshold>()) {
        m_sidesDeletionThreshold = threshold->sidesDeletionThreshold();
        m_backDeletionThreshold = threshold->backDeletionThreshold();
    } else {
        readFloat(world, "Sides Deletion Threshold", m_sidesDeletionThreshold);
        readFloat(world, "Back Deletion Threshold", m_backDeletionThreshold);
    }
}

void VxPGameplaySettings::applyCharacterSettings(const std::shared_ptr<VxModel>& component)
{
    auto settings = modelKindCast<VxModelComponentCharacterGameplaySettings>(component);
    if (!settings)
        return;
    m_moveSpeed = settings->maxSpeed();
    m_bounceForce = settings->bounceForce();
    m_upForce = settings->jumpForce();
    m_upForceDuration = settings->jumpTimeout();
    m_upForceCounter = settings->jumpCounter();
    m_groundThreshold = settings->groundThreshold();
    m_upForceFromGround = settings->jumpFromGround();
    m_rightLeanForce = settings->rightLeanForce();
    m_leftLeanForce = settings->leftLeanForce();
    m_platformFriction = settings->platformFriction();
    m_rotationScale = settings->rotationDrag();
    m_characterFriction = settings->airDrag();
    m_fixedPosition = settings->directMovement();
    m_forcedMovement = settings->forcedMovement();
    m_fixedRotation = settings->fixedRotation();
    m_autoImageDirection = settings->imageDirection();
}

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

void VxPGameplaySettings::push()
{
    ++m_pushDepth;
    if (m_pushDepth > 1)
        return;
    std::map<std::string, std::string>& s = m_savedValues;
    s["moveSpeed"] = vectorText(m_moveSpeed);
    s["gravity"] = vectorText(m_gravity);
    s["upForce"] = vectorText(m_upForce);
    s["upForceCounter"] = floatText(m_upForceCounter);
    s["upForceDuration"] = floatText(m_upForceDuration);
    s["upForceFromGround"] = flagText(m_upForceFromGround);
    s["rightLeanForce"] = floatText(m_rightLeanForce);
    s["leftLeanForce"] = floatText(m_leftLeanForce);
    s["gameSpeedMin"] = floatText(m_gameSpeedMin);
    s["gameSpeedMax"] = floatText(m_gameSpeedMax);
    s["gameSpeedIncrease"] = floatText(m_gameSpeedIncrease);
    s["friction"] = floatText(m_friction);
    s["simulationTimeScale"] = floatText(m_simulationTimeScale);
    s["velocityScale"] = floatText(m_velocityScale);
    s["rotationScale"] = floatText(m_rotationScale);
    s["bounceForce"] = vectorText(m_bounceForce);
    s["restitution"] = floatText(m_restitution);
    s["scoreMultiplier"] = floatText(m_scoreMultiplier);
    s["characterFriction"] = vectorText(m_characterFriction);
    s["platformFriction"] = floatText(m_platformFriction);
    s["gameplayAngleDirection"] = floatText(m_gameplayAngleDirection);
    s["fixedRotation"] = flagText(m_fixedRotation);
}

void VxPGameplaySettings::pop()
{
    if (m_pushDepth == 0)
        return;
    --m_pushDepth;
    if (m_pushDepth > 0)
        return;
    const std::map<std::string, std::string>& s = m_savedValues;
    // A key never saved reads as an empty text, as the dictionary answers.
    auto text = [&s](const char* key) {
        const std::string* found = savedText(s, key);
        return found ? *found : std::string();
    };
    m_moveSpeed = vectorFromText(text("moveSpeed"));
    m_gravity = vectorFromText(text("gravity"));
    m_upForce = vectorFromText(text("upForce"));
    m_upForceCounter = floatFromText(text("upForceCounter"));
    m_upForceDuration = floatFromText(text("upForceDuration"));
    m_upForceFromGround = flagFromText(text("upForceFromGround"));
    m_rightLeanForce = floatFromText(text("rightLeanForce"));
    m_leftLeanForce = floatFromText(text("leftLeanForce"));
    m_gameSpeedMin = floatFromText(text("gameSpeedMin"));
    m_gameSpeedMax = floatFromText(text("gameSpeedMax"));
    m_gameSpeedIncrease = floatFromText(text("gameSpeedIncrease"));
    m_friction = floatFromText(text("friction"));
    m_simulationTimeScale = floatFromText(text("simulationTimeScale"));
    m_velocityScale = floatFromText(text("velocityScale"));
    m_rotationScale = floatFromText(text("rotationScale"));
    m_bounceForce = vectorFromText(text("bounceForce"));
    m_restitution = floatFromText(text("restitution"));
    m_scoreMultiplier = floatFromText(text("scoreMultiplier"));
    m_characterFriction = vectorFromText(text("characterFriction"));
    m_platformFriction = floatFromText(text("platformFriction"));
    m_gameplayAngleDirection = floatFromText(text("gameplayAngleDirection"));
    m_fixedRotation = flagFromText(text("fixedRotation"));
}

engine::Vec2 VxPGameplaySettings::gameplayDirection() const
{
    return engine::Vec2::forAngle(-(m_gameplayAngleDirection * 0.017453292f));
}
