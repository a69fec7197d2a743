/*
 * Checks the shared settings model itself: its defaults, its life as a single instance, and its
 * reading and writing of packed records. Packed records name their entries by key ids, so a test
 * installs a key table with the names it uses before it fills a record. The record then goes
 * through reread and into unpackAttributes on a fresh instance. The store, the key table and the
 * selected character are shared by the whole process, so tests reset what they touch. The last
 * test covers the game over delay, which depends on the selected character and not on the
 * settings.
 */
#include "core/VxModelGeneralSettings.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeUInt.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "player/services/VxPSettingsController.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Settings = VxModelGeneralSettings;

// Clears both the model store and the key table around a test, so that neither ids nor key names
// carry over to the next one.
class VxModelGeneralSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        installKeyTable({});
    }
    void TearDown() override
    {
        VxModelController::getInstance()->clearAllModels();
        installKeyTable({});
    }

    // Reads one settings record made of the named entries, the way the
    // loader reads it (the settings model replaced by a fresh one).
    // The listener, when given, hears the reading.
    std::shared_ptr<Settings> readRecord(const std::function<void(VxPackContext&)>& fill,
                                         VxModelConsumer* listener = nullptr)
    {
        // The record keeps its data in this zone, so the zone has to outlive it. Contexts nested
        // by a fill function take the same zone through record.zone().
        msgpack::zone zone;
        VxPackContext record(&zone);
        fill(record);
        // The handle owns the memory behind the object it returns, so it must stay alive until
        // unpackAttributes is done.
        msgpack::object_handle bytes = reread(record.toObject());
        // Starts from defaults, so whatever differs afterwards came from this record and not from
        // an earlier one.
        Settings::resetShared();
        std::shared_ptr<Settings> settings = Settings::shared();
        if (listener) {
            // Added after the instance is made and before the read, so the listener hears nothing
            // of the construction.
            settings->addListener(listener);
        }
        settings->unpackAttributes(VxPackContext::fromObject(bytes.get()));
        if (listener) {
            // The listener is a local of the calling test, while the shared settings can live on
            // after it, so it must not stay registered.
            settings->removeListener(listener);
        }
        return settings;
    }
};

} // namespace

// Compares a text description of the whole attribute list, so a change of order, type, default or
// range fails here. Kinds that are described by type name alone, such as the edges, the
// orientation and the icon, have their values checked one by one below.
TEST_F(VxModelGeneralSettingsTest, AttributesHoldTheirDefaultsInOrder)
{
    const std::string key = "VxAttributeKey = ";
    const std::string anyInt = " in [-2147483648, 2147483647]";
    const std::vector<std::string> expected = {
        "Name: VxAttributeString = \"\"",
        "ZK Version: VxAttributeString = \"\"",
        "Last ID: VxAttributeUInt = 0 in [0, 4294967295]",
        "Orientation: VxAttributeOrientation",
        "Edge 0: VxAttributeFrameEdgeState",
        "Edge 1: VxAttributeFrameEdgeState",
        "Edge 2: VxAttributeFrameEdgeState",
        "Edge 3: VxAttributeFrameEdgeState",
        "Screen Adjustment: VxAttributeScreenAdjustment",
        "Game Angle Direction: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
        "Use Encryption: VxAttributeBool = false",
        "Scenes Randomized: VxAttributeBool = true",
        "Object Frame: VxAttributeRect = (0, 0, 0, 0)",
        "Design Size: VxAttributeSize = 640 x 1136",
        "Score Type: VxAttributeString = \"\"",
        "Share Screen: VxAttributeString = \"Game Field Screen\"",
        "Version Number: VxAttributeString = \"1.0\"",
        "Application Name: VxAttributeString = \"Untitled\"",
        "Comments: VxAttributeString = \"add comments here\"",
        "Reset text: VxAttributeString = \"PLEASE NOTE:  You are about to reset all your game progress and start "
        "completely over.  Are you sure you want to do that?\"",
        "Not Enough Currency Text: VxAttributeString = \"Sorry, you don't have enough currency!\"",
        "Build Date: VxAttributeString = \"\"",
        "User ID: VxAttributeString = \"\"",
        "Icon: VxAttributeSprite",
        "Move Up Key: " + key + "16777235" + anyInt,
        "Move Down Key: " + key + "16777237" + anyInt,
        "Move Left Key: " + key + "16777234" + anyInt,
        "Move Right Key: " + key + "16777236" + anyInt,
        "Motor CW Key: " + key + "88" + anyInt,
        "Motor CCW Key: " + key + "90" + anyInt,
        "Rotate Left Key: " + key + "44" + anyInt,
        "Rotate Right Key: " + key + "46" + anyInt,
        "Shoot Key: " + key + "32" + anyInt,
        "Jump Key: " + key + "74" + anyInt,
        "Network Order: VxAttributeString = \"\"",
    };
    std::shared_ptr<Settings> settings = Settings::shared();
    EXPECT_EQ(describeAttributes(*settings), expected);
    // These rules hold for the whole list: no attribute is overridable, none is bound to a
    // variable, and the model pointer leads back to the settings.
    for (VxBaseAttribute* attribute : settings->attributes()) {
        SCOPED_TRACE(attribute->name());
        EXPECT_FALSE(attribute->overridable());
        EXPECT_EQ(attribute->variable(), 0);
        EXPECT_EQ(attribute->model(), settings.get());
    }
    // The cast is unchecked and relies on the type that the list above gives for this name.
    auto* icon = static_cast<VxAttributeSprite*>(settings->attribute("Icon"));
    EXPECT_FALSE(icon->value());
    EXPECT_TRUE(icon->excludedFromAtlas());
    for (const char* edge : {"Edge 0", "Edge 1", "Edge 2", "Edge 3"}) {
        EXPECT_EQ(static_cast<VxAttributeFrameEdgeState*>(settings->attribute(edge))->value(), kFrameEdgeOpen);
    }
    EXPECT_EQ(settings->orientation(), Settings::kOrientationPortrait);
    EXPECT_EQ(settings->screenAdjustment(), Settings::kScreenAdjustmentNoBorder);
    EXPECT_EQ(settings->name(), "");
    EXPECT_EQ(settings->applicationName(), "Untitled");
    EXPECT_TRUE(settings->platformSpecificValues().empty());
}

