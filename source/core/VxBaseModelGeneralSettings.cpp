/*
 * Holds a game's general settings in three groups: named attributes made in the constructor, a
 * table of texts by platform and name, and plain number and flag fields. They travel in two forms.
 * The packed form uses collectKeys(), packAttributes() and unpackAttributes(); the dictionary form
 * uses initWithDictionary() and toDictionary(). In both, VxModel handles its share first and the
 * code here adds the platform table. Both readers finish by handing the last id to the
 * VxModelController singleton, so reading settings changes state outside this model.
 */
#include "core/VxBaseModelGeneralSettings.h"

#include "core/VxDetachedBuild.h"
#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeUInt.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

namespace {

// Portrait, width before height. Used for a new model and again when a packed record gives a size
// of 0 by 0.
const engine::Size kDefaultDesignSize(640.0f, 1136.0f);

// The name of a key id, or nothing (with a log line) when the key table
// lacks it.
std::optional<std::string> platformKeyName(std::int32_t id)
{
    // An unknown id becomes an empty result instead of an exception, so it costs only the value or
    // platform it names and not the whole record. Other exceptions pass through.
    try {
        return keyNameForId(id);
    } catch (const std::out_of_range&) {
        log("[VxModelGeneralSettings] platformSpecificValues - unknown key id: %d", id);
        return std::nullopt;
    }
}

void setDesignSize(VxAttributeSize& attribute, const engine::Size& size)
{
    // The size is written through the reference that value() returns, so the change has to be
    // announced here. An equal size is neither written nor announced.
    if (attribute.value().width != size.width || attribute.value().height != size.height) {
        attribute.value() = size;
        attribute.notifyChanged(kValueChanged);
    }
}

} // namespace

VxBaseModelGeneralSettings::VxAttributeOrientation::VxAttributeOrientation(const std::string& name, VxModel* model)
    : VxBaseAttributeEnum<Orientation>(name, model)
{
}

VxBaseModelGeneralSettings::VxAttributeOrientation::VxAttributeOrientation(const std::string& name, VxModel* model,
                                                                           const VxAttributeOrientation& source)
    : VxBaseAttributeEnum<Orientation>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxBaseModelGeneralSettings::VxAttributeOrientation, "VxAttributeOrientation")

VxBaseModelGeneralSettings::VxAttributeScreenAdjustment::VxAttributeScreenAdjustment(const std::string& name,
                                                                                     VxModel* model)
    : VxBaseAttributeEnum<ScreenAdjustment>(name, model)
{
}

VxBaseModelGeneralSettings::VxAttributeScreenAdjustment::VxAttributeScreenAdjustment(
    const std::string& name, VxModel* model, const VxAttributeScreenAdjustment& source)
    : VxBaseAttributeEnum<ScreenAdjustment>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxBaseModelGeneralSettings::VxAttributeScreenAdjustment, "VxAttributeScreenAdjustment")

namespace {

// While this is null, new settings models get no icon attribute.
VxAttributeMaker s_iconMaker = nullptr;

} // namespace

void VxBaseModelGeneralSettings::setIconMaker(VxAttributeMaker make)
{
    // Must be set before the settings are constructed: a model that already exists keeps the icon
    // attribute, or the null, it was built with.
    s_iconMaker = make;
}

