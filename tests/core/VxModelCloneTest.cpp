/*
 * Checks which parts of a copied model are new and which are shared with the source: children,
 * ids, entries in the store, component lists and attribute pointers. The models are linked with
 * addChild and copied through clone, or through the copy constructor followed by copyChildrenFrom.
 * Pointers are compared as well as names, since a copy has the same name as its source. The store
 * is one shared instance, so the fixture empties it around each test.
 */
#include "core/VxModelCompound.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttribute.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/screens/VxModelRandomNode.h"
#include "models/screens/VxModelScreen.h"

#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VxModelCloneTest : public testing::Test {
protected:
    void SetUp() override { store->clearAllModels(); }
    void TearDown() override { store->clearAllModels(); }

    VxModelController* store = VxModelController::getInstance();
};

} // namespace

// A deep clone makes new models down to the grandchild, while a shallow one shares the children
// and becomes a further parent of them. Either way the copy itself gets a new id.
TEST_F(VxModelCloneTest, CloneDeepOrShallowRegisteredOrNot)
{
    struct Case {
        bool deep;
        bool registerCopy;
        bool sourceRegistered;
    };
    const Case cases[] = {
        {false, false, true}, {false, true, true},  {true, false, true},
        {true, true, true},   {false, true, false}, {true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "deep " << c.deep << " register " << c.registerCopy << " registered "
                                        << c.sourceRegistered);
        // Each case starts from an empty store, so models of the case before cannot satisfy its
        // lookups.
        store->clearAllModels();
        auto screen = makeModel<VxModelScreen>("Menu");
        auto image = makeModel<VxModelObjectImage>("Logo");
        auto grandchild = makeModel<VxModelComponentTimer>();
        screen->addChild(image, true);
        image->addChild(grandchild, true);
        if (c.sourceRegistered) {
            store->addModel(screen, -1);
        }

        std::shared_ptr<VxModel> copy = screen->clone(c.deep, c.registerCopy);
        EXPECT_EQ(copy->className(), "VxModelScreen");
        EXPECT_EQ(copy->name(), "Menu");
        // Ids rise in the order of making and the grandchild was made last, so a larger id shows
        // that the copy took a new one and did not keep its source's.
        EXPECT_GT(copy->id(), grandchild->id());
        // Asking for registration is not enough: the copy of an unregistered source stays out of
        // the store as well.
        const bool registered = c.registerCopy && c.sourceRegistered;
        // Comparing the outcome with the flag checks both ways, found when it should be and
        // missing when it should not.
        EXPECT_EQ(store->getModel(copy->id()) == copy, registered);
        ASSERT_EQ(copy->children().size(), 1u);
        std::shared_ptr<VxModel> copiedChild = copy->children().front();
        if (c.deep) {
            EXPECT_NE(copiedChild, image);
            EXPECT_NE(copiedChild->id(), image->id());
            EXPECT_EQ(copiedChild->name(), "Logo");
            ASSERT_EQ(copiedChild->children().size(), 1u);
            std::shared_ptr<VxModel> copiedGrandchild = copiedChild->children().front();
            EXPECT_NE(copiedGrandchild, grandchild);
            // The copied descendants share the fate of the copied root: all of them are in the
            // store or none is.
            EXPECT_EQ(store->getModel(copiedChild->id()) == copiedChild, registered);
            EXPECT_EQ(store->getModel(copiedGrandchild->id()) == copiedGrandchild, registered);
            // The original image keeps its one parent, so the deep copy left no link to itself in
            // the source tree.
            EXPECT_EQ(image->parents().size(), 1u);
        } else {
            EXPECT_EQ(copiedChild, image);
            // The shared image lists both parents in the order they were linked, the source screen
            // first.
            EXPECT_EQ(rawPointers(image->parents()), (std::vector<VxModel*>{screen.get(), copy.get()}));
        }
    }
}