// Reads a record that holds only an id and a class name, then checks that the plain values still
// stand at their defaults.
TEST_F(VxModelGeneralSettingsTest, PlainGameplayValuesKeepTheirDefaults)
{
    // Read from a model file, the plain values are not touched.
    installStandardKeys({"Application Name"});
    std::shared_ptr<Settings> settings = readRecord([](VxPackContext& record) {
        record.put("id", 7u);
        record.put("Class Name", "VxModelGeneralSettings");
    });
    struct Point {
        const char* name;
        engine::Vec2 value;
        engine::Vec2 expected;
    };
    const Point points[] = {
        {"Gravity", settings->gravity(), {0, -50}},
        {"Move Speed", settings->moveSpeed(), {0, 0}},
        {"Bounce Force", settings->bounceForce(), {0, 0}},
        {"Jump", settings->jump(), {0, 5}},
        {"Character Friction", settings->characterFriction(), {0.8f, 1}},
    };
    for (const Point& p : points) {
        EXPECT_EQ(p.value.x, p.expected.x) << p.name;
        EXPECT_EQ(p.value.y, p.expected.y) << p.name;
    }
    // The pairs carry no names; a failure prints the index. Index 2, for example, is the jump
    // ground threshold. The comparison is exact, so a default such as 0.01f must be written as the
    // same float literal.
    const std::pair<float, float> floats[] = {
        {settings->jumpTimeout(), 0.25f},
        {settings->jumpCounter(), 0},
        {settings->jumpGroundThreshold(), 0.01f},
        {settings->leftLeanForce(), 0},
        {settings->rightLeanForce(), 0},
        {settings->simulationTimeScale(), 1},
        {settings->friction(), 0},
        {settings->velocityScale(), 1},
        {settings->rotationScale(), 1},
        {settings->restitution(), 0},
        {settings->platformFriction(), 1},
        {settings->scoreMultiplier(), 0},
        {settings->backDeletionThreshold(), 300},
        {settings->sidesDeletionThreshold(), 550},
        {settings->gameSpeedMin(), 3},
        {settings->gameSpeedMax(), 10},
        {settings->gameSpeedIncrease(), 0.1f},
        {settings->gameSpeedCurrent(), 3},
    };
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(floats[i].first, floats[i].second) << i;
    }
    EXPECT_FALSE(settings->jumpFromGround());
    EXPECT_FALSE(settings->fixedRotation());
    EXPECT_FALSE(settings->fixedPosition());
    // The one flag of the five that is on by default.
    EXPECT_TRUE(settings->forcedMovement());
    EXPECT_FALSE(settings->autoImageDirection());
}

