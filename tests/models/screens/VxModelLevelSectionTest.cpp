/*
 * Exercises a level section model: its attribute list, its change notices, the filtered lists it
 * derives from its children, and what its copies share or duplicate. The tests build small trees
 * through the model factories, change them with addChild and removeChild, and read the derived
 * lists back after each change. A separate test looks sections up through the shared model
 * controller, which the fixture empties before and after each test. Cloning is checked at two
 * levels, for the child models themselves and for the references that linkers hold to their
 * siblings.
 */
#include "models/screens/VxModelLevelSection.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/objects/VxModelObject.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// An entity of the asset entity's kind but of another class.
class VxTestEntityKind : public VxModelEntityAsset {
    VX_DECLARE_MODEL_IDENTITY(VxTestEntityKind)

public:
    explicit VxTestEntityKind(const std::string& name) : VxModelEntityAsset(name) {}
};

// Goes with VX_DECLARE_MODEL_IDENTITY inside the class. The second argument names the parent,
// which has to agree with the C++ base class.
VX_DEFINE_MODEL_CLASS(VxTestEntityKind, VxModelEntityAsset)

using Section = std::shared_ptr<VxModelLevelSection>;

// The controller is a singleton, so models stored by one test would still be there in the next.
// Clearing on both sides also protects a test from what ran before this fixture.
class LevelSection : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // The cast is unchecked and relies on the factory really making a VxModelLevelSection.
    static Section newSection() { return std::static_pointer_cast<VxModelLevelSection>(createVxModelLevelSection()); }
};

TEST_F(LevelSection, AttributesInOrderWithDefaults)
{
    // The limits are the lowest and highest finite float, printed with six significant digits, so
    // they mean the attribute has no narrower range.
    const std::string full = " in [-3.40282e+38, 3.40282e+38]";
    const std::vector<std::string> expected = {
        "Name: VxAttributeString = \"\"",
        "Init Section: VxAttributeBool = false",
        "Muted: VxAttributeBool = false",
        "Solo: VxAttributeBool = false",
        "Start Distance: VxAttributeFloat = 0" + full,
        "End Distance: VxAttributeFloat = -1" + full,
        "Width: VxAttributeFloat = 0" + full,
        "Play Cooldown: VxAttributeFloat = 0" + full,
    };
    Section section = newSection();
    EXPECT_EQ(describeAttributes(*section), expected);
    EXPECT_EQ(describeAttributes(*section->clone(false, false)), expected);
    EXPECT_EQ(section->className(), "VxModelLevelSection");
    EXPECT_TRUE(section->isKindOf(VxModel::staticTypeHash()));
    EXPECT_FALSE(section->isKindOf(VxModelObject::staticTypeHash()));
}

