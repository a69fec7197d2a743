/*
 * Checks how a group renumbers the z orders of its members by their positions. An object is a
 * member when it is a direct child of the game field and its model is a direct child of the
 * group's model. The fixture builds a field with one group on it and keeps the group's model,
 * through which tests change the sorting and the membership. A test places objects, calls update
 * on the group and compares the local z orders.
 */
#include "player/world2d/VxPObjectGroup.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectGroup.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

// A group and plain world objects on a game field.
class VxPObjectGroupTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_field = new Node();
        m_model = makeModel<VxModelObjectGroup>();
        setSorting(true, "gAxisX", "gSortAsc");
        // The pool ends with SetUp and drops the reference it holds, which leaves the field as
        // owner of the group. m_group is a plain pointer that is good until TearDown releases the
        // field.
        engine::AutoreleasePool pool;
        m_group = VxPObjectGroup::create(m_model);
        m_field->addChild(m_group);
        m_group->setGameField(m_field);
    }
    void TearDown() override { m_field->release(); }

    // The group follows these attributes at its next update, so a test may change them after the
    // group was made.
    void setSorting(bool automatic, const std::string& direction, const std::string& order)
    {
        boundAttribute<VxAttributeBool>(*m_model, "Auto Depth Sorting")->setValue(automatic, true);
        boundAttribute<VxAttributeStringList>(*m_model, "Sort Direction")->setValue(direction, true);
        boundAttribute<VxAttributeStringList>(*m_model, "Sort Order")->setValue(order, true);
    }

    // A world object on the field (or under the parent) whose model is a
    // child of the group's model when it is a member.
    VxPObject* object(const Vec2& position, int z, bool member = true, Node* parent = nullptr)
    {
        auto model = makeModel<VxModelObject>();
        if (member)
            m_model->addChild(model, false);
        // new gives one reference and addChild a second. Releasing the first leaves the parent as
        // owner, so the returned pointer must not be used once the object has been removed from
        // it.
        auto* made = new VxPObject(model);
        made->setPosition(position);
        (parent ? parent : m_field)->addChild(made, z);
        made->release();
        // The game field is m_field even for an object under another parent, so such an object
        // differs from a member only by its place in the node tree.
        made->setGameField(m_field);
        return made;
    }

    // The result follows the list passed in, not the drawing order, so expected values line up
    // with the objects as they were created.
    static std::vector<int> zOrders(const std::vector<VxPObject*>& objects)
    {
        std::vector<int> orders;
        for (const VxPObject* object : objects)
            orders.push_back(object->getLocalZOrder());
        return orders;
    }

    Node* m_field = nullptr;
    std::shared_ptr<VxModelObjectGroup> m_model;
    VxPObjectGroup* m_group = nullptr;
};

} // namespace

// Numbering starts at the lowest z order among the members and leaves no gaps: 5, 7, 9 become 5,
// 6, 7. "gAxisX" compares y and "gAxisY" compares x. In the first case (20, 200) has the greatest
// y and gets 5, (30, 100) gets 6 and (10, 50) gets 7, which reads {6, 7, 5} in creation order.
TEST_F(VxPObjectGroupTest, MembersGetConsecutiveZOrdersByTheirPositions)
{
    struct Case {
        const char* direction;
        const char* order;
        std::vector<int> expected;
    };
    // Members at (30, 100), (10, 50), (20, 200) with z orders 5, 7, 9.
    const Case cases[] = {
        {"gAxisX", "gSortAsc", {6, 7, 5}},  // greatest y first
        {"gAxisX", "gSortDesc", {6, 5, 7}}, // smallest y first
        {"gAxisY", "gSortAsc", {5, 7, 6}},  // greatest x first
        {"", "", {7, 5, 6}},                // smallest x first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.order);
        setSorting(true, c.direction, c.order);
        const std::vector<VxPObject*> members = {object(Vec2(30, 100), 5), object(Vec2(10, 50), 7),
                                                 object(Vec2(20, 200), 9)};
        m_group->update(1.0f / 60.0f);
        EXPECT_EQ(zOrders(members), c.expected);
        // Nodes and models both have to go, or the next case would still find members of this one.
        for (VxPObject* member : members)
            member->removeFromParent();
        m_model->removeAllChildren(false);
    }
    EXPECT_EQ(m_group->objectType(), VxPObject::kTypeGroup);
}