// Follows the instance through its life: shared() makes it on demand and registers it, cloning
// hands back the same object, and resetShared() takes it out of the store, after which shared()
// makes a new one.
TEST_F(VxModelGeneralSettingsTest, OneSharedInstanceThatIsNeverCopied)
{
    VxModelController* store = VxModelController::getInstance();
    std::shared_ptr<Settings> first = Settings::shared();
    EXPECT_EQ(Settings::shared(), first);
    EXPECT_EQ(store->getModelsOfClass<Settings>().size(), 1u);
    EXPECT_EQ(store->getModel(first->id()), first);
    EXPECT_EQ(first->sharedFromThis(), first);

    // Deep, registered: still the instance itself, nothing more registered.
    EXPECT_EQ(first->clone(true, true), first);
    EXPECT_EQ(store->allModels().size(), 1u);
    EXPECT_EQ(store->getModel(first->id()), first);

    EXPECT_TRUE(first->isKindOf(Settings::staticTypeHash()));
    EXPECT_TRUE(first->isKindOf(VxModel::staticTypeHash()));
    EXPECT_FALSE(first->isKindOf(VxTestModel::staticTypeHash()));

    // Marks the old instance, so the empty name further down shows that the second one starts from
    // defaults.
    first->setName("Changed");
    Settings::resetShared();
    EXPECT_TRUE(store->allModels().empty());
    // Unlike shared(), current() does not make an instance, so it stays empty after a reset.
    EXPECT_FALSE(Settings::current());
    // A second reset with nothing left to drop must do no harm.
    Settings::resetShared();
    std::shared_ptr<Settings> second = Settings::shared();
    // The old instance is still held by "first", so its address cannot be reused and differing
    // pointers do mean a new object.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->name(), "");
    EXPECT_EQ(Settings::current(), second);
}

// Covers two effects of reading that go beyond storing values: the id counter of the store is
// moved, and a design size of zero by zero is replaced by the default.
TEST_F(VxModelGeneralSettingsTest, ReadingSetsTheIdCounterAndMendsAnEmptyDesignSize)
{
    installStandardKeys({"Last ID", "Design Size", "Application Name"});
    // The mended size is told to the listeners; what is read is not.
    VxRecordingListener listener;
    std::shared_ptr<Settings> settings = readRecord(
        [](VxPackContext& record) {
            record.put("id", 3u);
            VxPackContext lastId(&record.zone());
            lastId.put("value", 500u);
            record.put("Last ID", lastId);
            VxPackContext size(&record.zone());
            // Mixes an integer and a float on purpose, as both number kinds must be accepted for a
            // size.
            size.put("value", std::vector<msgpack::object>{msgpack::object(0), msgpack::object(0.0f)});
            record.put("Design Size", size);
        },
        &listener);
    // "Last ID" was read as well but raises no event; only the replaced size is reported.
    EXPECT_EQ(listener.events, std::vector<std::string>{"attribute Design Size 0"});
    EXPECT_EQ(settings->id(), 3u);
    EXPECT_EQ(settings->lastId(), 500u);
    EXPECT_EQ(settings->designSize().width, 640);
    EXPECT_EQ(settings->designSize().height, 1136);
    // The next model follows the stored number: a last id of 500 gives 501.
    EXPECT_EQ(VxTestModel::create()->id(), 501u);

    listener.events.clear();
    settings = readRecord(
        [](VxPackContext& record) {
            VxPackContext size(&record.zone());
            // Only one side is zero here. The size is kept as read, 1136 by 0, and no event is
            // raised, so the repair applies only when both sides are zero.
            size.put("value", std::vector<msgpack::object>{msgpack::object(1136), msgpack::object(0)});
            record.put("Design Size", size);
        },
        &listener);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(settings->designSize().width, 1136);
    EXPECT_EQ(settings->designSize().height, 0);
}