TEST_F(LevelSection, PlayCooldownIsCutTowardZero)
{
    // Cutting toward zero turns -2.7 into -2, where rounding down would give -3. 1e20 does not fit
    // in 32 bits, and a plain C++ cast of it is undefined, so the getter has to answer with the
    // nearest integer limit.
    const std::vector<std::pair<float, std::int32_t>> cases = {
        {2.7f, 2}, {-2.7f, -2}, {0.0f, 0}, {1e20f, 2147483647}, {-1e20f, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : cases) {
        // A fresh section for each row keeps an earlier value from affecting the next result.
        Section section = newSection();
        static_cast<VxAttributeFloat*>(section->attribute("Play Cooldown"))->setValue(c.first, true);
        EXPECT_EQ(section->playCooldown(), c.second) << c.first;
    }
}

TEST_F(LevelSection, MutedAndSoloNotifyOnlyChanges)
{
    Section section = newSection();
    VxRecordingListener listener;
    section->addListener(&listener);
    section->setMuted(true);
    section->setMuted(true);
    section->setSolo(true);
    section->setSolo(true);
    section->setSolo(false);
    EXPECT_TRUE(section->muted());
    EXPECT_FALSE(section->solo());
    // Five setter calls give three events, because the second setMuted(true) and the second
    // setSolo(true) change nothing. Switching solo off again is a change and is reported like
    // switching it on.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Muted 0", "attribute Solo 0", "attribute Solo 0"}));
    // The section was given the address of a local object. That object is declared after the
    // section and so destroyed first, which is why it is unregistered here.
    section->removeListener(&listener);
}

TEST_F(LevelSection, ObjectListFollowsTheObjectChildrenOnly)
{
    Section section = newSection();
    auto first = createVxModelObject();
    auto camera = createVxModelCamera();
    auto linker = createVxModelEntityLinker();
    auto second = createVxModelObject();
    // The two objects are deliberately separated by a camera and a linker, so a position in the
    // object list differs from the position among the children: second is child 3 but object 1.
    for (const auto& child : {first, camera, linker, second}) {
        section->addChild(child, true);
    }
    EXPECT_EQ(section->objectList(), (std::vector<std::shared_ptr<VxModel>>{first, second}));
    EXPECT_EQ(section->objectAt(1), second);
    // An index equal to the list size is already outside and gives null instead of failing.
    EXPECT_EQ(section->objectAt(2), nullptr);
    EXPECT_EQ(section->entityLinkers(), (std::vector<std::shared_ptr<VxModel>>{linker}));

    // Removal has to update the derived list as well as the children; second then moves from index
    // 1 to index 0.
    section->removeChild(first, true);
    EXPECT_EQ(section->objectList(), (std::vector<std::shared_ptr<VxModel>>{second}));
    section->removeAllChildren(true);
    EXPECT_TRUE(section->objectList().empty());
    EXPECT_EQ(section->objectAt(0), nullptr);
}

TEST_F(LevelSection, CopiesTakeOverThePlayStateAndShareOrCloneChildren)
{
    Section source = newSection();
    // Neither value appears in the attribute list checked above, so copying attributes alone would
    // lose them. The clone further down must carry both over.
    source->setRemainingCooldown(3);
    source->setLayDistance(120.5f);
    auto object = createVxModelObject();
    source->addChild(object, true);

    Section target = newSection();
    // This child exists to be displaced: after the copy the target holds the source's object and
    // nothing of its own.
    target->addChild(createVxModelObject(), true);
    target->copyChildrenFrom(source, false, false, true);
    // Repeating the copy must not add the object a second time. The target shares the very same
    // object here, whereas clone(true, false) below makes a new one.
    target->copyChildrenFrom(source, false, false, true);
    EXPECT_EQ(target->children(), (VxModelList{object}));
    EXPECT_EQ(target->objectList(), (std::vector<std::shared_ptr<VxModel>>{object}));

    auto copy = std::static_pointer_cast<VxModelLevelSection>(source->clone(true, false));
    EXPECT_EQ(copy->remainingCooldown(), 3);
    EXPECT_FLOAT_EQ(copy->layDistance(), 120.5f);
    ASSERT_EQ(copy->objectList().size(), 1u);
    EXPECT_NE(copy->objectAt(0), object);
    EXPECT_EQ(copy->objectAt(0)->className(), "VxModelObject");
}

TEST_F(LevelSection, ADeepCopyJoinsItsLinkersToTheCopiedEntities)
{
    using Entity = std::shared_ptr<VxModelEntityAsset>;
    using Linker = std::shared_ptr<VxModelEntityLinker>;
    Section source = newSection();
    Entity first = makeModel<VxModelEntityAsset>("First");
    Entity second = makeModel<VxModelEntityAsset>("Second");
    Entity other = makeModel<VxTestEntityKind>("Other");
    Entity outside = makeModel<VxModelEntityAsset>("Outside");
    Linker inner = makeModel<VxModelEntityLinker>("Inner");
    Linker toOther = makeModel<VxModelEntityLinker>("To other");
    Linker toOutside = makeModel<VxModelEntityLinker>("To outside");
    inner->setEntities(first, second);
    toOther->setEntities(other, first);
    // This linker gets one entity that is never added to the section and one empty side, the two
    // cases where a copy has nothing to redirect.
    toOutside->setEntities(outside, nullptr);
    // The order matters because the checks below go by index: entities are children 0 to 2 and
    // linkers are children 3 to 5.
    for (const std::shared_ptr<VxModel>& child :
         std::vector<std::shared_ptr<VxModel>>{first, second, other, inner, toOther, toOutside}) {
        source->addChild(child, true);
    }

    auto copy = std::static_pointer_cast<VxModelLevelSection>(source->clone(true, false));
    const auto& children = copy->children();
    ASSERT_EQ(children.size(), 6u);
    // The cast is unchecked, so the index must be 3, 4 or 5, where the linkers stand.
    auto linker = [&](std::size_t index) { return std::static_pointer_cast<VxModelEntityLinker>(children[index]); };
    EXPECT_EQ(copy->entityLinkers().size(), 3u);
    EXPECT_EQ(linker(3)->entityA(), children[0]);
    EXPECT_EQ(linker(3)->entityB(), children[1]);
    EXPECT_NE(children[0], first);
    // The clone of an entity of another class gives an empty side.
    EXPECT_EQ(linker(4)->entityA(), nullptr);
    // The two sides are resolved separately: an empty first side does not stop the second from
    // finding the copy of first.
    EXPECT_EQ(linker(4)->entityB(), children[0]);
    // An entity outside the section stays; an empty side stays empty.
    EXPECT_EQ(linker(5)->entityA(), outside);
    EXPECT_EQ(linker(5)->entityB(), nullptr);
    // The source's linkers still join the source's entities.
    EXPECT_EQ(inner->entityA(), first);
    EXPECT_EQ(inner->entityB(), second);
    EXPECT_EQ(toOther->entityA(), other);
}

TEST_F(LevelSection, SectionsOfAModelAreItsDirectSectionChildrenInStoreOrder)
{
    auto store = VxModelController::getInstance();
    auto parent = VxTestModel::create("Parent");
    Section later = newSection();
    Section earlier = newSection();
    Section nested = newSection();
    Section stranger = newSection();
    // The store receives earlier before later, while the parent below receives them the other way
    // round. The expected result can therefore come from store order alone, not from child order.
    for (const auto& section : {earlier, later, nested, stranger}) {
        store->addModel(section, -1);
    }
    parent->addChild(later, true);
    parent->addChild(earlier, true);
    auto group = createVxModelObject();
    parent->addChild(group, true);
    // Being a grandchild through the group, nested must be left out, and so must stranger, which
    // is stored but has no parent.
    group->addChild(nested, true);
    EXPECT_EQ(rawPointers(levelSectionsOf(parent)), (std::vector<VxModel*>{earlier.get(), later.get()}));
    EXPECT_TRUE(levelSectionsOf(nullptr).empty());
}

} // namespace