// Groups differ from screens: even a shallow clone, which elsewhere shares the children, comes out
// empty. The name and the registration are carried over as usual.
TEST_F(VxModelCloneTest, GroupCloneHasNoChildren)
{
    auto group = makeModel<VxModelObjectGroup>("Layer");
    group->addChild(makeModel<VxModelObjectImage>(), true);
    store->addModel(group, -1);
    for (bool deep : {false, true}) {
        std::shared_ptr<VxModel> copy = group->clone(deep, true);
        EXPECT_EQ(copy->className(), "VxModelObjectGroup");
        EXPECT_EQ(copy->name(), "Layer");
        EXPECT_TRUE(copy->children().empty());
        EXPECT_EQ(store->getModel(copy->id()), copy);
    }
}

// The component list is kept apart from the child list and has an order of its own, that of
// addition. The image "Q" is a child but no component, so it is in the first list only.
TEST_F(VxModelCloneTest, ComponentChildrenFollowTheOrderOfAddition)
{
    auto compound = makeModel<VxModelAsset>();
    auto p = makeModel<VxModelComponentDelay>("P");
    auto q = makeModel<VxModelObjectImage>("Q");
    auto r = makeModel<VxModelComponentTimer>("R");
    auto s = makeModel<VxModelComponentDelay>("S");
    compound->addChild(p, true);
    compound->addChild(q, true);
    compound->addChild(r, true);
    EXPECT_EQ(rawPointers(compound->componentChildren()), (std::vector<VxModel*>{p.get(), r.get()}));

    // First among the children, last among the components.
    compound->insertChild(s, 0, true);
    EXPECT_EQ(compound->children().front(), s);
    EXPECT_EQ(rawPointers(compound->componentChildren()), (std::vector<VxModel*>{p.get(), r.get(), s.get()}));

    // A copy starts without components and takes them with shared children.
    auto copy = std::static_pointer_cast<VxModelAsset>(adoptModel(new VxModelAsset(*compound)));
    EXPECT_TRUE(copy->componentChildren().empty());
    copy->copyChildrenFrom(compound, false, false, true);
    // The children are taken over in child order, S, P, Q, R, and this becomes the copy's order of
    // addition. Its list is therefore S, P, R where the source has P, R, S.
    EXPECT_EQ(rawPointers(copy->componentChildren()), (std::vector<VxModel*>{s.get(), p.get(), r.get()}));

    // Taking a child out removes it from the component list too, and the others keep their order.
    compound->removeChild(p, true);
    EXPECT_EQ(rawPointers(compound->componentChildren()), (std::vector<VxModel*>{r.get(), s.get()}));
    compound->removeAllChildren(true);
    EXPECT_TRUE(compound->componentChildren().empty());
}

// loadAttribute and selfAttribute point to attributes in the model's own list. A copy has to point
// to its own ones, or a change made through the copy would reach the source.
TEST_F(VxModelCloneTest, PortsOfNodesAndComponentsAreBoundInCopies)
{
    auto node = makeModel<VxModelRandomNode>("Random");
    auto component = makeModel<VxModelComponentDelay>("Delay");
    // The order of the names is compared too, with "Name" first and the ports among the other
    // attributes.
    EXPECT_EQ(attributeNames(*node), (std::vector<std::string>{"Name", "Load", "Out 1", "Out 2", "Out 3"}));
    EXPECT_EQ(attributeNames(*component), (std::vector<std::string>{"Name", "Self", "Delay", "In", "Reset", "Out"}));
    ASSERT_NE(node->loadAttribute(), nullptr);
    EXPECT_EQ(node->loadAttribute()->connectionType(), kConnectionInput);
    EXPECT_TRUE(node->loadAttribute()->connections().empty());
    EXPECT_EQ(component->selfAttribute()->connectionType(), kConnectionOutput);

    auto nodeCopy = std::static_pointer_cast<VxModelNode>(node->clone(false, false));
    auto componentCopy = std::static_pointer_cast<VxModelComponent>(component->clone(false, false));
    // The first check ties the pointer to the copy's own list by name, the second shows that it is
    // not the source's attribute.
    EXPECT_EQ(nodeCopy->loadAttribute(), nodeCopy->attribute("Load"));
    EXPECT_NE(nodeCopy->loadAttribute(), node->loadAttribute());
    EXPECT_EQ(nodeCopy->loadAttribute()->connectionType(), kConnectionInput);
    EXPECT_EQ(componentCopy->selfAttribute(), componentCopy->attribute("Self"));
    EXPECT_NE(componentCopy->selfAttribute(), component->selfAttribute());
}
