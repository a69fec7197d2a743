/*
 * Checks how attributes connect, disconnect, copy their links and store them. The fixture
 * registers two models, one with an output and one with two inputs, and a listener on each records
 * the changes reported. Tests make changes through the attributes and then compare both ends of
 * the connection and the recorded events. Stored connections name a peer by model id and attribute
 * name, so reading them back depends on the models being in the store and the key table being
 * installed.
 */
#include "core/attributes/VxBaseAttribute.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "support/KeyTableSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

namespace {

class VxBaseAttributeTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        // The port names go in beside the standard keys, before any attribute with such a name is
        // made.
        installStandardKeys({"Out", "In", "In2"});
        source = makeModel("Source");
        target = makeModel("Target");
        out = port(source, "Out", kConnectionOutput);
        in = port(target, "In", kConnectionInput);
        in2 = port(target, "In2", kConnectionInput);
        // Listeners are added after the ports exist, so setting up the ports leaves no events in
        // the lists.
        source->addListener(&sourceEvents);
        target->addListener(&targetEvents);
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Adds the model to the store, which is where a stored connection's model id is looked up when
    // it is read.
    std::shared_ptr<VxTestModel> makeModel(const std::string& name)
    {
        auto model = VxTestModel::create(name);
        VxModelController::getInstance()->addModel(model, -1);
        return model;
    }
    // Makes an attribute with the given role. Ports made inside a test come after the listeners
    // were added, which is why those tests call clearEvents afterwards.
    static VxAttribute* port(const std::shared_ptr<VxTestModel>& model, const std::string& name,
                             VxAttributeConnectionType type)
    {
        auto* attribute = new VxAttribute(name, model.get());
        attribute->setConnectionType(type, true);
        return attribute;
    }
    void clearEvents()
    {
        sourceEvents.events.clear();
        targetEvents.events.clear();
    }
    // Reads a connections record of the output "Out".
    void readConnections(const VxPackWriter& write)
    {
        msgpack::object_handle handle = packed(write);
        out->unpackConnections(VxPackContext::fromObject(handle.get()));
    }

    // The listeners outlive the models, which tell them of their last changes.
    VxRecordingListener sourceEvents;
    VxRecordingListener targetEvents;
    std::shared_ptr<VxTestModel> source;
    std::shared_ptr<VxTestModel> target;
    VxAttribute* out = nullptr;
    VxAttribute* in = nullptr;
    VxAttribute* in2 = nullptr;
};

using Strings = std::vector<std::string>;

} // namespace

// Only an input and an output can be joined, and either of them may start the call. Two inputs,
// two outputs, a setting with no role, the attribute itself and null are all turned down without a
// change or an event.
TEST_F(VxBaseAttributeTest, ConnectionsJoinOneInputAndOneOutput)
{
    auto* setting = port(source, "Setting", kConnectionNone);
    auto* otherOut = port(target, "Other Out", kConnectionOutput);
    clearEvents();
    const std::pair<VxBaseAttribute*, VxBaseAttribute*> refused[] = {
        {in, in2}, {out, otherOut}, {setting, in}, {in, setting}, {out, out}, {out, nullptr},
    };
    for (const auto& [a, b] : refused) {
        // The second argument is false so that events are sent; with true a wrongly made
        // connection would pass the event checks below.
        a->connect(b, false);
        EXPECT_TRUE(a->connections().empty()) << a->name();
        if (b) {
            EXPECT_TRUE(b->connections().empty()) << b->name();
        }
    }
    EXPECT_TRUE(sourceEvents.events.empty());
    EXPECT_TRUE(targetEvents.events.empty());

    // Called on the input, yet both ends list the connection and each model reports one event for
    // its own attribute.
    in->connect(out, false);
    EXPECT_TRUE(out->isConnectedTo(in));
    EXPECT_EQ(sourceEvents.events, Strings{"attribute Out 1"});
    EXPECT_EQ(targetEvents.events, Strings{"attribute In 1"});
    // Changing the role drops the connections.
    in->setConnectionType(kConnectionOutput, true);
    EXPECT_TRUE(out->connections().empty());
}

// An output limited to one connection gives up its old input when it gets a new one. The first
// connect is silent and the second is not, so the events show only the second step: one for Out,
// one for In2, and none for the displaced In.
TEST_F(VxBaseAttributeTest, SingleConnectionOutputMovesToTheNewInput)
{
    out->setAllowsMultipleConnections(false);
    out->connect(in, true);
    out->connect(in2, false);
    EXPECT_EQ(out->connections(), (std::vector<VxBaseAttribute*>{in2}));
    EXPECT_TRUE(in->connections().empty());
    EXPECT_EQ(sourceEvents.events, Strings{"attribute Out 1"});
    EXPECT_EQ(targetEvents.events, Strings{"attribute In2 1"});
}