// Takes the platform table through reading, lookup, packing and replacement, and ends with a key
// table that no longer knows two of the names.
TEST_F(VxModelGeneralSettingsTest, PlatformValuesAreReplacedWholeAndLookedUp)
{
    std::vector<std::string> names = {"platformSpecificValues", "iOS", "Android", "adNetworkOrder",
                                      "analyticsSdkOrder"};
    // Packing the settings writes their attributes too, so their names need key ids as well as the
    // platform names.
    for (VxBaseAttribute* attribute : Settings::shared()->attributes()) {
        names.push_back(attribute->name());
    }
    installStandardKeys(names);
    // Can leave Android out, which later shows that a new table replaces the old one and is not
    // merged into it.
    auto platforms = [](VxPackContext& record, bool withAndroid) {
        VxPackContext table(&record.zone());
        VxPackContext ios(&record.zone());
        ios.put("adNetworkOrder", "admob,unity");
        table.put("iOS", ios);
        if (withAndroid) {
            VxPackContext android(&record.zone());
            android.put("analyticsSdkOrder", "firebase");
            table.put("Android", android);
        }
        record.put("platformSpecificValues", table);
    };
    std::shared_ptr<Settings> settings = readRecord([&](VxPackContext& record) { platforms(record, true); });
    EXPECT_EQ(settings->platformValue("iOS", "adNetworkOrder"), std::optional<std::string>("admob,unity"));
    // iOS is in the table but lacks this key, so the answer is an empty text. An unknown platform,
    // as with Windows below, gives nullopt.
    EXPECT_EQ(settings->platformValue("iOS", "analyticsSdkOrder"), std::optional<std::string>(""));
    EXPECT_EQ(settings->platformValue("Android", "analyticsSdkOrder"), std::optional<std::string>("firebase"));
    EXPECT_EQ(settings->platformValue("Windows", "adNetworkOrder"), std::nullopt);

    // Packed and read again, the table survives; an empty or absent table
    // leaves it; a new one replaces it whole.
    msgpack::zone zone;
    VxPackContext packed(&zone);
    settings->packAttributes(packed);
    // This handle is read from again at the end of the test, so it must live that long.
    msgpack::object_handle bytes = reread(packed.toObject());
    const VxPackContext again = VxPackContext::fromObject(bytes.get());
    settings->unpackAttributes(again);
    EXPECT_EQ(settings->platformSpecificValues().size(), 2u);
    VxPackContext empty(&zone);
    empty.put("platformSpecificValues", VxPackContext(&zone));
    msgpack::object_handle emptyBytes = reread(empty.toObject());
    settings->unpackAttributes(VxPackContext::fromObject(emptyBytes.get()));
    // A context with no entries stands for a record without the table. Neither this nor the empty
    // table above may clear the two platforms.
    settings->unpackAttributes(VxPackContext());
    EXPECT_EQ(settings->platformSpecificValues().size(), 2u);
    VxPackContext onlyIos(&zone);
    platforms(onlyIos, false);
    msgpack::object_handle iosBytes = reread(onlyIos.toObject());
    settings->unpackAttributes(VxPackContext::fromObject(iosBytes.get()));
    EXPECT_EQ(settings->platformSpecificValues().size(), 1u);
    EXPECT_EQ(settings->platformValue("Android", "analyticsSdkOrder"), std::nullopt);

    // Key ids the table lacks are skipped, with a line each.
    VxKeyMap table;
    for (const char* name : {"adNetworkOrder", "analyticsSdkOrder"}) {
        // The iterator goes straight to erase, so the name must be in the list; both were put
        // there at the top of the test.
        names.erase(std::find(names.begin(), names.end(), name));
    }
    for (const std::string& name : names) {
        // Asks for the ids while the full table is still installed, so the names that stay keep
        // the ids already used in the packed bytes.
        table.emplace(name, keyIdForUnpacking(name));
    }
    installKeyTable(table);
    testing::internal::CaptureStderr();
    settings->unpackAttributes(VxPackContext::fromObject(bytes.get()));
    const std::string log = testing::internal::GetCapturedStderr();
    // The platform names are still known, so both platforms come back, only without their entries.
    // That is why the result is an empty text and not nullopt.
    EXPECT_EQ(settings->platformValue("iOS", "adNetworkOrder"), std::optional<std::string>(""));
    EXPECT_EQ(settings->platformValue("Android", "analyticsSdkOrder"), std::optional<std::string>(""));
    // One line for the iOS entry and one for the Android entry. An exact count also shows that the
    // rest of the record was read without a message.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_NE(log.find("[VxModelGeneralSettings] platformSpecificValues - unknown key id: "), std::string::npos);
}

// The delay is the larger of two attributes of the character picked by index, and 1 when the index
// picks no character.
TEST_F(VxModelGeneralSettingsTest, GameOverDelayOfTheSelectedCharacter)
{
    VxPSettingsController* progress = VxPSettingsController::getInstance();
    progress->setSelectedCharacter(0);
    // The store is empty here, so even index 0 finds no character and the fallback applies.
    EXPECT_EQ(selectedCharacterGameOverDelay(), 1.0f);

    // The larger of "Camera Flash" and "Game Over Delay".
    const std::pair<float, float> values[] = {{0.5f, 2.0f}, {3.0f, 0.25f}};
    // The larger value sits in a different attribute each time, 2.0 in the delay and 3.0 in the
    // flash, so always reading the same one would fail.
    for (const auto& [flash, delay] : values) {
        auto character = addNewModel<VxModelAssetCharacter>("Hero");
        static_cast<VxAttributeFloat*>(character->attribute("Camera Flash"))->setValue(flash, true);
        static_cast<VxAttributeFloat*>(character->attribute("Game Over Delay"))->setValue(delay, true);
    }
    // Indexes follow the order of adding: 0 gives 2.0 and 1 gives 3.0. Both -1 and 2 lie outside
    // the two characters and give 1.0.
    const std::pair<std::int32_t, float> cases[] = {{0, 2.0f}, {1, 3.0f}, {-1, 1.0f}, {2, 1.0f}};
    for (const auto& [selected, expected] : cases) {
        progress->setSelectedCharacter(selected);
        EXPECT_EQ(selectedCharacterGameOverDelay(), expected) << selected;
    }
    // The fixture does not reset the settings controller, so the selection is put back here for
    // the tests that follow.
    progress->setSelectedCharacter(0);
}
