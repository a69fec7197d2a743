/*
 * Checks how the shared settings model reads and writes its dictionary form. Plain gameplay values
 * are read from it but not written, platform values go both ways as a nested table, and attributes
 * make a full round trip. The tests work on the instance from Settings::shared(), so successive
 * reads act on the same object and a key that is absent keeps its earlier value. Results are
 * compared as text, which lets points, numbers and flags share one table.
 */
#include "core/VxDictionaryForm.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::__Dictionary;

namespace {

using Settings = VxModelGeneralSettings;

class VxModelGeneralSettingsDictionaryTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // {key: {"value": text}} for each entry.
    static __Dictionary* plainValues(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        // Builds the nested shape the settings expect. For example, the entry {"Friction", "7"}
        // becomes a dictionary under "Friction" whose "value" is "7".
        __Dictionary* dictionary = __Dictionary::create();
        for (const auto& entry : entries) {
            __Dictionary* value = __Dictionary::create();
            putDictionaryText(value, "value", entry.second);
            dictionary->setObject(value, entry.first);
        }
        return dictionary;
    }

    engine::AutoreleasePool pool;
};

} // namespace

// Runs each row through the refused forms first and the good one last, so that a refused read is
// seen to leave the value alone and not to block a later read.
TEST_F(VxModelGeneralSettingsDictionaryTest, PlainGameplayValuesAreReadUnderTheirKeys)
{
    std::shared_ptr<Settings> settings = Settings::shared();
    struct Row {
        const char* key;
        const char* text;
        // Returns the value as text, so that getters of different types fit in one table.
        std::function<std::string(const Settings&)> read;
        std::string expected;
    };
    // Both the value read and the expected one pass through the same helper, so their formats
    // agree: {1.5,-2} becomes "1.500000,-2.000000" on both sides.
    auto point = [](const engine::Vec2& v) { return std::to_string(v.x) + "," + std::to_string(v.y); };
    auto number = [](float v) { return std::to_string(v); };
    auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
    // The expected values differ from the defaults asserted in the general settings test, so a key
    // that is not read shows up as a failure. Give a new row a value off its default too. The
    // lambdas hold the helpers above by reference, so those must stay in scope as long as the
    // rows.
    const Row rows[] = {
        {"Gravity", "{1.5,-2}", [&](const Settings& s) { return point(s.gravity()); }, point({1.5f, -2.0f})},
        {"Move Speed", "{3,4}", [&](const Settings& s) { return point(s.moveSpeed()); }, point({3, 4})},
        {"Bounce Force", "{5,6}", [&](const Settings& s) { return point(s.bounceForce()); }, point({5, 6})},
        {"Jump", "{7,8}", [&](const Settings& s) { return point(s.jump()); }, point({7, 8})},
        {"Character Friction", "{0.5,0.25}", [&](const Settings& s) { return point(s.characterFriction()); },
         point({0.5f, 0.25f})},
        {"Jump Timeout", "1", [&](const Settings& s) { return number(s.jumpTimeout()); }, number(1)},
        {"Jump Counter", "2", [&](const Settings& s) { return number(s.jumpCounter()); }, number(2)},
        {"Jump Ground Threshold", "3", [&](const Settings& s) { return number(s.jumpGroundThreshold()); }, number(3)},
        {"Left Lean Force", "4", [&](const Settings& s) { return number(s.leftLeanForce()); }, number(4)},
        {"Right Lean Force", "5", [&](const Settings& s) { return number(s.rightLeanForce()); }, number(5)},
        {"Simulation Time Scale", "6", [&](const Settings& s) { return number(s.simulationTimeScale()); }, number(6)},
        {"Friction", "7", [&](const Settings& s) { return number(s.friction()); }, number(7)},
        {"Velocity Scale", "8", [&](const Settings& s) { return number(s.velocityScale()); }, number(8)},
        {"Rotation Scale", "9", [&](const Settings& s) { return number(s.rotationScale()); }, number(9)},
        {"Restitution", "10", [&](const Settings& s) { return number(s.restitution()); }, number(10)},
        {"Platform Friction", "11", [&](const Settings& s) { return number(s.platformFriction()); }, number(11)},
        {"Score Multiplier", "12", [&](const Settings& s) { return number(s.scoreMultiplier()); }, number(12)},
        {"Back Deletion Threshold", "13", [&](const Settings& s) { return number(s.backDeletionThreshold()); },
         number(13)},
        {"Sides Deletion Threshold", "14", [&](const Settings& s) { return number(s.sidesDeletionThreshold()); },
         number(14)},
        {"Game Speed Min", "15", [&](const Settings& s) { return number(s.gameSpeedMin()); }, number(15)},
        {"Game Speed Max", "16", [&](const Settings& s) { return number(s.gameSpeedMax()); }, number(16)},
        {"Game Speed Increase", "17", [&](const Settings& s) { return number(s.gameSpeedIncrease()); }, number(17)},
        {"Game Speed Current", "18", [&](const Settings& s) { return number(s.gameSpeedCurrent()); }, number(18)},
        {"Jump From Ground", "1", [&](const Settings& s) { return flag(s.jumpFromGround()); }, "true"},
        {"Fixed Rotation", "true", [&](const Settings& s) { return flag(s.fixedRotation()); }, "true"},
        {"Fixed Position", "1", [&](const Settings& s) { return flag(s.fixedPosition()); }, "true"},
        {"Forced Movement", "0", [&](const Settings& s) { return flag(s.forcedMovement()); }, "false"},
        {"Auto Image Direction", "1", [&](const Settings& s) { return flag(s.autoImageDirection()); }, "true"},
    };
    // Guards against a row lost by accident; change the number together with the table.
    ASSERT_EQ(std::size(rows), 28u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Taken anew for each row, because the settings object is shared and keeps what earlier
        // rows have set.
        const std::string before = row.read(*settings);
        // Empty, malformed or wrongly shaped entries leave the value.
        settings->initWithDictionary(plainValues({{row.key, ""}}));
        EXPECT_EQ(row.read(*settings), before);
        // Any text is a flag; other kinds refuse what holds no number.
        if (row.expected != "true" && row.expected != "false") {
            settings->initWithDictionary(plainValues({{row.key, "junk"}}));
            EXPECT_EQ(row.read(*settings), before);
        }
        __Dictionary* flat = __Dictionary::create();
        putDictionaryText(flat, row.key, row.text); // a text, not {"value": text}
        settings->initWithDictionary(flat);
        EXPECT_EQ(row.read(*settings), before);

        settings->initWithDictionary(plainValues({{row.key, row.text}}));
        EXPECT_EQ(row.read(*settings), row.expected);
    }
    // The dictionary form does not write them.
    __Dictionary* written = settings->toDictionary();
    for (const Row& row : rows) {
        EXPECT_EQ(written->objectForKey(row.key), nullptr) << row.key;
    }
}