// Dropping three connections gives one event for each input, in the order they were connected, but
// a single one for the output.
TEST_F(VxBaseAttributeTest, DisconnectAllNotifiesEveryPeerThenItself)
{
    auto* in3 = port(target, "In3", kConnectionInput);
    clearEvents();
    for (VxBaseAttribute* input : {in, in2, in3}) {
        out->connect(input, true);
    }
    out->disconnectAll(false);
    EXPECT_EQ(targetEvents.events, (Strings{"attribute In 1", "attribute In2 1", "attribute In3 1"}));
    EXPECT_EQ(sourceEvents.events, Strings{"attribute Out 1"});
    EXPECT_TRUE(in3->connections().empty());

    // Destroying a connected attribute disconnects it first.
    out->connect(in, true);
    clearEvents();
    // Taken out of its model before the delete, so that the model does not keep a pointer to a
    // destroyed attribute. The pointer is then cleared because the fixture still holds it.
    source->removeAttribute(out);
    delete out;
    out = nullptr;
    EXPECT_TRUE(in->connections().empty());
    EXPECT_EQ(targetEvents.events, Strings{"attribute In 1"});
}

// A copy joins the peers of the original only where the peer allows several connections. Joining a
// single-connection output would move it away from the original, so here Out stays with In and the
// first copy starts unconnected. The second copy is made when In has both Out and Multi as peers,
// and it joins Multi alone.
TEST_F(VxBaseAttributeTest, CopiesShareOnlyMultiConnectionPeers)
{
    out->setAllowsMultipleConnections(false);
    out->connect(in, true);
    auto* copy = in->cloneWithName("In Copy");
    EXPECT_TRUE(copy->connections().empty());
    EXPECT_EQ(out->connections(), (std::vector<VxBaseAttribute*>{in}));

    auto* multi = port(source, "Multi", kConnectionOutput);
    multi->connect(in, true);
    auto* copy2 = in->cloneWithName("In Copy 2");
    EXPECT_EQ(copy2->connections(), (std::vector<VxBaseAttribute*>{multi}));
    EXPECT_TRUE(multi->isConnectedTo(copy2));
    EXPECT_EQ(copy2->connectionType(), kConnectionInput);
    EXPECT_EQ(copy2->className(), "VxAttribute");
}

// The overridden flag is copied only if the attribute is overridable. In the third row the
// original is overridden but not overridable, so the copy is not overridden and the second event
// is missing.
TEST_F(VxBaseAttributeTest, CopiesOfOverriddenAttributesStayOverriddenWhenOverridable)
{
    auto other = VxTestModel::create("Other");
    VxRecordingListener otherEvents;
    other->addListener(&otherEvents);
    struct Case {
        bool overridable;
        bool overridden;
        bool copyOverridden;
        Strings events;
    };
    const Case cases[] = {
        {true, true, true, {"attribute In 4", "attribute In 3"}},
        {true, false, false, {"attribute In 4"}},
        {false, true, false, {"attribute In 4"}},
    };
    for (const Case& c : cases) {
        in->setOverridable(c.overridable);
        in->setOverridden(c.overridden);
        // Removing the previous round's copy may have been reported too, so the list is emptied
        // right before the copy under test is made.
        otherEvents.events.clear();
        VxBaseAttribute* copy = in->cloneForModel(other.get());
        EXPECT_EQ(copy->overridden(), c.copyOverridden);
        EXPECT_EQ(copy->overridable(), c.overridable);
        EXPECT_EQ(otherEvents.events, c.events);
        other->removeAttribute(copy);
        delete copy;
    }
}

// Connections are written by the output as two parallel arrays, where entry i of both describes
// one peer. A peer without a model has no id to store, so it is left out, and if no peer remains
// nothing is written at all.
TEST_F(VxBaseAttributeTest, PackedConnectionsNameOwnedPeersOnly)
{
    auto* orphan = new VxAttribute("Orphan", nullptr);
    orphan->setConnectionType(kConnectionInput, true);
    out->connect(orphan, true);
    // Declared ahead of both contexts that use it, so it is destroyed after them.
    msgpack::zone zone;
    VxPackContext empty(&zone);
    out->packConnections(empty);
    EXPECT_TRUE(empty.isEmpty());

    // In2 is connected before In to show that the arrays follow the order of connecting, with the
    // orphan skipped.
    out->connect(in2, true);
    out->connect(in, true);
    VxPackContext packed(&zone);
    out->packConnections(packed);
    in->packConnections(packed); // an input writes nothing
    std::vector<std::uint32_t> ids;
    ASSERT_TRUE(packed.get("connectedModels", ids));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{target->id(), target->id()}));
    EXPECT_EQ(unpackStringVector(*packed.find("connectedAttributes")), (Strings{"In2", "In"}));
    // It belongs to no model, so the test has to delete it.
    delete orphan;
}