VxBaseModelGeneralSettings::VxBaseModelGeneralSettings() : VxModel(std::string())
{
    // The attributes in the order of the model's attribute list.
    m_zkVersion = new VxAttributeString("ZK Version", this);
    m_lastId = new VxAttributeUInt("Last ID", this);
    m_orientation = new VxAttributeOrientation("Orientation", this);
    m_edge0 = new VxAttributeFrameEdgeState("Edge 0", this);
    m_edge1 = new VxAttributeFrameEdgeState("Edge 1", this);
    m_edge2 = new VxAttributeFrameEdgeState("Edge 2", this);
    m_edge3 = new VxAttributeFrameEdgeState("Edge 3", this);
    m_screenAdjustment = new VxAttributeScreenAdjustment("Screen Adjustment", this);
    m_gameAngleDirection = new VxAttributeFloat("Game Angle Direction", this);
    m_useEncryption = new VxAttributeBool("Use Encryption", this);
    m_scenesRandomized = new VxAttributeBool("Scenes Randomized", this);
    m_objectFrame = new VxAttributeRect("Object Frame", this);
    m_designSize = new VxAttributeSize("Design Size", this);
    m_scoreType = new VxAttributeString("Score Type", this);
    m_shareScreen = new VxAttributeString("Share Screen", this);
    m_versionNumber = new VxAttributeString("Version Number", this);
    m_shareScreen->setValue("Game Field Screen", true);
    m_applicationName = new VxAttributeString("Application Name", this);
    m_comments = new VxAttributeString("Comments", this);
    m_resetText = new VxAttributeString("Reset text", this);
    m_notEnoughCurrencyText = new VxAttributeString("Not Enough Currency Text", this);
    m_buildDate = new VxAttributeString("Build Date", this);
    m_userId = new VxAttributeString("User ID", this);
    // Can be null, so code using m_icon must allow for that; the attribute made after "User ID" is
    // then "Move Up Key".
    m_icon = s_iconMaker != nullptr ? s_iconMaker("Icon", this) : nullptr;
    m_moveUpKey = new VxAttributeKey("Move Up Key", this);
    m_moveDownKey = new VxAttributeKey("Move Down Key", this);
    m_moveLeftKey = new VxAttributeKey("Move Left Key", this);
    m_moveRightKey = new VxAttributeKey("Move Right Key", this);
    m_motorCwKey = new VxAttributeKey("Motor CW Key", this);
    m_motorCcwKey = new VxAttributeKey("Motor CCW Key", this);
    m_rotateLeftKey = new VxAttributeKey("Rotate Left Key", this);
    m_rotateRightKey = new VxAttributeKey("Rotate Right Key", this);
    m_shootKey = new VxAttributeKey("Shoot Key", this);
    m_jumpKey = new VxAttributeKey("Jump Key", this);
    m_networkOrder = new VxAttributeString("Network Order", this);

    m_versionNumber->setValue("1.0", true);
    m_applicationName->setValue("Untitled", true);
    m_comments->setValue("add comments here", true);
    m_resetText->setValue("PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
                          "Are you sure you want to do that?",
                          true);
    m_notEnoughCurrencyText->setValue("Sorry, you don't have enough currency!", true);
    // Key codes in the data's numbering: the arrow keys, X, Z, comma, full stop, space, J.
    m_moveUpKey->setValue(0x01000013, false);
    m_moveDownKey->setValue(0x01000015, false);
    m_moveLeftKey->setValue(0x01000012, false);
    m_moveRightKey->setValue(0x01000014, false);
    // From here on the codes are the characters' ASCII values, with letters in upper case: 88 is
    // X, 90 is Z, 74 is J.
    m_motorCwKey->setValue(88, false);
    m_motorCcwKey->setValue(90, false);
    m_rotateLeftKey->setValue(44, false);
    m_rotateRightKey->setValue(46, false);
    m_shootKey->setValue(32, false);
    m_jumpKey->setValue(74, false);
    m_useEncryption->setValue(false, false);
    m_scenesRandomized->setValue(true, false);

    setDesignSize(*m_designSize, kDefaultDesignSize);
}

// Names the same keys that packAttributes() writes, and the two must change together: the packed
// form is read back by key id, and unpackPlatformValues() drops an id that the key table cannot
// name. For a table holding platform "A" with the value "x", the names are
// "platformSpecificValues", "x" and "A".
void VxBaseModelGeneralSettings::collectKeys()
{
    VxModel::collectKeys();
    addCollectedKeyName("platformSpecificValues");
    for (const auto& platform : m_platformSpecificValues) {
        for (const auto& value : platform.second) {
            addCollectedKeyName(value.first);
        }
        addCollectedKeyName(platform.first);
    }
}

void VxBaseModelGeneralSettings::packAttributes(VxPackContext& context)
{
    VxModel::packAttributes(context);
    // The nested contexts share the outer context's zone, because their objects end up inside the
    // outer one and must live as long as it does.
    VxPackContext platforms(&context.zone());
    for (const auto& platform : m_platformSpecificValues) {
        VxPackContext values(&context.zone());
        for (const auto& value : platform.second) {
            values.put(value.first, value.second);
        }
        platforms.put(platform.first, values);
    }
    // Written for an empty table too; unpackPlatformValues() takes an empty map as nothing to
    // read.
    context.put("platformSpecificValues", platforms);
}

void VxBaseModelGeneralSettings::unpackAttributes(const VxPackContext& context)
{
    if (VxDetachedBuild::refuse()) {
        return; // it sets the store's id counter: read on the loading thread only
    }
    // Comes before the rest because the last id and the design size used below are attributes that
    // this call reads.
    VxModel::unpackAttributes(context);
    unpackPlatformValues(context);
    // A plain overwrite, not a maximum: a last id of 40 replaces a counter standing at 100.
    VxModelController::getInstance()->lastId = m_lastId->value();
    // Only a size with both sides zero counts as not given: 0 by 0 becomes 640 by 1136, while 0 by
    // 480 is kept.
    if (m_designSize->value().width == 0.0f && m_designSize->value().height == 0.0f) {
        setDesignSize(*m_designSize, kDefaultDesignSize);
    }
}

