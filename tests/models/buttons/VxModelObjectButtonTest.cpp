/*
 * Checks a button model's default attributes, when it is available, when emulated touch presses
 * it, and how its navigation link is named, connected and copied. The tests share one process-wide
 * model store, which the fixture empties before and after each run and fills with one button and
 * one screen. The link tests feed the button msgpack records in a fixed order: first the
 * attributes, which give the button its name, then the connections, whose entry is keyed by that
 * name.
 */
#include "models/buttons/VxModelObjectButton.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeKey.h"
#include "models/objects/VxModelObject.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Button = std::shared_ptr<VxModelObjectButton>;

// Holds strong references to the button and the screen, so both stay alive for the checks whatever
// the store does. A test may replace button with a new one; the helpers then work on the
// replacement, which the test adds to the store itself.
class VxModelObjectButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        // The store is a singleton, so models left by an earlier test would otherwise still be
        // found here.
        store->clearAllModels();
        setCollectingKeys(false);
        installStandardKeys({"Play", "Menu", "Image", "Load"});
        button = std::static_pointer_cast<VxModelObjectButton>(createVxModelObjectButton());
        store->addModel(button, -1);
        screen = VxTestModel::create("Screen");
        auto* load = new VxAttribute("Load", screen.get());
        load->setConnectionType(kConnectionInput, true);
        // The connections record names the screen by id, so it has to be in the store before
        // readConnection runs.
        store->addModel(screen, -1);
    }
    void TearDown() override { store->clearAllModels(); }

    // Reads an attributes record that holds only the button's "Name".
    void readName(const std::string& name)
    {
        msgpack::object_handle record = packed([&](auto& p) {
            // The map size must match the pairs packed after it: here two, the id and the "Name"
            // entry, whose own map holds the single pair "value".
            p.pack_map(2);
            p.pack(keyIdForUnpacking("id"));
            p.pack(button->id());
            p.pack(keyIdForUnpacking("Name"));
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(name);
        });
        // The unpacked object lives in the handle's memory, so record has to stay in scope during
        // this call.
        button->unpackAttributes(VxPackContext::fromObject(record.get()));
    }
    // Reads a connections record whose entry under the key name connects to
    // the screen's "Load".
    void readConnection(const std::string& key)
    {
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(2);
            p.pack(keyIdForUnpacking("id"));
            p.pack(button->id());
            p.pack(keyIdForUnpacking(key));
            p.pack_map(2);
            // The two arrays run in parallel: entry 0 of the first is the screen's id, entry 0 of
            // the second names the attribute on it. That name goes in as a plain string, not as a
            // key id.
            p.pack(keyIdForUnpacking("connectedModels"));
            p.pack_array(1);
            p.pack(screen->id());
            p.pack(keyIdForUnpacking("connectedAttributes"));
            p.pack_array(1);
            p.pack(std::string("Load"));
        });
        button->unpackConnections(VxPackContext::fromObject(record.get()));
    }
    // The cast is unchecked, so name must be an existing float attribute of the current button,
    // such as "Interval".
    VxAttributeFloat& floatNamed(const std::string& name)
    {
        return *static_cast<VxAttributeFloat*>(button->attribute(name));
    }

    VxModelController* store = nullptr;
    Button button;
    std::shared_ptr<VxTestModel> screen;
};

} // namespace

