/*
 * The tests build a small wired group, clone it in different ways, and check where the links of
 * the copies lead. SetUp connects the output of X to an input inside the group and to one outside
 * it, so a single clone shows both how inner links move to the copies and how outer ones stay. A
 * shared listener records events while cloning runs. Every test starts from a cleared model store,
 * and TearDown unhooks the listener before the fixture destroys it.
 */
#include "VxComponentModelTesting.h"

#include "core/attributes/VxAttributeBool.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentGroup.h"
#include "models/components/VxModelComponentRemove.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using componenttest::created;

namespace {

using Models = VxModelList;

// A group with children X (a delay) and Y (a remove), X's "Out" wired to
// Y's "Enabled", and an input outside the group that X's "Out" also feeds.
class VxModelComponentGroupTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        group = created<VxModelComponentGroup>("VxModelComponentGroup");
        x = created("VxModelComponentDelay");
        y = created("VxModelComponentRemove");
        outside = created("VxModelComponentDelay");
        group->addChild(x, true);
        group->addChild(y, true);
        out(x)->connect(enabled(y), true);
        out(x)->connect(outside->attribute("Reset"), true);
    }
    void TearDown() override
    {
        // The loop covers the four models even in tests that never called listenToAll, so no model
        // that outlives the test keeps a pointer to the fixture's listener.
        for (const std::shared_ptr<VxModel>& model : Models{group, x, y, outside}) {
            model->removeListener(&listener);
        }
        VxModelController::getInstance()->clearAllModels();
    }

    static VxBaseAttribute* out(const std::shared_ptr<VxModel>& model) { return model->attribute("Out"); }
    static VxBaseAttribute* enabled(const std::shared_ptr<VxModel>& model) { return model->attribute("Enabled"); }
    void listenToAll()
    {
        for (const std::shared_ptr<VxModel>& model : Models{group, x, y, outside}) {
            model->addListener(&listener);
        }
    }

    VxRecordingListener listener;
    std::shared_ptr<VxModelComponentGroup> group;
    std::shared_ptr<VxModel> x;
    std::shared_ptr<VxModel> y;
    std::shared_ptr<VxModel> outside;
};

} // namespace

TEST_F(VxModelComponentGroupTest, AFreshGroupHasOnlyNameAndSelf)
{
    // The list names every attribute a new group has, so adding one to the class means adding its
    // line here.
    componenttest::expectGoldenLists({{"VxModelComponentGroup",
                                       {
                                           "Name: VxAttributeString = \"\"",
                                           "Self: VxAttribute role 2",
                                       }}});
}

TEST_F(VxModelComponentGroupTest, ADeepCloneWiresTheCopiesToEachOther)
{
    // SetUp has already made its connections by now, so only events raised during the clone can be
    // recorded.
    listenToAll();
    // The first argument asks for copies of the children, the second for registration of the
    // copies in the store.
    auto copy = group->clone(true, false);
    ASSERT_EQ(copy->children().size(), 2u);
    const std::shared_ptr<VxModel>& x2 = copy->children()[0];
    const std::shared_ptr<VxModel>& y2 = copy->children()[1];
    EXPECT_EQ(x2->className(), "VxModelComponentDelay");
    EXPECT_EQ(y2->className(), "VxModelComponentRemove");
    EXPECT_NE(x2, x);
    EXPECT_NE(y2, y);

    // Both ends of this link have copies, so the copy of X must feed the copy of Y and no longer Y
    // itself.
    EXPECT_TRUE(out(x2)->isConnectedTo(enabled(y2)));
    EXPECT_FALSE(out(x2)->isConnectedTo(enabled(y)));
    // The outside input takes several links: it keeps the copy's.
    EXPECT_TRUE(out(x2)->isConnectedTo(outside->attribute("Reset")));
    // The source's own links stay; its output also feeds the copied input,
    // as the attribute copy made it.
    EXPECT_TRUE(out(x)->isConnectedTo(enabled(y)));
    EXPECT_TRUE(out(x)->isConnectedTo(outside->attribute("Reset")));
    EXPECT_TRUE(out(x)->isConnectedTo(enabled(y2)));
    // The re-pointing told no listener of the models wired.
    EXPECT_TRUE(listener.events.empty()) << listener.events.front();
}

TEST_F(VxModelComponentGroupTest, AShallowCloneSharesTheChildren)
{
    auto copy = group->clone(false, false);
    // Comparing shared pointers compares identity, so this holds only if the copy lists the very
    // same X and Y in the same order.
    EXPECT_EQ(copy->children(), (Models{x, y}));
    EXPECT_EQ(copy->className(), "VxModelComponentGroup");
    EXPECT_TRUE(out(x)->isConnectedTo(enabled(y)));
}

TEST_F(VxModelComponentGroupTest, NestedGroupsAndSelfLinksAreCopiedByTheirOwnRules)
{
    // X's "Out" also feeds its own "In"; an inner group holds Z fed by X.
    out(x)->connect(x->attribute("In"), true);
    auto inner = created<VxModelComponentGroup>("VxModelComponentGroup");
    std::shared_ptr<VxModel> z = created("VxModelComponentRemove");
    inner->addChild(z, true);
    group->addChild(inner, true);
    // Z sits one level below the group, so this link runs from a direct child to a grandchild.
    out(x)->connect(enabled(z), true);

    auto copy = group->clone(true, false);
    ASSERT_EQ(copy->children().size(), 3u);
    const std::shared_ptr<VxModel>& x2 = copy->children()[0];
    // The children keep their order X, Y, inner group, which puts the copied inner group at index
    // 2.
    const std::shared_ptr<VxModel>& inner2 = copy->children()[2];
    ASSERT_EQ(inner2->children().size(), 1u);
    const std::shared_ptr<VxModel>& z2 = inner2->children()[0];
    EXPECT_NE(z2, z);
    // For a self link the source and the target have the same copy, so the link must end on the
    // copy's own input.
    EXPECT_TRUE(out(x2)->isConnectedTo(x2->attribute("In")));
    EXPECT_FALSE(out(x2)->isConnectedTo(x->attribute("In")));
    // Z is not a child of the group itself: the copy of X stays on Z.
    EXPECT_TRUE(out(x2)->isConnectedTo(enabled(z)));
}

TEST_F(VxModelComponentGroupTest, AnEmptyGroupsDeepCloneHasNoChildren)
{
    auto empty = created<VxModelComponentGroup>("VxModelComponentGroup");
    empty->setName("Empty");
    // The listener is added after setName, so the rename cannot show up among the events.
    empty->addListener(&listener);
    auto copy = empty->clone(true, false);
    EXPECT_TRUE(copy->children().empty());
    EXPECT_EQ(copy->name(), "Empty");
    EXPECT_TRUE(listener.events.empty());
    // TearDown visits only the four fixture models, so this local group has to drop the listener
    // itself.
    empty->removeListener(&listener);
}

TEST_F(VxModelComponentGroupTest, RegisteredCopiesFollowTheRegisterFlag)
{
    VxModelController* store = VxModelController::getInstance();
    for (const std::shared_ptr<VxModel>& model : Models{group, x, y}) {
        store->addModel(model, -1);
    }
    auto copy = group->clone(true, true);
    // Looking up the copy's id must return the copy itself, which shows that it is stored under
    // that id.
    EXPECT_EQ(store->getModel(copy->id()), copy);
    for (const std::shared_ptr<VxModel>& child : copy->children()) {
        EXPECT_EQ(store->getModel(child->id()), child);
    }
}
