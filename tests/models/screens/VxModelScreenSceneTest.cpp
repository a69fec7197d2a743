/*
 * Exercises the screen scene model, which combines its own attributes with values and objects
 * supplied by its children. Component children can take over the speeds and deletion thresholds,
 * and section children add their objects to the world's list and may provide the init section. The
 * tests read the same getters before and after children are added, removed or reloaded, so they
 * show which source is in force at each stage. Further tests cover shallow and deep copies and the
 * lookup of a world by key in the shared controller, which is cleared around each test.
 */
#include "models/screens/VxModelScreenScene.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeString.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScreen.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using World = std::shared_ptr<VxModelScreenScene>;
using Models = std::vector<std::shared_ptr<VxModel>>;

// Clearing the controller on both sides matters most for the lookup by key, where a world left
// over from another test would be found instead of a new one being made.
class WorldModel : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    static World newWorld() { return std::static_pointer_cast<VxModelScreenScene>(createVxModelScreenScene()); }

    // The name must belong to an existing float attribute: the result of the lookup is cast
    // unchecked and used at once.
    static void setFloat(VxModel& model, const char* name, float value)
    {
        static_cast<VxAttributeFloat*>(model.attribute(name))->setValue(value, true);
    }

    // The init flag has no setter in use here, so it is set through the attribute by name; worlds
    // pick their init section by this flag.
    static std::shared_ptr<VxModelLevelSection> section(bool init)
    {
        auto made = std::static_pointer_cast<VxModelLevelSection>(createVxModelLevelSection());
        static_cast<VxAttributeBool*>(made->attribute("Init Section"))->setValue(init, true);
        return made;
    }

    // The depth is what the copy test varies between characters, so that some in different
    // sections agree and others do not.
    static std::shared_ptr<VxModel> character(std::int32_t zDepth)
    {
        auto made = std::static_pointer_cast<VxModelObject>(createVxModelObjectAssetCharacter());
        made->setZDepth(zDepth);
        return made;
    }
};

TEST_F(WorldModel, AttributesFollowThoseOfTheScreen)
{
    const std::string full = " in [-3.40282e+38, 3.40282e+38]";
    // The leading rows come from a real screen, so this test follows changes to the parent class
    // and fixes just the rows the world adds.
    std::vector<std::string> expected = describeAttributes(*createVxModelScreen());
    const std::vector<std::string> own = {
        "Gravity: VxAttributePoint = (0, -50)",
        "Time Warp: VxAttributeFloat = 1" + full,
        "Game Speed Min: VxAttributeFloat = 0" + full,
        "Game Speed Max: VxAttributeFloat = 0" + full,
        "Speed Increase: VxAttributeFloat = 0" + full,
        "Friction: VxAttributeFloat = 0" + full,
        "Velocity Drag: VxAttributeFloat = 1" + full,
        "Bounce: VxAttributeFloat = 0" + full,
        "Score Multiplier: VxAttributeFloat = 1" + full,
        "Game Direction: VxAttributeFloat = 0" + full,
        "Camera Smooth: VxAttributeFloat = 0.2" + full,
        "Align Camera Borders: VxAttributeBool = false",
        "Back Deletion Threshold: VxAttributeFloat = 300" + full,
        "Sides Deletion Threshold: VxAttributeFloat = 550" + full,
        "Object Frame Rect: VxAttributeRect = (0, 0, 1, 1)",
        "Object Frame State 1: VxAttributeFrameEdgeState",
        "Object Frame State 2: VxAttributeFrameEdgeState",
        "Object Frame State 3: VxAttributeFrameEdgeState",
        "Object Frame State 4: VxAttributeFrameEdgeState",
    };
    // Checks that a model's list begins with the screen's rows and returns the remainder. The
    // model must have at least that many rows, or the iterators would run past the end. EXPECT_EQ
    // is needed because ASSERT_EQ cannot be used in a function that returns a value.
    const auto ownOf = [&](const VxModel& model) {
        const std::vector<std::string> lines = describeAttributes(model);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
        return std::vector<std::string>(lines.begin() + expected.size(), lines.end());
    };
    World world = newWorld();
    EXPECT_EQ(ownOf(*world), own);
    // The clone is checked in the same two parts, so a wrong order or a lost default in a copy
    // fails here as well.
    EXPECT_EQ(ownOf(*world->clone(false, false)), own);
    EXPECT_TRUE(world->isKindOf(VxModelScreen::staticTypeHash()));
    const engine::Rect frame = world->objectFrameRect();
    EXPECT_EQ((std::vector<float>{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}),
              (std::vector<float>{0, 0, 1, 1}));
}

