/*
 * Checks the attraction, linker, event and sound component models, with most of the detail on the
 * event. One test feeds it records that hold its pause setting under a current key, an older key,
 * both or neither, and checks which entry wins and what remains after an error. Another watches
 * the key names it reports while its inputs are being connected. Collected key names and the model
 * controller are shared state, so both are cleared around their use.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "models/components/VxComponentModelCheck.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentEvent.h"
#include "models/components/VxModelComponentLinker.h"
#include "models/components/VxModelComponentSound.h"
#include "models/resources/VxModelSound.h"
#include "support/KeyTableSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;
using EntryWriter = std::function<void(Packer&)>;

class VxFlowComponentModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        // The pause setting is installed under two spellings. "Puase Current World" is the key of
        // the older entry and must stay spelled this way, or the records below would no longer
        // exercise it.
        installStandardKeys({"Self", "Game Over", "Menu Jump", "Pause Current World", "Puase Current World"});
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    static std::shared_ptr<VxModelComponentEvent> newEvent()
    {
        return std::static_pointer_cast<VxModelComponentEvent>(createVxModelComponentEvent());
    }
};

// {"value": flag}
EntryWriter valueMap(bool flag)
{
    // The flag is captured by value because the returned writer runs after this function has
    // ended.
    return [flag](Packer& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(flag);
    };
}

// An event record with the current and the older entry, each when given.
msgpack::object_handle eventRecord(const EntryWriter& current, const EntryWriter& legacy)
{
    return packed([&](Packer& p) {
        // The map header must give the exact number of pairs that follow, from 0 to 2. An empty
        // writer tests as false and counts as a missing entry.
        p.pack_map((current ? 1 : 0) + (legacy ? 1 : 0));
        if (current) {
            p.pack(keyIdForUnpacking("Pause Current World"));
            current(p);
        }
        if (legacy) {
            p.pack(keyIdForUnpacking("Puase Current World"));
            legacy(p);
        }
    });
}

} // namespace

TEST_F(VxFlowComponentModelsTest, EveryClassHasItsAttributesIdentityAndGetters)
{
    // "Target" and "Object" are plain VxAttributes, listed without a value, and have no getter
    // entry. That leaves the linker's getter list empty.
    const ComponentModelCase cases[] = {
        {"VxModelComponentAttraction",
         "Attraction",
         &VxModelComponentAttraction::staticTypeHash,
         0,
         {"Enabled: VxAttributeBool = false role 1", "Magnitude: VxAttributeFloat = 0.5" VX_FLOAT_RANGE,
          "Speed: VxAttributeFloat = 1" VX_FLOAT_RANGE, "Target: VxAttribute role 1"},
         {VX_GETTER(VxModelComponentAttraction, "Enabled", enabled),
          VX_GETTER(VxModelComponentAttraction, "Magnitude", magnitude),
          VX_GETTER(VxModelComponentAttraction, "Speed", speed)}},
        {"VxModelComponentLinker",
         "Linker",
         &VxModelComponentLinker::staticTypeHash,
         0,
         {"Object: VxAttribute role 1"},
         {}},
        {"VxModelComponentEvent",
         "Event",
         &VxModelComponentEvent::staticTypeHash,
         0,
         {"Game Over: VxAttributeBool = false role 1", "Menu Jump: VxAttributeBool = false role 1",
          "Pause Current World: VxAttributeBool = true"},
         {VX_GETTER(VxModelComponentEvent, "Game Over", gameOver),
          VX_GETTER(VxModelComponentEvent, "Menu Jump", menuJump),
          VX_GETTER(VxModelComponentEvent, "Pause Current World", pauseCurrentWorld)}},
        {"VxModelComponentSound",
         "Sound",
         &VxModelComponentSound::staticTypeHash,
         0,
         {"Enable: VxAttributeBool = false role 1", "Sound: VxAttributeSound", "Looped: VxAttributeBool = false",
          "Overlapping: VxAttributeBool = true"},
         {VX_GETTER(VxModelComponentSound, "Enable", enable), VX_GETTER(VxModelComponentSound, "Sound", sound),
          VX_GETTER(VxModelComponentSound, "Looped", looped),
          VX_GETTER(VxModelComponentSound, "Overlapping", overlapping)}},
    };
    for (const ComponentModelCase& row : cases) {
        expectComponentModel(row);
    }
}

// The older entry is applied after the current one, so it wins whenever it holds a value: current
// true with older false ends as false, and current false with older true ends as true.
TEST_F(VxFlowComponentModelsTest, EventReadsTheOlderPauseEntryLast)
{
    const EntryWriter none;
    // A map without "value" is accepted and changes nothing, so the pause flag keeps what the
    // current entry, or the default true, gave it.
    const EntryWriter emptyMap = [](Packer& p) { p.pack_map(0); };
    const EntryWriter plainFalse = [](Packer& p) { p.pack(false); };
    // The number 0 is not taken for false. Reading it as a Boolean throws, just as a bare false in
    // place of the map does.
    const EntryWriter numberValue = [](Packer& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(0);
    };
    const struct {
        const char* what;
        EntryWriter current;
        EntryWriter legacy;
        bool pause; // after reading, or after the error
        bool throws;
    } cases[] = {
        {"neither entry", none, none, true, false},
        {"only the current entry", valueMap(false), none, false, false},
        {"only the older entry", none, valueMap(false), false, false},
        {"both, the older false", valueMap(true), valueMap(false), false, false},
        {"both, the older true", valueMap(false), valueMap(true), true, false},
        {"an older entry without value", none, emptyMap, true, false},
        {"an older entry without value after false", valueMap(false), emptyMap, false, false},
        {"an older entry that is no map", valueMap(false), plainFalse, false, true},
        {"an older value that is no Boolean", valueMap(false), numberValue, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new event, because the outcome depends on the starting value true.
        // "neither entry" expects exactly that default.
        auto event = newEvent();
        msgpack::object_handle record = eventRecord(c.current, c.legacy);
        const VxPackContext context = VxPackContext::fromObject(record.get());
        if (c.throws) {
            EXPECT_THROW(event->unpackAttributes(context), msgpack::type_error);
        } else {
            event->unpackAttributes(context);
        }
        // This also runs after an error. In the throwing rows the current entry has already set
        // the flag to false when the older one fails, and that change stays: the result is false,
        // not the default true.
        EXPECT_EQ(event->pauseCurrentWorld(), c.pause);
    }
}

// The event reports an extra key, "vx-nav_" followed by its own name, but only while something is
// connected to "Menu Jump".
TEST_F(VxFlowComponentModelsTest, EventAddsItsNavigationKeyWhileMenuJumpIsConnected)
{
    auto event = newEvent();
    // The name differs from "Event", the name the table above lists for the class, so the last
    // check can tell that the key is built from the model's own name.
    event->setName("Exit");
    // Collects from an empty start and switches collecting on only around the one call, so that
    // names from other code or an earlier round don't count. The result is copied before the
    // shared collection is cleared again.
    auto keysOf = [&] {
        clearCollectedKeyNames();
        setCollectingKeys(true);
        event->collectKeys();
        setCollectingKeys(false);
        std::set<std::string> names = collectedKeyNames();
        clearCollectedKeyNames();
        return names;
    };
    std::set<std::string> keys = keysOf();
    // The attribute's own name is reported even with nothing connected. Only the extra key depends
    // on the connection.
    EXPECT_EQ(keys.count("Menu Jump"), 1u);
    EXPECT_EQ(keys.count("vx-nav_Exit"), 0u);

    auto sender = VxTestModel::create("Sender");
    auto* out = new VxAttribute("Out", sender.get());
    // The sender's attribute becomes an output before it is used, as both connections below lead
    // from it to inputs of the event.
    out->setConnectionType(kConnectionOutput, true);
    // A connection of another input adds nothing.
    out->connect(event->attribute("Game Over"), true);
    EXPECT_EQ(keysOf().count("vx-nav_Exit"), 0u);
    // The connection to "Game Over" remains in place, so this second one is the only difference
    // between the two collections.
    out->connect(event->attribute("Menu Jump"), true);
    keys = keysOf();
    EXPECT_EQ(keys.count("vx-nav_Exit"), 1u);
    EXPECT_EQ(keys.count("vx-nav_Event"), 0u);
}
