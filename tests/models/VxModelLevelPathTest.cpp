/*
 * Checks how a level path keeps a position for its children, keyed by child id, and what happens
 * to that map on reading, writing, cloning and sharing of children. The fixture empties the global
 * model store, makes one path and installs the keys that records use. Tests then feed the path
 * msgpack records through readPositions and look at the outcome through positionsOf. Two smaller
 * tests fix the attribute list and the kind that each shape text gives.
 */
#include "models/entities/VxModelLevelPath.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeSprite.h"
#include "support/VxAttributeDescription.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Positions = std::vector<std::pair<std::uint32_t, float>>;

class VxModelLevelPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        path = std::static_pointer_cast<VxModelLevelPath>(createVxModelLevelPath());
        std::vector<std::string> names = attributeNames(*path);
        // The position map is not an attribute of the path, so attributeNames does not give its
        // key and it is added by hand.
        names.push_back("childrenPosMap");
        installStandardKeys(names);
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    static void readPositions(VxModelLevelPath& target, const VxPackWriter& write)
    {
        unpackRecord(target, {{"childrenPosMap", write, true}});
    }
    static void readPositions(VxModelLevelPath& target, const Positions& positions)
    {
        readPositions(target, [&](auto& packer) {
            // The header announces the number of pairs that follow, repeated ids included: a list
            // of ids 7, 9 and 7 goes out as three pairs, and it is left to the path to settle the
            // duplicate.
            packer.pack_map(static_cast<std::uint32_t>(positions.size()));
            for (const auto& entry : positions) {
                packer.pack(entry.first);
                packer.pack(entry.second);
            }
        });
    }
    // The stored positions of the ids asked, NaN for an id without one.
    static std::vector<float> positionsOf(const VxModelLevelPath& target, const std::vector<std::uint32_t>& ids)
    {
        std::vector<float> positions;
        for (const std::uint32_t id : ids) {
            float position = 0;
            // An id without a position comes back as -1000. That works as a marker because no test
            // stores this value, while a stored negative such as -2 can still be told apart from a
            // missing one.
            positions.push_back(target.childPosition(id, position) ? position : -1000);
        }
        return positions;
    }
    // A path with two children at 1.5 and 3.
    std::shared_ptr<VxModelLevelPath> pathWithChildren()
    {
        for (const char* name : {"First", "Second"}) {
            path->addChild(VxTestModel::create(name), true);
        }
        // Positions are keyed by id, so the children have to be in place before a record can name
        // them. The first child gets 1.5 and the second 3.
        readPositions(*path, {{path->children()[0]->id(), 1.5f}, {path->children()[1]->id(), 3.0f}});
        return path;
    }

    std::shared_ptr<VxModelLevelPath> path;
};

} // namespace

TEST_F(VxModelLevelPathTest, APathHasItsGoldenAttributes)
{
    // These bounds are the lowest and highest finite float in six digits, so the three float
    // attributes are not limited any further.
    const std::string full = " in [-3.40282e+38, 3.40282e+38]";
    EXPECT_EQ(describeAttributes(*path), entityLines("", {
                                                             "Texture: VxAttributeSprite",
                                                             "Shape: VxAttributeStringList = \"\"",
                                                             "Physics: VxAttributeBool = false",
                                                             "Material: VxAttributeStringList = \"\"",
                                                             "Incandescence: VxAttributeFloat = 0" + full,
                                                             "Specular Intensity: VxAttributeFloat = 0" + full,
                                                             "Specular Hardness: VxAttributeFloat = 0" + full,
                                                         }));
    // The cast is unchecked and relies on the class that the list above expects for this
    // attribute.
    const auto* texture = static_cast<const VxAttributeSprite*>(path->attribute("Texture"));
    EXPECT_TRUE(texture->excludedFromAtlas());
    EXPECT_FALSE(texture->optionFlag());
    EXPECT_EQ(describeAttributes(*path->clone(false, false)), describeAttributes(*path));
}