// Each outsider misses a condition: stranger and holder have models outside the group, nested sits
// under holder, and the model of deep is a grandchild. The z orders 2, 3 and 4 of deep, stranger
// and nested also show that outsiders have no part in finding the lowest one.
TEST_F(VxPObjectGroupTest, OnlyDirectChildrenOfTheFieldWhoseModelsAreDirectChildrenAreSorted)
{
    VxPObject* high = object(Vec2(0, 300), 20000);
    VxPObject* low = object(Vec2(0, 100), 30000);
    VxPObject* stranger = object(Vec2(0, 200), 3, false);
    VxPObject* holder = object(Vec2(0, 0), 50000, false);
    VxPObject* nested = object(Vec2(0, 400), 4, true, holder);
    // A model below a member's model is no member.
    auto grandchild = makeModel<VxModelObject>();
    high->getModel()->addChild(grandchild, false);
    auto* deep = new VxPObject(grandchild);
    deep->setPosition(Vec2(0, 500));
    m_field->addChild(deep, 2);
    deep->release();

    m_group->update(0.0f);
    // The first z order is at most 10000.
    EXPECT_EQ(zOrders({high, low}), (std::vector<int>{10000, 10001}));
    EXPECT_EQ(zOrders({stranger, holder, nested, deep}), (std::vector<int>{3, 50000, 4, 2}));
}

TEST_F(VxPObjectGroupTest, NothingChangesWithoutAutomaticSortingOrMembers)
{
    setSorting(false, "gAxisX", "gSortAsc");
    VxPObject* first = object(Vec2(0, 10), 1);
    VxPObject* second = object(Vec2(0, 20), 2);
    m_group->update(0.0f);
    EXPECT_EQ(zOrders({first, second}), (std::vector<int>{1, 2}));

    // The group runs nothing of a world object's update.
    setSorting(true, "gAxisX", "gSortAsc");
    // A plain world object would take on the requested state in its next update. The group stays
    // idle but still sorts: y 20 goes before y 10, so second gets 1 and first gets 2.
    m_group->requestState(VxPObject::kStateDying);
    m_group->update(0.0f);
    EXPECT_EQ(zOrders({first, second}), (std::vector<int>{2, 1}));
    EXPECT_EQ(m_group->state(), VxPObject::kStateIdle);

    // Both nodes stay on the field, but their models no longer belong to the group, so the 8 set
    // by hand stands.
    m_model->removeAllChildren(false);
    first->setLocalZOrder(8);
    m_group->update(0.0f);
    EXPECT_EQ(first->getLocalZOrder(), 8);
}

// Less-than is false both ways when one side is not a number, so on its own it gives a sort no
// consistent order. Such positions need a fixed rank, here above the real numbers.
TEST_F(VxPObjectGroupTest, APositionThatIsNoNumberSortsAsTheGreatest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Enough members for the sort to leave its insertion sort behind.
    std::vector<VxPObject*> members;
    for (int i = 0; i < 64; ++i) {
        // Each fifth y, from i = 0 to 60, is not a number, 13 in all. The others are scattered and
        // distinct, since 101 is prime and i stays below it: i = 1, 2, 3 give 37, 74, 10.
        const float y = i % 5 == 0 ? nan : static_cast<float>((i * 37) % 101);
        members.push_back(object(Vec2(0, y), 100 + i));
    }
    m_group->update(0.0f);

    // Turns the numbering round: slot 0 belongs to z order 100, the lowest one given out above.
    // The checks hold only if the 64 z orders are exactly 100 to 163 with none used twice.
    std::vector<VxPObject*> drawn(members.size(), nullptr);
    for (VxPObject* member : members) {
        const int slot = member->getLocalZOrder() - 100;
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, static_cast<int>(drawn.size()));
        ASSERT_EQ(drawn[static_cast<std::size_t>(slot)], nullptr);
        drawn[static_cast<std::size_t>(slot)] = member;
    }
    // "gSortAsc": not-a-number first, then the greatest y to the smallest.
    const std::size_t nans = 13;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const float y = drawn[i]->getPositionY();
        EXPECT_EQ(std::isnan(y), i < nans) << i;
        // At i = 13 the member before is still not a number and the comparison would fail, so
        // pairs are compared from 14 on.
        if (i > nans) {
            EXPECT_GE(drawn[i - 1]->getPositionY(), y) << i;
        }
    }
}