// Covers the platform table: what is kept on reading, how a lookup tells an unknown platform from
// an unknown key, and when a later read replaces the table.
TEST_F(VxModelGeneralSettingsDictionaryTest, PlatformValuesRoundTripAndAreReplacedWhole)
{
    std::shared_ptr<Settings> settings = Settings::shared();
    __Dictionary* platforms = __Dictionary::create();
    __Dictionary* ios = __Dictionary::create();
    putDictionaryText(ios, "adNetworkOrder", "a,b");
    platforms->setObject(ios, "iOS");
    // An empty platform still counts as known. Looking up a key in it gives an empty text, while a
    // platform that is not in the table gives nullopt.
    platforms->setObject(__Dictionary::create(), "Android");
    putDictionaryText(platforms, "Broken", "not a dictionary");
    __Dictionary* source = __Dictionary::create();
    source->setObject(platforms, "platformSpecificValues");
    putDictionaryText(source, "id", "5");
    settings->initWithDictionary(source);

    EXPECT_EQ(settings->platformValue("iOS", "adNetworkOrder"), std::optional<std::string>("a,b"));
    EXPECT_EQ(settings->platformValue("Android", "adNetworkOrder"), std::optional<std::string>(""));
    EXPECT_EQ(settings->platformValue("Broken", "adNetworkOrder"), std::nullopt);
    EXPECT_EQ(settings->id(), 5u);

    __Dictionary* written = settings->toDictionary();
    EXPECT_EQ(dictionaryText(written, "className")->getString(), "VxModelGeneralSettings");
    __Dictionary* writtenPlatforms = dictionaryForKey(written, "platformSpecificValues");
    ASSERT_NE(writtenPlatforms, nullptr);
    // iOS and the empty Android are written; "Broken" was dropped on reading because its entry was
    // a text.
    EXPECT_EQ(writtenPlatforms->count(), 2u);
    EXPECT_EQ(dictionaryText(dictionaryForKey(writtenPlatforms, "iOS"), "adNetworkOrder")->getString(), "a,b");

    // Without the key the table stays; with an empty dictionary it empties.
    settings->initWithDictionary(__Dictionary::create());
    EXPECT_TRUE(settings->platformValue("iOS", "adNetworkOrder").has_value());
    __Dictionary* empty = __Dictionary::create();
    empty->setObject(__Dictionary::create(), "platformSpecificValues");
    // In the dictionary form an empty table clears the stored one. The packed form behaves
    // differently: there an empty table leaves the old values, as the general settings test
    // checks.
    settings->initWithDictionary(empty);
    EXPECT_FALSE(settings->platformValue("iOS", "adNetworkOrder").has_value());
}