TEST_F(VxModelLevelPathTest, ShapeTextsGiveTheirKinds)
{
    // Kinds 0 to 3 belong to four exact texts. Other texts give 4, here the empty one and
    // kcylinder, which differs from kCylinder only in the case of one letter.
    const std::pair<const char*, int> cases[] = {{"kStrip", 0},       {"kCylinder", 1}, {"kCubeInside", 2},
                                                 {"kCubeOutside", 3}, {"", 4},          {"kcylinder", 4}};
    for (const auto& c : cases) {
        static_cast<VxAttributeStringList*>(path->attribute("Shape"))->setValue(c.first, true);
        EXPECT_EQ(path->shapeKind(), c.second) << c.first;
    }
}

TEST_F(VxModelLevelPathTest, ARecordsPositionsReplaceTheMap)
{
    float position = 0;
    EXPECT_FALSE(path->childPosition(7, position));
    // A key given twice keeps its later value; integers are numbers too.
    readPositions(*path, {{7, 1.25f}, {9, 2.0f}, {7, 4.5f}});
    EXPECT_EQ(positionsOf(*path, {7, 9, 8}), (std::vector<float>{4.5f, 2.0f, -1000}));
    // The packer takes the wire type from the C++ type, so -2 goes out as an integer and 0.5 as a
    // double, and both must end up as floats. 4294967295 is the largest id that fits 32 bits. Id 7
    // is not named again, so it is gone afterwards.
    readPositions(*path, [](auto& packer) {
        packer.pack_map(2);
        packer.pack(11);
        packer.pack(-2);
        packer.pack(4294967295u);
        packer.pack(0.5);
    });
    EXPECT_EQ(positionsOf(*path, {7, 11, 4294967295u}), (std::vector<float>{-1000, -2, 0.5f}));

    // A record without the key leaves the map; an empty map clears it.
    unpackRecord(*path, {{"Shape", [](auto& packer) { packer.pack(std::string("kStrip")); }}});
    EXPECT_EQ(positionsOf(*path, {11}), std::vector<float>{-2});
    readPositions(*path, Positions{});
    EXPECT_EQ(positionsOf(*path, {11, 4294967295u}), (std::vector<float>{-1000, -1000}));
}

TEST_F(VxModelLevelPathTest, MalformedPositionsAreTypeErrorsThatKeepTheMap)
{
    // Gives the map a known entry, so that each failed reading below can be seen to have left it
    // alone.
    readPositions(*path, {{3, 1.0f}});
    const std::vector<VxPackWriter> cases = {
        [](auto& packer) { packer.pack(std::string("none")); },
        [](auto& packer) {
            packer.pack_map(1);
            packer.pack(-4);
            packer.pack(1.0f);
        },
        [](auto& packer) {
            packer.pack_map(1);
            // One more than the largest 32-bit id. Cut down to 32 bits it would become 0, so it
            // has to be refused and not converted.
            packer.pack(std::uint64_t(1) << 32);
            packer.pack(1.0f);
        },
        [](auto& packer) {
            packer.pack_map(1);
            packer.pack(5);
            packer.pack(std::string("1.5"));
        },
        [](auto& packer) {
            packer.pack_map(1);
            packer.pack(5);
            // A bool is no number here, although C++ itself would turn it into 1.
            packer.pack(true);
        },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(readPositions(*path, cases[i]), msgpack::type_error);
        // Id 3 shows that the old map is still there, and id 5 that nothing of the refused record
        // was added to it.
        EXPECT_EQ(positionsOf(*path, {3, 5}), (std::vector<float>{1.0f, -1000}));
    }
}

