/*
 * Exercises screen models without a running player: default attributes, the banner decision,
 * navigation links read from and written to packed records, the object list, screen lookup and
 * what a copy carries over. Many expectations are attribute descriptions held as text lines and
 * compared in order with what the model reports. The tests share the singleton model store and
 * settings controller, so the fixtures empty the store around each test and ScreenModel also sets
 * the ads-removed flag back. Navigation records are packed under a key id, which is why the key
 * table is installed before the test body runs.
 */
#include "models/screens/VxModelScreen.h"
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "models/objects/VxModelObjectBackground.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSprite.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxModelScreenStart.h"
#include "player/services/VxPSettingsController.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Range suffix of a float attribute without narrower limits: the lowest and highest float, printed
// with six significant digits. Descriptions are compared as text, so a change of number formatting
// breaks these rows too.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";
// The same suffix for integer attributes, spanning the full signed 32-bit range.
const std::string kInt = " in [-2147483648, 2147483647]";

// Builds the expected description of a screen, one line per attribute in the order the model holds
// them. The two classes tested differ just in the default name and the Load line, so those are the
// parameters; an attribute added to or moved in VxModelScreen has to be entered here at the same
// place.
Lines screenLines(const std::string& name, const std::string& load)
{
    return {"Name: VxAttributeString = \"" + name + "\"",
            load,
            "Key: VxAttributeString = \"\"",
            "Banner Ad: VxAttributeStringList = \"\"",
            "Enable Banner Ad: VxAttributeBool = false",
            "Interstitial Ad: VxAttributeStringList = \"\"",
            "Enable Interstitial Ad: VxAttributeBool = false",
            "Banner Ad Freq.: VxAttributeFloat = 1" + kFull,
            "Interstitial Ad Freq.: VxAttributeFloat = 1" + kFull,
            "Music: VxAttributeSound",
            "Loop Music: VxAttributeBool = true",
            "Stop BGM on Death: VxAttributeBool = false",
            "Background Scene: VxAttributeStringList = \"\"",
            "Idle Animation Loop: VxAttributeBool = false",
            "Open Animation Frames: VxAttributeInt = 40" + kInt,
            "Idle Animation Frames: VxAttributeInt = 40" + kInt,
            "Close Animation Frames: VxAttributeInt = 0" + kInt,
            "Muted: VxAttributeBool = false"};
}

// One row of the attribute test. The model is made through the class's creator function, so the
// row checks what that function sets up, the default name included.
struct ScreenGolden {
    const char* className;
    std::shared_ptr<VxModel> (*creator)();
    Lines attributes;
};

// GoogleTest finds this through argument-dependent lookup; failures then print the class name
// instead of the raw bytes of the row.
void PrintTo(const ScreenGolden& c, std::ostream* os)
{
    *os << c.className;
}

class ScreenClasses : public testing::TestWithParam<ScreenGolden> {
protected:
    // Emptied before as well as after, so that neither models left by an earlier test nor those
    // made here reach another one.
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(ScreenClasses, AttributesInOrderWithDefaults)
{
    const ScreenGolden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    // Order counts as much as text here, and a missing or extra attribute fails as well.
    EXPECT_EQ(describeAttributes(*model), c.attributes);
    EXPECT_EQ(describeAttributes(*model->clone(true, false)), c.attributes);
    EXPECT_TRUE(model->isKindOf(VxModelScreen::staticTypeHash()));
    EXPECT_TRUE(model->isKindOf(VxModelCompound::staticTypeHash()));
    auto screen = std::static_pointer_cast<VxModelScreen>(model);
    // The typed accessors must agree with the defaults in the text, such as 40 frames for opening
    // and 0 for closing.
    EXPECT_EQ(screen->bannerAdFrequency(), 1);
    EXPECT_TRUE(screen->loopMusic());
    EXPECT_EQ(screen->openAnimationFrames(), 40);
    EXPECT_EQ(screen->idleAnimationFrames(), 40);
    EXPECT_EQ(screen->closeAnimationFrames(), 0);
    EXPECT_EQ(screen->music(), nullptr);
}

// The start screen's Load link has role 2 and takes a single connection, while the plain screen's
// has role 1. The class name becomes the suffix of the test name, so it has to be unique among the
// rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenClasses,
    testing::Values(ScreenGolden{"VxModelScreen", createVxModelScreen, screenLines("", "Load: VxAttribute role 1")},
                    ScreenGolden{"VxModelScreenStart", createVxModelScreenStart,
                                 screenLines("Start", "Load: VxAttribute role 2 single")}),
    [](const testing::TestParamInfo<ScreenGolden>& info) { return std::string(info.param.className); });