TEST_F(VxModelObjectButtonTest, FreshButtonAttributesInOrder)
{
    // The object's own list (golden-tested with the object), then the
    // image's with the pressed image after "Image", then the button's.
    std::vector<std::string> expected = describeAttributes(*createVxModelObject());
    // Index 0 is the name line, the one inherited default in which a button differs from a plain
    // object.
    expected[0] = "Name: VxAttributeString = \"Navigation Button\"";
    expected.insert(expected.end(), {
                                        "Image: VxAttributeSprite",
                                        "Image Selected: VxAttributeSprite",
                                        "Autohide: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
                                        "Stick To Edge: VxAttributeBool = true",
                                        "Additive Blending: VxAttributeBool = false",
                                        "Action: VxAttributeStringList = \"\"",
                                        "Interval: VxAttributeFloat = 0 in [0, 3.40282e+38]",
                                        "Hide For Interval: VxAttributeBool = false",
                                        "Back To: VxAttributeStringList = \"\"",
                                        "Back To World: VxAttributeStringList = \"\"",
                                        "Click Sound: VxAttributeSound",
                                        "Release Sound: VxAttributeSound",
                                        "Block Touch: VxAttributeBool = true",
                                        "Keyboard Key: VxAttributeKey = 0 in [-2147483648, 2147483647]",
                                        "Touch Emulation: VxAttributeFloat = 0 in [-1, 1]",
                                        "Navigation Button: VxAttribute role 2 single",
                                    });
    EXPECT_EQ(describeAttributes(*button), expected);
    // Compared by pointer: the link is the very attribute that ends the list, not a second one of
    // that name.
    EXPECT_EQ(button->navigationLink(), button->attribute("Navigation Button"));
    EXPECT_EQ(button->intervalCounter(), 0);
    EXPECT_FALSE(button->used());
    EXPECT_TRUE(button->blockTouch());
    EXPECT_EQ(button->keyboardKey(), 0);
    EXPECT_EQ(button->action(), "");
    EXPECT_EQ(button->imageSelected(), nullptr);
    EXPECT_EQ(button->clickSound(), nullptr);
    EXPECT_EQ(button->releaseSound(), nullptr);
    EXPECT_EQ(button->className(), "VxModelObjectButton");
    EXPECT_TRUE(button->isKindOf(VxModelObjectImage::staticTypeHash()));
}

// Walks one button through short step strings. With interval 2 and no hiding, "rdddd" gives
// "AAA--": available after the reset and two countdowns, gone from the third. Hiding for the
// interval gives the exact opposite, "---AA". A use makes the button unavailable until the next
// countdown, so "rudu" gives "A-A-".
TEST_F(VxModelObjectButtonTest, AvailabilityFollowsTheInterval)
{
    // r: resetInterval, d: countDownInterval, u: markUsed; after each step
    // 'A' when available, '-' when not.
    struct Case {
        float interval;
        bool hideForInterval;
        const char* steps;
        const char* expected;
    };
    // Fractions are cut off: 0.9 behaves like 0, which leaves the button available even with
    // hiding set, and 2.9 turns at the third countdown just as 2 does. The last two rows take a
    // negative interval and one far beyond the range of int; both are expected to stay available.
    const Case cases[] = {
        {0.0f, false, "rdud", "AA-A"},   {0.9f, false, "rdddd", "AAAAA"}, {0.9f, true, "rdddd", "AAAAA"},
        {2.0f, false, "rdddd", "AAA--"}, {2.0f, true, "rdddd", "---AA"},  {2.0f, false, "rudu", "A-A-"},
        {2.9f, true, "rddd", "---A"},    {-3.0f, true, "rd", "AA"},       {3.0e38f, false, "rd", "AA"},
    };
    // The same button serves for all rows, so every step string starts with r to take up the row's
    // interval first.
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.interval) + (entry.hideForInterval ? " hide " : " ") + entry.steps);
        // As read from a file: stored without clamping.
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack_float(entry.interval);
        });
        floatNamed("Interval").unpackAttributes(VxPackContext::fromObject(record.get()));
        static_cast<VxAttributeBool*>(button->attribute("Hide For Interval"))->setValue(entry.hideForInterval, true);
        std::string seen;
        for (const char* step = entry.steps; *step; ++step) {
            switch (*step) {
            case 'r':
                button->resetInterval();
                break;
            case 'd':
                button->countDownInterval();
                break;
            default:
                button->markUsed();
                break;
            }
            // One letter per step, so the position of a mismatch points at the step that caused
            // it.
            seen += button->isAvailable() ? 'A' : '-';
        }
        EXPECT_EQ(seen, entry.expected);
    }
}

// The value compared with one half is the plain value, plus the curve's value at the given time in
// state 1. So 0 at time 0.5 presses (0 + 0.5), 0 at 0.4 does not, and -0.5 at time 1 does (-0.5 +
// 1). In state 2 the curve does not count: 0 at time 0.9 is not pressed, while 0.5 at time 0 is.
TEST_F(VxModelObjectButtonTest, TouchEmulationPressesFromOneHalf)
{
    // A straight line from 0 to 1 makes the curve's value equal to the time, so the sums can be
    // read off the table.
    auto* curve = new VxAnimationCurve();
    curve->setMode(kCurveLinear);
    curve->addPoint(0.0f, 0.0f, false);
    curve->addPoint(1.0f, 1.0f, false);
    floatNamed("Touch Emulation").setAnimation(curve, 1, true);
    struct Case {
        float value;
        float time;
        int state;
        bool pressed;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0, false}, {0.0f, 0.5f, 1, true},  {0.0f, 0.4f, 1, false},  {0.0f, 0.9f, 2, false},
        {0.5f, 0.0f, 2, true},  {-0.5f, 1.0f, 1, true}, {-1.0f, 1.0f, 1, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.value) + " " + std::to_string(entry.time) + " " +
                     std::to_string(entry.state));
        floatNamed("Touch Emulation").setValue(entry.value, true);
        EXPECT_EQ(button->touchEmulationAt(entry.time, entry.state), entry.pressed);
    }
}