TEST_F(WorldModel, ComponentChildrenReplaceTheSpeedsAndThresholds)
{
    World world = newWorld();
    // The values 1, 2 and 3 are the world's own speeds. They differ from the components' 10, 20
    // and 30, so each result reveals its source.
    setFloat(*world, "Game Speed Min", 1);
    setFloat(*world, "Game Speed Max", 2);
    setFloat(*world, "Speed Increase", 3);
    auto forced = createVxModelComponentForcedMovement();
    // Attributes are looked up by their exact text, so this string has to stay the same, letter
    // for letter, as the name the component registers.
    setFloat(*forced, "Froce Min", 10);
    setFloat(*forced, "Force Max", 20);
    setFloat(*forced, "Force Increase", 30);
    auto later = createVxModelComponentForcedMovement();
    setFloat(*later, "Froce Min", 11);
    auto threshold = createVxModelComponentDeletionThreshold();
    setFloat(*threshold, "Back Deletion Threshold", 40);
    setFloat(*threshold, "Sides Deletion Threshold", 50);

    // The lambda captures by reference and calls the getters anew each time, so one helper serves
    // to compare the state before and after every change.
    auto speeds = [&] {
        return std::vector<float>{world->gameSpeedMin(), world->gameSpeedMax(), world->speedIncrease(),
                                  world->backDeletionThreshold(), world->sidesDeletionThreshold()};
    };
    // No component is attached yet: the speeds are those set above, and 300 and 550 are the
    // default thresholds.
    EXPECT_EQ(speeds(), (std::vector<float>{1, 2, 3, 300, 550}));
    world->addChild(forced, true);
    world->addChild(threshold, true);
    EXPECT_EQ(speeds(), (std::vector<float>{10, 20, 30, 40, 50}));
    // A component added at run time takes over from an earlier one of its class, so the minimum
    // goes from 10 to 11 although forced is still a child.
    world->addChild(later, true);
    EXPECT_EQ(world->gameSpeedMin(), 11);
    // After a load the first of each class holds again.
    msgpack::sbuffer buffer;
    // An empty map is a valid record with no entries, enough to make the world choose its
    // components again from the children it already has.
    msgpack::packer<msgpack::sbuffer>(buffer).pack_map(0);
    const msgpack::object_handle record = msgpack::unpack(buffer.data(), buffer.size());
    world->unpackConnections(VxPackContext::fromObject(record.get()));
    EXPECT_EQ(world->gameSpeedMin(), 10);
    // After the reload forced is the component in use. Removing it brings back the world's own 1,
    // 2 and 3, even though later is still a child; the world does not move on to the next
    // component.
    world->removeChild(forced, true);
    world->removeChild(threshold, true);
    EXPECT_EQ(speeds(), (std::vector<float>{1, 2, 3, 300, 550}));
}

TEST_F(WorldModel, FrameStatesOutsideTheFourEdgesAreZero)
{
    World world = newWorld();
    // The attribute names count from 1 while objectFrameState counts from 0, so index 0 reads
    // "Object Frame State 1". Filling the four with a nonzero state proves that the zeros for -1
    // and 4 come from the range check and not from an unset edge.
    for (int i = 1; i <= 4; ++i) {
        static_cast<VxAttributeFrameEdgeState*>(world->attribute("Object Frame State " + std::to_string(i)))
            ->setValue(kFrameEdgeBlock, true);
    }
    EXPECT_EQ(world->objectFrameState(-1), 0);
    EXPECT_EQ(world->objectFrameState(0), 1);
    EXPECT_EQ(world->objectFrameState(3), 1);
    EXPECT_EQ(world->objectFrameState(4), 0);
}