class ScreenModel : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        store->clearAllModels();
        // Names used by the packed records below. navAttrs has to be in the table before navRecord
        // asks for its id.
        installStandardKeys({"navAttrs", "Load", "Key", "Go", "Second", "Other"});
    }
    void TearDown() override
    {
        store->clearAllModels();
        // This flag lives in the settings singleton, not in the model store, so clearing the
        // models would leave it set for later tests.
        VxPSettingsController::getInstance()->setRemoveAdsPurchased(false);
    }

    // Packs a one-entry record: the id of navAttrs mapped to whatever writeMap writes. writeMap
    // must write exactly one value, or the enclosing map is malformed; that value may be of a
    // wrong type, which is what the error test passes in.
    static msgpack::object_handle navRecord(const VxPackWriter& writeMap)
    {
        return packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("navAttrs"));
            writeMap(p);
        });
    }

    VxModelController* store = nullptr;
};

TEST_F(ScreenModel, TheStartScreensLoadKeepsOneConnection)
{
    auto start = makeModel<VxModelScreenStart>("Start");
    auto first = makeModel<VxModelScreen>("First");
    auto second = makeModel<VxModelScreen>("Second");
    VxBaseAttribute* load = start->attribute("Load");
    load->connect(first->attribute("Load"), true);
    // The link is single, so the second connect replaces the first instead of adding to it, and
    // the connection to Second is the one left.
    load->connect(second->attribute("Load"), true);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(load->connections().size(), 1u);
    EXPECT_EQ(load->connections().front()->model(), second.get());
    EXPECT_EQ(describeAttribute(*start->clone(false, false)->attribute("Load")), "Load: VxAttribute role 2 single");
}

struct BannerCase {
    const char* name;
    float frequency;
    bool enabled;
    bool adsRemoved;
    // Expected result of each call in turn; its length also sets how many calls are made.
    std::vector<bool> answers;
    // The count after the calls. Refused calls can count too: in the Disabled row three refusals
    // leave 3.
    std::int32_t countAfter;
};