// Reading "Last ID" has an effect beyond the settings: it also moves the counter of the model
// store, from which later ids follow.
TEST_F(VxModelGeneralSettingsDictionaryTest, LastIdSetsTheStoresCounter)
{
    std::shared_ptr<Settings> settings = Settings::shared();
    __Dictionary* source = __Dictionary::create();
    __Dictionary* lastId = __Dictionary::create();
    putDictionaryText(lastId, "value", "500");
    source->setObject(lastId, "Last ID");
    settings->initWithDictionary(source);
    EXPECT_EQ(settings->lastId(), 500u);
    // Checks the store itself, since the settings could hold 500 without having passed it on.
    EXPECT_EQ(VxModelController::getInstance()->lastId, 500u);
}

namespace {

// The texts of a dictionary, nested ones flattened as "key/key=text".
void flatten(const engine::Ref* object, const std::string& path, std::vector<std::string>& lines)
{
    // Descends through dictionaries and arrays and adds a line only at a text, so empty containers
    // and null objects leave no trace. Paths start with a slash because the outermost path is
    // empty: a "value" of 77 under "Last ID" gives "/Last ID/value=77". Array entries use their
    // index as the key.
    if (auto* text = dynamic_cast<const engine::__String*>(object)) {
        lines.push_back(path + "=" + text->getString());
    } else if (auto* dictionary = dynamic_cast<const __Dictionary*>(object)) {
        for (const auto& entry : dictionary->entries()) {
            flatten(entry.second, path + "/" + entry.first, lines);
        }
    } else if (auto* array = dynamic_cast<const engine::__Array*>(object)) {
        for (std::size_t i = 0; i < array->count(); ++i) {
            flatten(array->getObjectAtIndex(i), path + "/" + std::to_string(i), lines);
        }
    }
}

} // namespace

// Writes changed settings, reads them into a new instance and writes that again. The two flattened
// lists must agree in content and in order.
TEST_F(VxModelGeneralSettingsDictionaryTest, EveryAttributeKindRoundTrips)
{
    std::shared_ptr<Settings> settings = Settings::shared();
    // One value off its default for each kind the settings hold.
    __Dictionary* changes = __Dictionary::create();
    // Collects one record per attribute; a second call with the same name would replace the first,
    // so pass an attribute's fields together.
    auto change = [&](const char* attribute, std::initializer_list<std::pair<const char*, const char*>> texts) {
        __Dictionary* record = __Dictionary::create();
        for (const auto& text : texts) {
            putDictionaryText(record, text.first, text.second);
        }
        changes->setObject(record, attribute);
    };
    change("ZK Version", {{"value", "2.1"}});
    change("Last ID", {{"value", "77"}});
    change("Orientation", {{"value", "1"}});
    change("Edge 2", {{"value", "2"}});
    // Sets the extra fields along with the value, so the round trip covers more than "value" for
    // this attribute.
    change("Game Angle Direction", {{"value", "12.5"}, {"variableValue", "0.5"}, {"isEmpty", "1"}});
    change("Use Encryption", {{"value", "1"}});
    change("Object Frame", {{"value", "{{1,2},{3,4}}"}});
    change("Design Size", {{"value", "{1136,640}"}});
    change("Move Up Key", {{"value", "-5"}});
    settings->initWithDictionary(changes);
    std::vector<std::string> written;
    flatten(settings->toDictionary(), "", written);

    // Without this, shared() would return the instance just written and the comparison would prove
    // nothing. The local pointer keeps the old settings alive, so they can still be written below.
    Settings::resetShared();
    std::shared_ptr<Settings> fresh = Settings::shared();
    fresh->initWithDictionary(settings->toDictionary());
    std::vector<std::string> reread;
    flatten(fresh->toDictionary(), "", reread);
    // Equality alone would also hold if both sides lost the same value, so the checks that follow
    // pin some of the values themselves.
    EXPECT_EQ(reread, written);
    EXPECT_EQ(fresh->orientation(), Settings::kOrientationLandscape);
    EXPECT_EQ(fresh->designSize(), engine::Size(1136.0f, 640.0f));
    // Rectangles are written with two decimals, so the "{{1,2},{3,4}}" read above comes back in a
    // different spelling with the same numbers.
    EXPECT_NE(std::find(written.begin(), written.end(), "/Object Frame/value={{1.00,2.00},{3.00,4.00}}"),
              written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), "/Move Up Key/value=-5"), written.end());
}