TEST_F(WorldModel, SectionsAddTheirObjectsAndChildren)
{
    World world = newWorld();
    auto own = createVxModelObject();
    auto first = section(false);
    auto second = section(true);
    auto firstObject = createVxModelObject();
    auto secondObject = createVxModelObject();
    first->addChild(firstObject, true);
    second->addChild(secondObject, true);
    // Without any section there is no init section, and the answer is null.
    EXPECT_EQ(world->initSection(), nullptr);
    world->addChild(first, true);
    world->addChild(own, true);
    world->addChild(second, true);
    // The world's own objects come first, whatever the order of adding: first was added before
    // own, yet its object follows. Section objects then keep the order of their sections.
    EXPECT_EQ(world->objectList(), (Models{own, firstObject, secondObject}));
    EXPECT_EQ(world->initSection(), second);
    // The object is not a direct child of the world, so the search has to look inside the
    // sections.
    EXPECT_TRUE(world->containsModel(secondObject));
    EXPECT_TRUE(world->containsModel(first));
    EXPECT_FALSE(world->containsModel(createVxModelObject()));
    // Removing the section withdraws what it supplied, both the init section and the object inside
    // it.
    world->removeChild(second, true);
    EXPECT_EQ(world->initSection(), nullptr);
    EXPECT_FALSE(world->containsModel(secondObject));
}

TEST_F(WorldModel, ADeepCopyCopiesTheSectionsAndLeavesTheSourceAlone)
{
    World world = newWorld();
    auto init = section(true);
    auto played = section(false);
    auto hero = character(5);
    auto other = character(9);
    init->addChild(hero, true);
    init->addChild(other, true);
    auto group = createVxModelObjectGroup();
    // This character shares depth 5 with hero in the init section, while unmatched has a depth
    // that no init character has. The group's unchanged order is then checked after both kinds of
    // copy.
    auto matched = character(5);
    auto unmatched = character(7);
    auto plain = createVxModelObject();
    for (const auto& child : {plain, matched, unmatched}) {
        group->addChild(child, true);
    }
    played->addChild(group, true);
    world->addChild(init, true);
    world->addChild(played, true);

    // A shallow copy shares everything and swaps nothing.
    auto shallow = std::static_pointer_cast<VxModelScreenScene>(world->clone(false, false));
    EXPECT_EQ(group->children(), (VxModelList{plain, matched, unmatched}));
    EXPECT_EQ(shallow->sections().size(), 2u);

    // A group's copy holds no children, so a deep copy finds no character to
    // swap; it copies the sections, keeps the init section's characters and
    // leaves the source alone.
    auto copy = std::static_pointer_cast<VxModelScreenScene>(world->clone(true, false));
    ASSERT_EQ(copy->sections().size(), 2u);
    // The flag is copied with the section, so the copy finds an init section of its own, and it
    // must be a different model from the source's.
    auto copiedInit = copy->initSection();
    ASSERT_NE(copiedInit, nullptr);
    EXPECT_NE(copiedInit, init);
    EXPECT_EQ(copiedInit->children().size(), 2u);
    // Index 1 is the copy of played, since sections keep the order in which they were added. Its
    // single child is the copied group.
    EXPECT_EQ(copy->sections()[1]->children().size(), 1u);
    EXPECT_EQ(group->children(), (VxModelList{plain, matched, unmatched}));

    // Without an init section a deep copy only copies.
    static_cast<VxAttributeBool*>(init->attribute("Init Section"))->setValue(false, true);
    auto noInit = std::static_pointer_cast<VxModelScreenScene>(world->clone(true, false));
    EXPECT_EQ(noInit->initSection(), nullptr);
    EXPECT_EQ(noInit->sections().size(), 2u);
}

TEST_F(WorldModel, FindOrCreateFindsOnlyWorldsByKey)
{
    auto store = VxModelController::getInstance();
    // A plain screen with the same key is stored first. It is of the parent class and must not be
    // returned, although its key matches.
    auto screen = createVxModelScreen();
    static_cast<VxAttributeString*>(screen->attribute("Key"))->setValue("Level", true);
    store->addModel(screen, -1);
    World made = findOrCreateScreenScene("Level");
    EXPECT_EQ(made->key(), "Level");
    // The new world is already in the store under its id, so the caller does not have to add it.
    EXPECT_EQ(store->getModel(made->id()), made);
    // The second call must find the world made by the first; a count of one below confirms that no
    // duplicate was stored.
    EXPECT_EQ(findOrCreateScreenScene("Level"), made);
    EXPECT_EQ(store->getModelsOfClass<VxModelScreenScene>().size(), 1u);
}

} // namespace