TEST_F(VxModelLevelPathTest, ADeepCloneHoldsThePositionsUnderTheClonesIds)
{
    pathWithChildren();
    const std::uint32_t first = path->children()[0]->id();
    const std::uint32_t second = path->children()[1]->id();
    // The first argument asks for the children to be cloned too. The clones get ids of their own,
    // so the positions have to move to new keys.
    auto clone = std::static_pointer_cast<VxModelLevelPath>(path->clone(true, false));
    ASSERT_EQ(clone->children().size(), 2u);
    EXPECT_NE(clone->children()[0], path->children()[0]);
    // The cloned children answer 1.5 and 3, while the ids of the originals find nothing in the
    // clone's map.
    EXPECT_EQ(positionsOf(*clone, {clone->children()[0]->id(), clone->children()[1]->id(), first, second}),
              (std::vector<float>{1.5f, 3.0f, -1000, -1000}));
    // A copy on its own has no positions.
    auto copy = std::static_pointer_cast<VxModelLevelPath>(VxModelLevelPath::createModelCopy(*path));
    EXPECT_EQ(positionsOf(*copy, {first, second}), (std::vector<float>{-1000, -1000}));
}

TEST_F(VxModelLevelPathTest, SharedChildrenBringThePositionsTheTargetLacks)
{
    pathWithChildren();
    const std::uint32_t first = path->children()[0]->id();
    const std::uint32_t second = path->children()[1]->id();
    auto target = std::static_pointer_cast<VxModelLevelPath>(createVxModelLevelPath());
    // The target already has a position for the first child, so the copy below meets one id that
    // is taken and one that is free.
    readPositions(*target, {{first, 9.0f}});
    target->copyChildrenFrom(path, false, false, false);
    // The children are the same objects in both paths and keep their ids, so positions can be
    // taken over without changing keys. The target's own 9 stays and only the missing 3 is added.
    EXPECT_EQ(target->children(), path->children());
    EXPECT_EQ(positionsOf(*target, {first, second}), (std::vector<float>{9.0f, 3.0f}));

    // From a source of another class only the children come.
    auto plain = VxTestModel::create("Plain");
    plain->addChild(VxTestModel::create("Child"), true);
    auto other = std::static_pointer_cast<VxModelLevelPath>(createVxModelLevelPath());
    other->copyChildrenFrom(plain, true, false, false);
    EXPECT_EQ(other->children().size(), 1u);
}

TEST_F(VxModelLevelPathTest, PositionsAreWrittenUnderTheirIdsAndReadBack)
{
    pathWithChildren();
    const std::uint32_t first = path->children()[0]->id();
    const std::uint32_t second = path->children()[1]->id();
    VxPackContext noZone;
    EXPECT_THROW(
        {
            try {
                // The inner try checks the message and throws again, because EXPECT_THROW by
                // itself only looks at the type.
                path->packAttributes(noZone);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "Zone not set");
                throw;
            }
        },
        std::logic_error);

    // The context holds a pointer to the zone. Declared first, the zone is destroyed last and
    // outlives the context.
    msgpack::zone zone;
    VxPackContext context(&zone);
    path->packAttributes(context);
    const msgpack::object* stored = context.find("childrenPosMap");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ((stored->as<std::map<std::uint32_t, float>>()),
              (std::map<std::uint32_t, float>{{first, 1.5f}, {second, 3.0f}}));
    msgpack::object_handle written = reread(context.toObject());
    auto readBack = std::static_pointer_cast<VxModelLevelPath>(createVxModelLevelPath());
    // The new path has no children, yet it answers for both ids afterwards: positions are kept by
    // id whether or not such a child is present.
    readBack->unpackAttributes(VxPackContext::fromObject(written.get()));
    EXPECT_EQ(positionsOf(*readBack, {first, second}), (std::vector<float>{1.5f, 3.0f}));

    // Collected names and the collecting switch are shared state. They are emptied before the
    // check and again after it, so that no names leak from or into other tests.
    clearCollectedKeyNames();
    setCollectingKeys(true);
    path->collectKeys();
    setCollectingKeys(false);
    EXPECT_EQ(collectedKeyNames().count("childrenPosMap"), 1u);
    clearCollectedKeyNames();
}