// The link is read from the name alone: after "vx_" comes a model id, and the rest may be missing.
// Without that prefix there is no link. An id that is no number, or is too large like 99999999999,
// reads as 0.
TEST_F(VxBaseAttributeTest, LinkedModelReadsTheIdAfterThePrefix)
{
    VxModelController* store = VxModelController::getInstance();
    auto twelve = VxTestModel::create("Twelve");
    twelve->setId(12);
    store->addModel(twelve, -1);
    auto zero = VxTestModel::create("Zero");
    // A model with id 0 is stored so that an id read as 0 can be told apart from no link, which
    // gives null.
    zero->setId(0);
    store->addModel(zero, -1);
    const std::pair<const char*, std::shared_ptr<VxModel>> cases[] = {
        {"vx_12_Speed", twelve}, {"vx_12", twelve},      {"vx", nullptr}, {"vxa_12_Speed", nullptr},
        {"Speed", nullptr},      {"vx_abc_Speed", zero}, {"vx_", zero},   {"vx_99999999999_S", zero},
    };
    for (const auto& [name, expected] : cases) {
        VxAttribute attribute(name, nullptr);
        EXPECT_EQ(attribute.linkedModel(), expected) << name;
    }
    EXPECT_EQ(makeLinkedAttributeName(twelve.get(), "Speed"), "vx_12_Speed");
}

// The single pair is connected before the arrays, although the record holds it last, which gives
// In and then In2. Of the four array entries only the first connects: 999 is no stored model, one
// name is empty, and "Missing" is no attribute of the target. Reading sends no events.
TEST_F(VxBaseAttributeTest, ReadConnectionsLegacyFirstThenTheArrays)
{
    const std::int32_t legacyId = keyIdForUnpacking("connectedModelId");
    const std::int32_t legacyName = keyIdForUnpacking("attributeName");
    const std::int32_t ids = keyIdForUnpacking("connectedModels");
    const std::int32_t names = keyIdForUnpacking("connectedAttributes");
    const std::uint32_t t = target->id();
    readConnections([&](auto& p) {
        p.pack_map(4);
        p.pack(ids);
        p.pack(std::vector<std::uint32_t>{t, 999, t, t});
        p.pack(names);
        p.pack(Strings{"In2", "In", "", "Missing"});
        p.pack(legacyId);
        p.pack(t);
        p.pack(legacyName);
        p.pack(std::string("In"));
    });
    EXPECT_EQ(out->connections(), (std::vector<VxBaseAttribute*>{in, in2}));
    EXPECT_TRUE(sourceEvents.events.empty());
    EXPECT_TRUE(targetEvents.events.empty());

    // A single-target output keeps only the last input it reads.
    out->disconnectAll(true);
    out->setAllowsMultipleConnections(false);
    readConnections([&](auto& p) {
        p.pack_map(2);
        p.pack(ids);
        p.pack(std::vector<std::uint32_t>{t, t});
        p.pack(names);
        p.pack(Strings{"In", "In2"});
    });
    EXPECT_EQ(out->connections(), (std::vector<VxBaseAttribute*>{in2}));
}

// Three ids with one name connect the first input and skip the other two. The shortage is logged
// once and not once per skipped entry, which the count of line ends checks.
TEST_F(VxBaseAttributeTest, ShortNameArraysSkipTheRestWithOneLogLine)
{
    const std::int32_t ids = keyIdForUnpacking("connectedModels");
    const std::int32_t names = keyIdForUnpacking("connectedAttributes");
    const std::uint32_t t = target->id();
    testing::internal::CaptureStderr();
    readConnections([&](auto& p) {
        p.pack_map(2);
        p.pack(ids);
        p.pack(std::vector<std::uint32_t>{t, t, t});
        p.pack(names);
        p.pack(Strings{"In"});
    });
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(out->connections(), (std::vector<VxBaseAttribute*>{in}));

    // Inputs and settings read nothing; wrong types raise the library's error.
    in->unpackConnections(VxPackContext());
    // The names are checked for their type even though this record has no ids to go with them.
    EXPECT_THROW(readConnections([&](auto& p) {
                     p.pack_map(1);
                     p.pack(names);
                     p.pack(std::vector<int>{1});
                 }),
                 msgpack::type_error);
}