// Reading the name renames the link attribute to match, so attribute("Play") finds it and the
// connections entry under "Play" reaches it.
TEST_F(VxModelObjectButtonTest, LoadedButtonNamesItsLinkAndConnectsIt)
{
    readName("Play");
    EXPECT_EQ(button->name(), "Play");
    ASSERT_EQ(button->navigationLink(), button->attribute("Play"));
    readConnection("Play");
    // Ends the test when the count is off, since the next line indexes the first connection.
    ASSERT_EQ(button->navigationLink()->connections().size(), 1u);
    EXPECT_EQ(button->navigationLink()->connections()[0], screen->attribute("Load"));

    // A second read renames the same link instead of adding another attribute, so the old name
    // must be gone.
    readName("Menu");
    EXPECT_EQ(button->navigationLink()->name(), "Menu");
    EXPECT_FALSE(button->hasAttribute("Play"));
}

// When the button's name already belongs to another of its attributes, the link keeps its default
// name. The connections record is still keyed by the button's name, and that entry has to end up
// at the link.
TEST_F(VxModelObjectButtonTest, ButtonNamedLikeItsOwnAttributeStillLoads)
{
    for (const char* name : {"Image", "Action", "Position", "Name"}) {
        SCOPED_TRACE(name);
        // Each name needs a new button, whose link still has its default name.
        button = std::static_pointer_cast<VxModelObjectButton>(createVxModelObjectButton());
        store->addModel(button, -1);
        EXPECT_NO_THROW(readName(name));
        EXPECT_EQ(button->name(), name);
        EXPECT_EQ(button->navigationLink()->name(), "Navigation Button");
        EXPECT_EQ(button->navigationLink()->connectionType(), kConnectionOutput);
    }
    // The button is now the last one from the loop, the one called "Name".
    readConnection("Name");
    ASSERT_EQ(button->navigationLink()->connections().size(), 1u);
    EXPECT_EQ(button->navigationLink()->connections()[0], screen->attribute("Load"));

    button = std::static_pointer_cast<VxModelObjectButton>(createVxModelObjectButton());
    store->addModel(button, -1);
    readName("Image");
    readConnection("Image");
    ASSERT_EQ(button->navigationLink()->connections().size(), 1u);
    EXPECT_TRUE(button->navigationLink()->isConnectedTo(screen->attribute("Load")));
}

// A clone must refer to its own copy of the link. It takes over the interval but counts
// separately: resetting the copy sets its counter to 3 while the original stays at 0.
TEST_F(VxModelObjectButtonTest, CopiesBindTheirOwnLink)
{
    readName("Play");
    readConnection("Play");
    floatNamed("Interval").setValue(3, true);
    auto copy = std::static_pointer_cast<VxModelObjectButton>(button->clone(false, false));
    ASSERT_NE(copy->navigationLink(), nullptr);
    EXPECT_EQ(copy->navigationLink(), copy->attribute("Play"));
    EXPECT_EQ(copy->navigationLink()->connectionType(), kConnectionOutput);
    EXPECT_FALSE(copy->navigationLink()->allowsMultipleConnections());
    copy->resetInterval();
    EXPECT_EQ(copy->intervalCounter(), 3);
    EXPECT_EQ(button->intervalCounter(), 0);
    // The plain object's attributes take indexes 0 to 6 and "Image" takes 7, so the pressed image
    // sits at 8.
    EXPECT_EQ(copy->attributeIndex(copy->attribute("Image Selected")), 8);

    // A button named like one of its attributes: the copy's link is the
    // copied link, not the attribute of the button's name.
    readName("Image");
    copy = std::static_pointer_cast<VxModelObjectButton>(button->clone(false, false));
    EXPECT_EQ(copy->navigationLink(), copy->attribute("Play"));
    EXPECT_EQ(copy->navigationLink()->connectionType(), kConnectionOutput);
}