void PrintTo(const BannerCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the store and key table set up by ScreenModel with one row per test. WithParamInterface is
// used because ScreenModel already derives from testing::Test.
class BannerDecision : public ScreenModel, public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerDecision, FollowsTheCountFrequencyAndSwitches)
{
    const BannerCase& c = GetParam();
    auto screen = makeModel<VxModelScreen>("Menu");
    static_cast<VxAttributeString*>(screen->attribute("Key"))->setValue("Main Menu", true);
    static_cast<VxAttributeFloat*>(screen->attribute("Banner Ad Freq."))->setValue(c.frequency, true);
    static_cast<VxAttributeBool*>(screen->attribute("Enable Banner Ad"))->setValue(c.enabled, true);
    VxPSettingsController::getInstance()->setRemoveAdsPurchased(c.adsRemoved);
    std::vector<bool> answers;
    // Captured around the calls alone, so the text compared below holds nothing from the set-up.
    testing::internal::CaptureStderr();
    for (std::size_t call = 0; call < c.answers.size(); ++call) {
        answers.push_back(screen->shouldShowBanner());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(screen->bannerShowCount(), c.countAfter);
    std::string expectedLog;
    // One line is due for each call answered true, and it carries the screen's Key, Main Menu,
    // rather than its name, Menu.
    for (bool shown : c.answers) {
        if (shown) {
            expectedLog += "[VxBaseModelScreen] banner will show for: Main Menu\n";
        }
    }
    EXPECT_EQ(log, expectedLog);
}

// The count rises by one per call and the banner shows once it reaches the frequency, cut to a
// whole number. At 3.0 the calls count 1, 2, 3, 4 and answer false, false, true, true, so a
// showing does not start the count again; 2.9 acts as 2 and shows from the second call. A disabled
// banner is still counted, but with ads removed the count stays at 0.
INSTANTIATE_TEST_SUITE_P(Rows, BannerDecision,
                         testing::Values(BannerCase{"FirstCall", 1.0f, true, false, {true, true}, 2},
                                         BannerCase{"Disabled", 1.0f, false, false, {false, false, false}, 3},
                                         BannerCase{"EveryThird", 3.0f, true, false, {false, false, true, true}, 4},
                                         BannerCase{"FractionCut", 2.9f, true, false, {false, true}, 2},
                                         BannerCase{"AdsRemoved", 1.0f, true, true, {false, false}, 0}),
                         [](const testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenModel, NavigationLinksAreBoundMadeAndWrittenBack)
{
    auto screen = makeModel<VxModelScreen>("Menu");
    // Five pairs from component id to link name. Id 11 gives its name as binary instead of a
    // string, id 12 names an attribute the screen already has, and id 13 comes twice to show which
    // entry wins.
    msgpack::object_handle record = navRecord([](auto& p) {
        p.pack_map(5);
        p.pack(10u);
        p.pack(std::string("Go"));
        p.pack(11u);
        p.pack_bin(2);
        p.pack_bin_body("Go", 2);
        p.pack(12u);
        p.pack(std::string("Key"));
        p.pack(13u);
        p.pack(std::string("First"));
        p.pack(13u);
        p.pack(std::string("Second"));
    });
    screen->unpackAttributes(VxPackContext::fromObject(record.get()));
    // Lookup goes by the id of the model passed in, so a bare test model with the right id is
    // enough.
    auto component = [](std::uint32_t id) {
        auto model = VxTestModel::create();
        model->setId(id);
        return model;
    };
    VxBaseAttribute* go = screen->attribute("Go");
    ASSERT_NE(go, nullptr);
    // The screen had no Go attribute; unpacking made it as a single link of role 2, which ids 10
    // and 11 then share.
    EXPECT_EQ(describeAttribute(*go), "Go: VxAttribute role 2 single");
    EXPECT_EQ(screen->navAttributeFor(component(10)), go);
    EXPECT_EQ(screen->navAttributeFor(component(11)), go);
    // An attribute that already has the name is bound as it is, here a string attribute.
    EXPECT_EQ(screen->navAttributeFor(component(12)), screen->attribute("Key"));
    // The last entry for a repeated id wins, and the losing name First is not even made into an
    // attribute.
    EXPECT_EQ(screen->navAttributeFor(component(13)), screen->attribute("Second"));
    EXPECT_EQ(screen->attribute("First"), nullptr);
    EXPECT_EQ(screen->navAttributeFor(component(14)), nullptr);
    EXPECT_EQ(makeModel<VxModelScreen>("Plain")->navAttributeFor(component(10)), nullptr);

    // An id already in the map keeps its link.
    msgpack::object_handle again = navRecord([](auto& p) {
        p.pack_map(1);
        p.pack(10u);
        p.pack(std::string("Other"));
    });
    screen->unpackAttributes(VxPackContext::fromObject(again.get()));
    EXPECT_EQ(screen->navAttributeFor(component(10)), go);
    // The link for the new name is still made, although id 10 does not move to it.
    EXPECT_NE(screen->attribute("Other"), nullptr);

    // Written back as id to the link's current name.
    go->setName("Went", true);
    // Went is not among the names installed in SetUp, so the key names are taken from this screen
    // before it is packed.
    VxGameWriter::installKeyNamesOf({screen});
    msgpack::zone zone;
    VxPackContext written(&zone);
    screen->packAttributes(written);
    std::map<std::uint32_t, std::string> names;
    ASSERT_TRUE(written.get("navAttrs", names));
    // The renamed link appears under both of its ids, and the repeated id 13 is written once.
    EXPECT_EQ(names, (std::map<std::uint32_t, std::string>{{10, "Went"}, {11, "Went"}, {12, "Key"}, {13, "Second"}}));

    // A copy's map points at the copy's own links.
    auto copy = std::static_pointer_cast<VxModelScreen>(screen->clone(false, false));
    EXPECT_EQ(copy->navAttributeFor(component(11)), copy->attribute("Went"));
    EXPECT_NE(copy->attribute("Went"), go);
}

TEST_F(ScreenModel, BadNavigationRecordsAreTypeErrors)
{
    // Each record is readable MessagePack of the wrong shape. Keys have to fit an unsigned 32-bit
    // id: 1 << 32 is 4294967296, one more than the largest, and -4 lies below zero. Values have to
    // be names, so the number 5 is refused.
    const std::vector<std::pair<const char*, VxPackWriter>> cases = {
        {"no map", [](auto& p) { p.pack(std::string("Go")); }},
        {"key above 32 bits",
         [](auto& p) {
             p.pack_map(1);
             p.pack(std::uint64_t(1) << 32);
             p.pack(std::string("Go"));
         }},
        {"negative key",
         [](auto& p) {
             p.pack_map(1);
             p.pack(-4);
             p.pack(std::string("Go"));
         }},
        {"number value",
         [](auto& p) {
             p.pack_map(1);
             p.pack(4u);
             p.pack(5);
         }},
    };
    for (const auto& [label, write] : cases) {
        msgpack::object_handle record = navRecord(write);
        // Each case gets a new screen, so nothing read by one can affect the next.
        EXPECT_THROW(makeModel<VxModelScreen>("Menu")->unpackAttributes(VxPackContext::fromObject(record.get())),
                     msgpack::type_error)
            << label;
    }
}

TEST_F(ScreenModel, TheObjectListFollowsTheObjectChildren)
{
    auto screen = addNewModel<VxModelScreen>("Menu");
    auto image = addNewModel<VxModelObjectImage>("Picture");
    auto sprite = addNewModel<VxModelSprite>("Frame");
    auto background = addNewModel<VxModelObjectBackground>("Sky");
    auto nested = addNewModel<VxModelObjectImage>("Nested");
    screen->addChild(image, true);
    screen->addChild(sprite, true);
    screen->addChild(background, true);
    image->addChild(nested, true);
    // Frame is a child but not an object, and Nested is an object but not a direct child, so
    // neither is listed; the other two keep the order in which they were added.
    EXPECT_EQ(rawPointers(screen->objectList()), (std::vector<VxModel*>{image.get(), background.get()}));
    EXPECT_EQ(rawPointers(screen->objectsOfClass<VxModelObjectBackground>()), std::vector<VxModel*>{background.get()});
    EXPECT_TRUE(image->objectsOfClass<VxModelObjectImage>().empty());
    EXPECT_TRUE(screen->containsModel(image));
    // Membership covers direct children that the object list leaves out, such as this sprite.
    EXPECT_TRUE(screen->containsModel(sprite));
    EXPECT_FALSE(screen->containsModel(nested));

    auto copy = std::static_pointer_cast<VxModelScreen>(screen->clone(false, false));
    // The copy lists the same child models, not copies of them, hence the comparison with the
    // original pointers.
    EXPECT_EQ(rawPointers(copy->objectList()), (std::vector<VxModel*>{image.get(), background.get()}));

    screen->removeChild(image, true);
    EXPECT_EQ(rawPointers(screen->objectList()), std::vector<VxModel*>{background.get()});
    screen->removeAllChildren(true);
    EXPECT_TRUE(screen->objectList().empty());
}

TEST_F(ScreenModel, ScreensAreFoundByExactClass)
{
    auto world = addNewModel<VxModelScreenScene>("World");
    auto start = addNewModel<VxModelScreenStart>("Start");
    // Both screens get the key asked for below but belong to derived classes, so neither may be
    // returned for it.
    for (VxModel* keyed : {static_cast<VxModel*>(world.get()), static_cast<VxModel*>(start.get())}) {
        static_cast<VxAttributeString*>(keyed->attribute("Key"))->setValue("Play", true);
    }
    auto image = addNewModel<VxModelObjectImage>("Picture");
    world->addChild(image, true);
    // The image's parent is a VxModelScreenScene, which the search does not accept as a match.
    EXPECT_EQ(findScreenContaining(image), nullptr);

    // No screen of the exact class has this key yet, so one is made, given the key and put in the
    // store. The second call has to find it rather than make another.
    std::shared_ptr<VxModelScreen> made = findOrCreateScreen("Play");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "VxModelScreen");
    EXPECT_EQ(made->key(), "Play");
    EXPECT_EQ(store->getModel(made->id()), made);
    EXPECT_EQ(findOrCreateScreen("Play"), made);
    EXPECT_EQ(store->getModelsOfClass<VxModelScreen>().size(), 1u);

    auto other = addNewModel<VxModelScreen>("Other");
    other->addChild(image, true);
    made->addChild(image, true);
    EXPECT_EQ(findScreenContaining(image), made);
}

TEST_F(ScreenModel, MusicAndMutedNotifyOnlyChangesAndCopiesKeepMutedAndCounts)
{
    auto screen = makeModel<VxModelScreen>("Menu");
    auto song = makeModel<VxModelSound>("Song");
    VxRecordingListener listener;
    screen->addListener(&listener);
    screen->setMusic(song);
    // Setting the same value again must not raise an event; the repeated setMuted below checks the
    // same.
    screen->setMusic(song);
    EXPECT_EQ(screen->music(), song);
    // The sound knows which attributes refer to it; clearing the music further down must take this
    // entry out again.
    EXPECT_EQ(song->referringAttributes(), std::vector<VxBaseAttribute*>{screen->attribute("Music")});
    screen->setMuted(true);
    screen->setMuted(true);
    EXPECT_EQ(listener.events, (Lines{"attribute Music 0", "attribute Muted 0"}));
    screen->setMusic(nullptr);
    EXPECT_TRUE(song->referringAttributes().empty());
    // The listener is declared after the screen and so destroyed before it; removing it keeps the
    // screen from holding a dangling pointer.
    screen->removeListener(&listener);

    screen->setBannerShowCount(3);
    screen->setInterstitialShowCount(5);
    auto copy = std::static_pointer_cast<VxModelScreen>(screen->clone(false, false));
    EXPECT_TRUE(copy->muted());
    // The show counts are not among the screen's attributes, so copying the attributes alone would
    // lose them.
    EXPECT_EQ(copy->bannerShowCount(), 3);
    EXPECT_EQ(copy->interstitialShowCount(), 5);
}

} // namespace
