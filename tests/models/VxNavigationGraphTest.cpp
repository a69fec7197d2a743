/*
 * Checks the nodes of the navigation graph: their attributes and kinds, the links they rebuild
 * from stored records, their default names, and how a random node picks where to go. Records are
 * packed by hand with key ids from the installed key table, then given to unpackConnections or
 * unpackAttributes. The random node tests also install a recording controller, since destination()
 * opens its choice through the installed one. The model store, the key table and the controller
 * are shared state, so the fixtures set up what they need before each test.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributePoint.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/screens/VxModelRandomNode.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxNode.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "models/screens/VxNodeUIStart.h"
#include "player/screens/VxNavigationController.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One expected row per node class: the function that makes it, its attributes in order as
// describeAttributes prints them, and the kinds it must answer to, its own class included.
struct NodeGolden {
    const char* className;
    std::shared_ptr<VxModel> (*creator)();
    Lines attributes;
    Lines kinds;
};

// googletest finds this printer by argument lookup, so it has to stay in the namespace of
// NodeGolden. Without it a failing row would be shown as raw bytes.
void PrintTo(const NodeGolden& c, std::ostream* os)
{
    *os << c.className;
}

class NavigationNodes : public testing::TestWithParam<NodeGolden> {
protected:
    // The expected default names end in 1, which holds only while no stored model of the class has
    // taken that number.
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

std::uint32_t hashOf(const std::string& className)
{
    static const std::map<std::string, std::uint32_t> hashes = {
        {"VxModel", VxModel::staticTypeHash()},         {"VxModelCompound", VxModelCompound::staticTypeHash()},
        {"VxModelNode", VxModelNode::staticTypeHash()}, {"VxModelRandomNode", VxModelRandomNode::staticTypeHash()},
        {"VxNode", VxNode::staticTypeHash()},           {"VxNodeScene", VxNodeScene::staticTypeHash()},
        {"VxNodeUI", VxNodeUI::staticTypeHash()},       {"VxNodeUIStart", VxNodeUIStart::staticTypeHash()},
    };
    // A name missing from the table throws std::out_of_range, so a mistyped kind in a row fails
    // the test.
    return hashes.at(className);
}

TEST_P(NavigationNodes, AttributesInOrderAndKinds)
{
    const NodeGolden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    EXPECT_EQ(describeAttributes(*model), c.attributes);
    // The copy must show the same texts as its source, the name included: a copy of New World 1
    // does not move on to New World 2.
    std::shared_ptr<VxModel> copy = model->clone(true, false);
    EXPECT_EQ(copy->className(), c.className);
    EXPECT_EQ(describeAttributes(*copy), c.attributes);
    for (const std::string& kind : c.kinds) {
        EXPECT_TRUE(model->isKindOf(hashOf(kind))) << kind;
    }
    EXPECT_FALSE(model->isKindOf(VxModelScreen::staticTypeHash()));
}

// The class name becomes the last part of the test name. googletest needs these to be unique and
// made of letters, digits and underscores, so a second row for one class would need another naming
// function.
INSTANTIATE_TEST_SUITE_P(
    Rows, NavigationNodes,
    testing::Values(NodeGolden{"VxNodeScene",
                               createVxNodeScene,
                               {"Name: VxAttributeString = \"New World 1\"", "Position: VxAttributePoint = (0, 0)",
                                "Load: VxAttribute role 1", "UI: VxAttribute role 2"},
                               {"VxNodeScene", "VxNode", "VxModel"}},
                    NodeGolden{"VxNodeUI",
                               createVxNodeUI,
                               {"Name: VxAttributeString = \"New UI 1\"", "Position: VxAttributePoint = (0, 0)",
                                "Load: VxAttribute role 1"},
                               {"VxNodeUI", "VxNode", "VxModel"}},
                    NodeGolden{"VxNodeUIStart",
                               createVxNodeUIStart,
                               {"Name: VxAttributeString = \"New UI 1\"", "Position: VxAttributePoint = (0, 0)",
                                "---: VxAttribute", "Load: VxAttribute role 2"},
                               {"VxNodeUIStart", "VxNodeUI", "VxNode", "VxModel"}},
                    NodeGolden{"VxModelRandomNode",
                               createVxModelRandomNode,
                               {"Name: VxAttributeString = \"Random\"", "Load: VxAttribute role 1",
                                "Out 1: VxAttribute role 2 single", "Out 2: VxAttribute role 2 single",
                                "Out 3: VxAttribute role 2 single"},
                               {"VxModelRandomNode", "VxModelNode", "VxModelCompound", "VxModel"}}),
    [](const testing::TestParamInfo<NodeGolden>& info) { return std::string(info.param.className); });

class NavigationGraph : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        store->clearAllModels();
        // Names that no node has at the start, such as Next or Extra, need keys as well, because
        // the records below use them as entry names.
        installStandardKeys({"attributesCount", "outputNames", "Position", "Load", "UI", "---", "Next", "Back", "Extra",
                             "Out 1", "Out 2", "Out 3", "Out 4", "Out 5"});
    }
    void TearDown() override { store->clearAllModels(); }

    // A connections entry of older files: {"connectedModelId": id,
    // "attributeName": "Load"}.
    static void packLegacyLink(msgpack::packer<msgpack::sbuffer>& p, std::uint32_t id)
    {
        // The header promises two pairs, so exactly two keys with their values must follow.
        // Callers pack the entry's own key first, and this map becomes its value.
        p.pack_map(2);
        p.pack(keyIdForUnpacking("connectedModelId"));
        p.pack(id);
        p.pack(keyIdForUnpacking("attributeName"));
        p.pack(std::string("Load"));
    }

    VxModelController* store = nullptr;
};

TEST_F(NavigationGraph, LinksAreMadeAgainOnlyWhenTheStoredCountDiffers)
{
    auto target = addNewModel<VxNodeUI>("Menu");
    auto other = addNewModel<VxNodeUI>("Options");

    // The count equals the node's: the named entry stays unread.
    auto same = addNewModel<VxNodeUI>("Same");
    msgpack::object_handle equal = packed([&](auto& p) {
        p.pack_map(2);
        p.pack(keyIdForUnpacking("attributesCount"));
        // A new UI node has three attributes, Name, Position and Load, so this count agrees and
        // the Next entry makes no link.
        p.pack(3u);
        p.pack(keyIdForUnpacking("Next"));
        packLegacyLink(p, target->id());
    });
    same->unpackConnections(VxPackContext::fromObject(equal.get()));
    EXPECT_EQ(attributeNames(*same), (Lines{"Name", "Position", "Load"}));

    // Without a count the links are made, each reading its connection;
    // entries of the record's own keys, a zero id, an empty map and one with
    // only the current connection keys make none.
    auto node = addNewModel<VxNodeScene>("World");
    msgpack::object_handle missing = packed([&](auto& p) {
        // Eight entries follow and none of them is attributesCount. The number has to be changed
        // together with the entries, or the record can no longer be read properly.
        p.pack_map(8);
        p.pack(keyIdForUnpacking("id"));
        p.pack(node->id());
        p.pack(keyIdForUnpacking("children"));
        p.pack(std::vector<std::uint32_t>{});
        p.pack(keyIdForUnpacking("Next"));
        packLegacyLink(p, target->id());
        p.pack(keyIdForUnpacking("Back"));
        packLegacyLink(p, other->id());
        p.pack(keyIdForUnpacking("Extra"));
        packLegacyLink(p, 0);
        p.pack(keyIdForUnpacking("Out 2"));
        p.pack_map(0);
        p.pack(keyIdForUnpacking("Out 4"));
        p.pack_map(2);
        p.pack(keyIdForUnpacking("connectedModels"));
        p.pack(std::vector<std::uint32_t>{target->id()});
        p.pack(keyIdForUnpacking("connectedAttributes"));
        p.pack(std::vector<std::string>{"Load"});
        // The node's own link reads its connection as before.
        p.pack(keyIdForUnpacking("UI"));
        packLegacyLink(p, other->id());
    });
    node->unpackConnections(VxPackContext::fromObject(missing.get()));
    Lines names = attributeNames(*node);
    // Four attributes of the node's own plus Next and Back. The check stops the test on a wrong
    // size, because the next lines step four names into the list.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(Lines(names.begin(), names.begin() + 4), (Lines{"Name", "Position", "Load", "UI"}));
    // Compared without regard to order, so the test does not fix which of the two new links is
    // made first.
    EXPECT_EQ(std::multiset<std::string>(names.begin() + 4, names.end()), (std::multiset<std::string>{"Next", "Back"}));
    for (const auto& [name, to] :
         {std::pair{"Next", target.get()}, std::pair{"Back", other.get()}, std::pair{"UI", other.get()}}) {
        VxBaseAttribute* link = node->attribute(name);
        EXPECT_EQ(describeAttribute(*link), std::string(name) + ": VxAttribute role 2") << name;
        // Stops the test when there is no connection, since front() on an empty list is undefined.
        ASSERT_EQ(link->connections().size(), 1u) << name;
        EXPECT_EQ(link->connections().front()->model(), to) << name;
        // UI has the same role as the two new links and is connected like them, yet on a scene
        // node it still counts as a non-link attribute.
        EXPECT_EQ(node->isNonLinkAttribute(link), std::string(name) == "UI") << name;
    }

    // Written again, the count makes a second reading add nothing.
    msgpack::zone zone;
    VxPackContext written(&zone);
    node->packConnections(written);
    std::uint32_t count = 0;
    ASSERT_TRUE(written.get("attributesCount", count));
    EXPECT_EQ(count, 6u);
    // The count of 6 written above matches this copy, so reading the record must not give it a
    // second Next or Back.
    auto copy = std::static_pointer_cast<VxNodeScene>(node->clone(false, false));
    msgpack::object_handle again = reread(written.toObject());
    copy->unpackConnections(VxPackContext::fromObject(again.get()));
    EXPECT_EQ(attributeNames(*copy), names);
    EXPECT_EQ(copy->attribute("Next")->connections().front()->model(), target.get());
}

TEST_F(NavigationGraph, BadCountsIdsAndEntriesAreTypeErrors)
{
    auto target = addNewModel<VxNodeUI>("Menu");
    // The first text is shown when a case fails. The first two cases hold a bad count; the other
    // two have no count, so their Next entry is read and its bad content is met.
    const std::vector<std::pair<const char*, VxPackWriter>> cases = {
        {"negative count",
         [](auto& p) {
             p.pack_map(1);
             p.pack(keyIdForUnpacking("attributesCount"));
             p.pack(-3);
         }},
        {"count above 32 bits",
         [](auto& p) {
             p.pack_map(1);
             p.pack(keyIdForUnpacking("attributesCount"));
             // Cut down to 32 bits this would be 0, so it has to be refused and not converted.
             p.pack(std::uint64_t(1) << 32);
         }},
        {"entry that is no map",
         [](auto& p) {
             p.pack_map(1);
             p.pack(keyIdForUnpacking("Next"));
             p.pack(7);
         }},
        {"id that is a text",
         [](auto& p) {
             p.pack_map(1);
             p.pack(keyIdForUnpacking("Next"));
             p.pack_map(1);
             p.pack(keyIdForUnpacking("connectedModelId"));
             p.pack(std::string("12"));
         }},
    };
    for (const auto& [label, write] : cases) {
        // Each case gets a node of its own, so whatever a failed reading leaves behind cannot
        // affect the next case.
        auto node = makeModel<VxNodeUI>("Broken");
        msgpack::object_handle record = packed(write);
        EXPECT_THROW(node->unpackConnections(VxPackContext::fromObject(record.get())), msgpack::type_error) << label;
    }
    // A key id the table does not know: the table's lookup error.
    auto node = makeModel<VxNodeUI>("Unknown");
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(900);
        packLegacyLink(p, target->id());
    });
    EXPECT_THROW(node->unpackConnections(VxPackContext::fromObject(record.get())), std::out_of_range);
}

TEST_F(NavigationGraph, LinksAndTheWorldsUiLinkAreNoNonLinkAttributes)
{
    auto world = makeModel<VxNodeScene>("World");
    auto start = makeModel<VxNodeUIStart>("Begin");
    // Load gives different answers because its role differs: it has role 1 on the scene node but
    // role 2, like the outputs, on VxNodeUIStart, where it is a link. The attribute named with
    // dashes has no role and so is no link.
    const std::vector<std::tuple<VxBaseNode*, const char*, bool>> cases = {
        {world.get(), "Name", true}, {world.get(), "Position", true}, {world.get(), "Load", true},
        {world.get(), "UI", true},   {start.get(), "---", true},      {start.get(), "Load", false},
    };
    for (const auto& [node, name, nonLink] : cases) {
        EXPECT_EQ(node->isNonLinkAttribute(node->attribute(name)), nonLink) << node->name() << " " << name;
    }
    // On a UI node an output named "UI" is a link like any other.
    auto ui = makeModel<VxNodeUI>("Menu");
    // The exception for UI belongs to the scene node and not to the name. Once this attribute is
    // made an output of a plain UI node, it counts as a link.
    auto* link = new VxAttribute("UI", ui.get());
    link->setConnectionType(kConnectionOutput, true);
    EXPECT_FALSE(ui->isNonLinkAttribute(link));
}

TEST_F(NavigationGraph, ANodesScreenIsItsFirstChildOfTheScreenKind)
{
    auto node = addNewModel<VxNodeUI>("Menu");
    EXPECT_EQ(node->screen(), nullptr);
    node->addChild(addNewModel<VxModelObjectImage>("Picture"), true);
    EXPECT_EQ(node->screen(), nullptr);
    // A VxModelScreenScene counts as a screen too. It is added first and wins over the second
    // child, although that one bears the node's own name.
    auto world = addNewModel<VxModelScreenScene>("World");
    auto screen = addNewModel<VxModelScreen>("Menu");
    node->addChild(world, true);
    node->addChild(screen, true);
    EXPECT_EQ(node->screen(), world);
}

TEST_F(NavigationGraph, DefaultNamesTakeTheFirstFreeNumberOfTheirOwnClass)
{
    // With 1 and 3 taken, the next default name fills the gap with 2 and does not go on to 4.
    addNewModel<VxNodeScene>("New World 1");
    addNewModel<VxNodeScene>("New World 3");
    EXPECT_EQ(makeModel<VxNodeScene>("")->name(), "New World 2");
    // VxNodeUIStart is a kind of VxNodeUI, but its names are counted apart, so New UI 1 is still
    // free for the plain UI node below.
    addNewModel<VxNodeUIStart>("New UI 1");
    EXPECT_EQ(makeModel<VxNodeUI>("")->name(), "New UI 1");
    EXPECT_EQ(makeModel<VxNodeUI>("Given")->name(), "Given");
}

TEST_F(NavigationGraph, OutputNamesMakeFurtherSingleOutputsInListOrder)
{
    auto node = makeModel<VxModelRandomNode>("Random");
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("outputNames"));
        p.pack_array(4);
        p.pack(std::string("Out 5"));
        p.pack(std::string("Out 2"));
        // This name is packed as five raw bytes, without a closing zero, and must be taken as a
        // text like the others.
        p.pack_bin(5);
        p.pack_bin_body("Out 4", 5);
        p.pack(std::string("Out 5"));
    });
    node->unpackAttributes(VxPackContext::fromObject(record.get()));
    // The three outputs of the node's own come first. Out 5 is then added, Out 2 is passed over
    // because it exists, Out 4 follows, and the second Out 5 adds nothing. The names are not
    // sorted.
    const Lines expected = {"Name", "Load", "Out 1", "Out 2", "Out 3", "Out 5", "Out 4"};
    EXPECT_EQ(attributeNames(*node), expected);
    EXPECT_EQ(describeAttribute(*node->attribute("Out 4")), "Out 4: VxAttribute role 2 single");

    // Written and read again, a node keeps them.
    msgpack::zone zone;
    VxPackContext written(&zone);
    node->packAttributes(written);
    msgpack::object_handle again = reread(written.toObject());
    // A new node starts with only three outputs, so Out 5 and Out 4 can come only from the written
    // record, and in the same order.
    auto read = makeModel<VxModelRandomNode>("Random");
    read->unpackAttributes(VxPackContext::fromObject(again.get()));
    EXPECT_EQ(attributeNames(*read), expected);

    // An element that is no text.
    msgpack::object_handle bad = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("outputNames"));
        p.pack_array(2);
        // The first element is a good name, so the error has to come from the number after it.
        p.pack(std::string("Out 6"));
        p.pack(6);
    });
    EXPECT_THROW(makeModel<VxModelRandomNode>("Random")->unpackAttributes(VxPackContext::fromObject(bad.get())),
                 msgpack::type_error);
}

// Stands in for the navigation controller: records every model it is asked
// to open and answers it; a node answers with its destination, as the real
// controller does.
class RecordingNavigator : public VxNavigationController {
public:
    std::shared_ptr<VxModel> open(const std::shared_ptr<VxModel>& model) override
    {
        // Recorded before the node is asked. Its destination() may call open again, and this keeps
        // the list in the order of the calls, outermost first.
        opened.push_back(model);
        if (auto node = modelKindCast<VxModelNode>(model)) {
            return node->destination();
        }
        return model;
    }
    std::vector<std::shared_ptr<VxModel>> opened;
};

class RandomNodes : public NavigationGraph {
protected:
    void SetUp() override
    {
        // The base set-up clears the store and installs the keys. The recorder must then be in
        // place before a test calls destination().
        NavigationGraph::SetUp();
        navigator = new RecordingNavigator();
        VxNavigationController::installInstance(navigator);
    }
    void TearDown() override
    {
        // Takes the recorder out before the models are cleared, in the reverse order of the
        // set-up.
        VxNavigationController::installInstance(nullptr);
        NavigationGraph::TearDown();
    }

    static void link(VxModel& from, const std::string& output, VxModel& to)
    {
        // Connects the named output of one model to the Load input of another. The output must
        // exist, as it is used without a check.
        from.attribute(output)->connect(to.attribute("Load"), true);
    }

    RecordingNavigator* navigator = nullptr;
};

TEST_F(RandomNodes, NoneConnectedOpensNothing)
{
    auto node = addNewModel<VxModelRandomNode>("Random");
    EXPECT_EQ(node->destination(), nullptr);
    EXPECT_TRUE(navigator->opened.empty());
}

TEST_F(RandomNodes, OneConnectedOutputIsOpenedOnce)
{
    auto node = addNewModel<VxModelRandomNode>("Random");
    auto screen = addNewModel<VxModelScreen>("Menu");
    link(*node, "Out 2", *screen);
    // Out 1 and Out 3 stay unconnected. Several draws make it likely that a choice among all three
    // outputs, and not just the connected one, would show.
    for (int draw = 0; draw < 5; ++draw) {
        // Emptied for each draw, so the list compared below holds the opens of that draw alone.
        navigator->opened.clear();
        EXPECT_EQ(node->destination(), screen);
        EXPECT_EQ(navigator->opened, (std::vector<std::shared_ptr<VxModel>>{screen}));
    }
}

TEST_F(RandomNodes, EveryConnectedOutputIsChosenOverManyDraws)
{
    auto node = addNewModel<VxModelRandomNode>("Random");
    std::vector<std::shared_ptr<VxModel>> screens;
    for (const char* output : {"Out 1", "Out 2", "Out 3"}) {
        screens.push_back(addNewModel<VxModelScreen>(output));
        link(*node, output, *screens.back());
    }
    std::map<VxModel*, int> chosen;
    // With even odds, the chance that a given output is missed in all 300 draws is two thirds to
    // the power of 300, about 1 in 10 to the 53rd. The test asks only that each is chosen at least
    // once, not that the shares are equal.
    for (int draw = 0; draw < 300; ++draw) {
        ++chosen[node->destination().get()];
    }
    // Each draw opens its choice exactly once, so 300 draws leave 300 records.
    EXPECT_EQ(navigator->opened.size(), 300u);
    for (const auto& screen : screens) {
        // Looking up a screen that was never chosen adds it with a count of 0, which then fails
        // the comparison.
        EXPECT_GT(chosen[screen.get()], 0) << screen->name();
    }
}

TEST_F(RandomNodes, RandomNodesLeadingToEachOtherEndEmptyWithOneLine)
{
    auto first = addNewModel<VxModelRandomNode>("First");
    auto second = addNewModel<VxModelRandomNode>("Second");
    // Each node has only this one connected output, so every draw leads to the other node and the
    // chain has no end of its own.
    link(*first, "Out 1", *second);
    link(*second, "Out 1", *first);
    testing::internal::CaptureStderr();
    EXPECT_EQ(first->destination(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    // One line break means one message for the whole chain, not one for each nested call on the
    // way back.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("[VxModelRandomNode]"), std::string::npos) << log;
    // Opening second is the first record, opening first again the second, and so on. After 64
    // opens the next destination() gives up without opening anything, and its empty result is
    // passed back through all the calls.
    EXPECT_EQ(navigator->opened.size(), 64u);
}

} // namespace