// Replaces the platform table with the one in the record, without merging the two. A record that
// lacks the key, or holds an empty map under it, leaves the present table alone.
void VxBaseModelGeneralSettings::unpackPlatformValues(const VxPackContext& context)
{
    const msgpack::object* entry = context.find("platformSpecificValues");
    if (!entry) {
        return;
    }
    const VxPackContext platforms = VxPackContext::fromObject(*entry);
    if (platforms.isEmpty()) {
        return;
    }
    // Read whole before anything changes: a type error leaves the table as it was.
    PlatformValues read;
    for (const auto& platform : platforms.entries()) {
        const VxPackContext values = VxPackContext::fromObject(platform.second);
        std::map<std::string, std::string> texts;
        for (const auto& value : values.entries()) {
            // Converted before the key is looked up, so a value that is not a string raises the
            // type error even when its key id is unknown.
            std::string text = value.second.as<std::string>();
            if (std::optional<std::string> name = platformKeyName(value.first)) {
                texts[*name] = std::move(text);
            }
        }
        // An unknown platform id loses all of its texts. A known platform whose value ids are all
        // unknown still gets a row, an empty one.
        if (std::optional<std::string> name = platformKeyName(platform.first)) {
            read[*name] = std::move(texts);
        }
    }
    m_platformSpecificValues = std::move(read);
}

// Tells an unknown platform from an unknown name. With a table of platform "A" holding "x" = "1",
// asking for "A" and "x" gives "1", "A" and "y" gives an empty text, and "B" and "x" gives
// nothing. A caller therefore cannot tell a missing name from one stored with an empty text.
std::optional<std::string> VxBaseModelGeneralSettings::platformValue(const std::string& platform,
                                                                     const std::string& name) const
{
    auto values = m_platformSpecificValues.find(platform);
    if (values == m_platformSpecificValues.end()) {
        return std::nullopt;
    }
    auto value = values->second.find(name);
    return value == values->second.end() ? std::string() : value->second;
}

// This getter and those after it read straight from the attributes. The ones returning a reference
// give the attribute's own value, so it follows later changes and must not be used after the
// attribute is gone.
const std::string& VxBaseModelGeneralSettings::zkVersion() const
{
    return m_zkVersion->value();
}
std::uint32_t VxBaseModelGeneralSettings::lastId() const
{
    return m_lastId->value();
}
VxBaseModelGeneralSettings::Orientation VxBaseModelGeneralSettings::orientation() const
{
    return m_orientation->value();
}
VxBaseModelGeneralSettings::ScreenAdjustment VxBaseModelGeneralSettings::screenAdjustment() const
{
    return m_screenAdjustment->value();
}
float VxBaseModelGeneralSettings::gameAngleDirection() const
{
    return m_gameAngleDirection->value();
}
bool VxBaseModelGeneralSettings::scenesRandomized() const
{
    return m_scenesRandomized->value();
}
const engine::Size& VxBaseModelGeneralSettings::designSize() const
{
    return m_designSize->value();
}
const std::string& VxBaseModelGeneralSettings::scoreType() const
{
    return m_scoreType->value();
}
const std::string& VxBaseModelGeneralSettings::shareScreen() const
{
    return m_shareScreen->value();
}
const std::string& VxBaseModelGeneralSettings::applicationName() const
{
    return m_applicationName->value();
}
const std::string& VxBaseModelGeneralSettings::resetText() const
{
    return m_resetText->value();
}
const std::string& VxBaseModelGeneralSettings::notEnoughCurrencyText() const
{
    return m_notEnoughCurrencyText->value();
}
const std::string& VxBaseModelGeneralSettings::userId() const
{
    return m_userId->value();
}

// ---------------------------------------------------------------------------
// Dictionary form

namespace {

// The non-empty "value" text of the dictionary under the key.
bool plainValueText(const engine::__Dictionary* dictionary, const char* key, std::string& text)
{
    // Each plain setting is a dictionary of its own with the text under "value", not a text
    // directly under the setting's name.
    return dictionaryNonEmptyText(dictionaryForKey(dictionary, key), "value", text);
}

// The field's type picks the overload: a point, a float or a flag. In all three a missing or empty
// text leaves the field as it was, so the values set beforehand act as defaults.
void readPlainValue(const engine::__Dictionary* dictionary, const char* key, engine::Vec2& field)
{
    std::string text;
    if (plainValueText(dictionary, key, text)) {
        engine::pointFromText(text, field);
    }
}

void readPlainValue(const engine::__Dictionary* dictionary, const char* key, float& field)
{
    std::string text;
    if (plainValueText(dictionary, key, text)) {
        engine::floatFromText(text, field);
    }
}

void readPlainValue(const engine::__Dictionary* dictionary, const char* key, bool& field)
{
    std::string text;
    if (plainValueText(dictionary, key, text)) {
        // Reached only with a non-empty text: a missing entry does not turn the flag false.
        field = engine::__String(text).boolValue();
    }
}

} // namespace

// Reads the dictionary form over the present values. A null dictionary changes nothing, the
// controller's last id included.
void VxBaseModelGeneralSettings::initWithDictionary(const engine::__Dictionary* dictionary)
{
    if (dictionary == nullptr) {
        return;
    }
    VxModel::initWithDictionary(dictionary);
    // Unlike in the packed form, an empty dictionary under this key does replace the table,
    // leaving it empty; only a missing key keeps the old one.
    if (engine::__Dictionary* platforms = dictionaryForKey(dictionary, "platformSpecificValues")) {
        PlatformValues table;
        for (const auto& platform : platforms->entries()) {
            // A platform entry that is not a dictionary is skipped and gets no row.
            auto* values = dynamic_cast<const engine::__Dictionary*>(platform.second);
            if (values == nullptr) {
                continue;
            }
            // The row is made before its values are looked at, so a platform without a single text
            // still counts as known to platformValue().
            std::map<std::string, std::string>& row = table[platform.first];
            for (const auto& value : values->entries()) {
                // Values of another type than text are left out; the rest of the row is still
                // read.
                if (auto* text = dynamic_cast<const engine::__String*>(value.second)) {
                    row[value.first] = text->getString();
                }
            }
        }
        m_platformSpecificValues = std::move(table);
    }
    // These fields are plain members and not attributes, so VxModel does not read them, and
    // neither packAttributes() nor toDictionary() writes them. A new field needs its own line
    // here, with the key spelled exactly as in the data.
    readPlainValue(dictionary, "Gravity", m_gravity);
    readPlainValue(dictionary, "Move Speed", m_moveSpeed);
    readPlainValue(dictionary, "Bounce Force", m_bounceForce);
    readPlainValue(dictionary, "Jump", m_jump);
    readPlainValue(dictionary, "Character Friction", m_characterFriction);
    readPlainValue(dictionary, "Jump Timeout", m_jumpTimeout);
    readPlainValue(dictionary, "Jump Counter", m_jumpCounter);
    readPlainValue(dictionary, "Jump Ground Threshold", m_jumpGroundThreshold);
    readPlainValue(dictionary, "Left Lean Force", m_leftLeanForce);
    readPlainValue(dictionary, "Right Lean Force", m_rightLeanForce);
    readPlainValue(dictionary, "Simulation Time Scale", m_simulationTimeScale);
    readPlainValue(dictionary, "Friction", m_friction);
    readPlainValue(dictionary, "Velocity Scale", m_velocityScale);
    readPlainValue(dictionary, "Rotation Scale", m_rotationScale);
    readPlainValue(dictionary, "Restitution", m_restitution);
    readPlainValue(dictionary, "Platform Friction", m_platformFriction);
    readPlainValue(dictionary, "Score Multiplier", m_scoreMultiplier);
    readPlainValue(dictionary, "Back Deletion Threshold", m_backDeletionThreshold);
    readPlainValue(dictionary, "Sides Deletion Threshold", m_sidesDeletionThreshold);
    readPlainValue(dictionary, "Game Speed Min", m_gameSpeedMin);
    readPlainValue(dictionary, "Game Speed Max", m_gameSpeedMax);
    readPlainValue(dictionary, "Game Speed Increase", m_gameSpeedIncrease);
    readPlainValue(dictionary, "Game Speed Current", m_gameSpeedCurrent);
    readPlainValue(dictionary, "Jump From Ground", m_jumpFromGround);
    readPlainValue(dictionary, "Fixed Rotation", m_fixedRotation);
    readPlainValue(dictionary, "Fixed Position", m_fixedPosition);
    readPlainValue(dictionary, "Forced Movement", m_forcedMovement);
    readPlainValue(dictionary, "Auto Image Direction", m_autoImageDirection);
    // Done after VxModel::initWithDictionary(), which reads the attribute this value comes from.
    VxModelController::getInstance()->lastId = m_lastId->value();
}

// Adds the platform table to the dictionary made by VxModel, in the shape initWithDictionary()
// reads: platform name, then value name, then text.
engine::__Dictionary* VxBaseModelGeneralSettings::toDictionary() const
{
    engine::__Dictionary* dictionary = VxModel::toDictionary();
    engine::__Dictionary* platforms = engine::__Dictionary::create();
    for (const auto& platform : m_platformSpecificValues) {
        engine::__Dictionary* values = engine::__Dictionary::create();
        for (const auto& value : platform.second) {
            putDictionaryText(values, value.first, value.second);
        }
        platforms->setObject(values, platform.first);
    }
    // Set for an empty table as well, so that reading the result back empties the reader's table
    // instead of keeping its old rows.
    dictionary->setObject(platforms, "platformSpecificValues");
    return dictionary;
}
