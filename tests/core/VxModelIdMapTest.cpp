#include "core/VxModelIdMap.h"

#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<VxModel> makeModel()
{
    return VxModelController::getInstance()->classFactory.at("VxModelSprite")();
}

// The entries forEach visits, by id.
std::map<std::uint32_t, VxModel*> entriesOf(const VxModelIdMap& map)
{
    std::map<std::uint32_t, VxModel*> entries;
    map.forEach([&](std::uint32_t id, const std::shared_ptr<VxModel>& model) {
        EXPECT_TRUE(entries.emplace(id, model.get()).second) << "id " << id << " visited twice";
    });
    return entries;
}

class VxModelIdMapTest : public testing::Test {
protected:
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

} // namespace

// Small, large, zero and the largest ids; ids far beyond the number of
// models; a repeated id; a null model.
TEST_F(VxModelIdMapTest, FindsEveryIdItHoldsAndNoOther)
{
    VxModelIdMap map;
    const std::vector<std::uint32_t> ids = {1, 2, 0, 1023, 1024, 5000, 100000, 4294967294u, 4294967295u, 7};
    std::map<std::uint32_t, VxModel*> expected;
    std::vector<std::shared_ptr<VxModel>> models;
    for (std::uint32_t id : ids) {
        models.push_back(makeModel());
        EXPECT_TRUE(map.insert(id, models.back())) << id;
        expected[id] = models.back().get();
    }
    EXPECT_EQ(map.size(), ids.size());
    for (std::uint32_t id : ids) {
        ASSERT_NE(map.find(id), nullptr) << id;
        EXPECT_EQ(map.find(id)->get(), expected[id]) << id;
    }
    for (std::uint32_t id : {3u, 1022u, 1025u, 99999u, 100001u, 4294967293u}) {
        EXPECT_EQ(map.find(id), nullptr) << id;
        EXPECT_FALSE(map.contains(id)) << id;
    }
    // A taken id keeps its model; a null model is never held.
    EXPECT_FALSE(map.insert(5000, makeModel()));
    EXPECT_EQ(map.find(5000)->get(), expected[5000]);
    EXPECT_FALSE(map.insert(8, nullptr));
    EXPECT_FALSE(map.contains(8));
    EXPECT_EQ(map.size(), ids.size());
    EXPECT_EQ(entriesOf(map), expected);
}

// Ids taken out can be taken again, in the vector and beyond it; taking out
// an id without a model changes nothing.
TEST_F(VxModelIdMapTest, ErasedIdsCanBeReused)
{
    VxModelIdMap map;
    std::shared_ptr<VxModel> low = makeModel();
    std::shared_ptr<VxModel> high = makeModel();
    ASSERT_TRUE(map.insert(5, low));
    ASSERT_TRUE(map.insert(3000000000u, high));
    EXPECT_FALSE(map.erase(6));
    EXPECT_FALSE(map.erase(3000000001u));
    EXPECT_EQ(map.size(), 2u);

    EXPECT_TRUE(map.erase(5));
    EXPECT_TRUE(map.erase(3000000000u));
    EXPECT_FALSE(map.erase(5));
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(5));
    EXPECT_FALSE(map.contains(3000000000u));
    EXPECT_EQ(low.use_count(), 1);
    EXPECT_EQ(high.use_count(), 1);

    EXPECT_TRUE(map.insert(5, high));
    EXPECT_TRUE(map.insert(3000000000u, low));
    EXPECT_EQ(map.find(5)->get(), high.get());
    EXPECT_EQ(map.find(3000000000u)->get(), low.get());
    EXPECT_EQ(map.size(), 2u);
}

// Ids first held beyond the vector are still found, once each, after many
// models have made the vector grow past them; and the other way round.
TEST_F(VxModelIdMapTest, IdsStayFoundWhileTheMapGrows)
{
    VxModelIdMap map;
    std::vector<std::shared_ptr<VxModel>> models;
    std::map<std::uint32_t, VxModel*> expected;
    auto add = [&](std::uint32_t id) {
        models.push_back(makeModel());
        ASSERT_TRUE(map.insert(id, models.back())) << id;
        expected[id] = models.back().get();
    };
    // Far ahead of the few models there are yet.
    for (std::uint32_t id : {20000u, 15000u, 60000u, 3000u}) {
        add(id);
    }
    for (std::uint32_t id = 1; id <= 12000; ++id) {
        if (id != 3000) {
            add(id);
        }
    }
    // Every fifth one leaves again.
    for (std::uint32_t id = 5; id <= 12000; id += 5) {
        ASSERT_TRUE(map.erase(id));
        expected.erase(id);
    }
    EXPECT_EQ(map.size(), expected.size());
    for (const auto& [id, model] : expected) {
        ASSERT_NE(map.find(id), nullptr) << id;
        EXPECT_EQ(map.find(id)->get(), model) << id;
    }
    EXPECT_FALSE(map.contains(10));
    EXPECT_EQ(entriesOf(map), expected);
}

TEST_F(VxModelIdMapTest, ClearAndSwapKeepEveryEntryWithItsMap)
{
    VxModelIdMap first;
    VxModelIdMap second;
    std::shared_ptr<VxModel> a = makeModel();
    std::shared_ptr<VxModel> b = makeModel();
    first.insert(1, a);
    first.insert(4000000000u, b);
    second.insert(2, b);
    first.swap(second);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(first.find(2)->get(), b.get());
    EXPECT_FALSE(first.contains(1));
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(second.find(4000000000u)->get(), b.get());
    second.clear();
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(second.contains(1));
    EXPECT_FALSE(second.contains(4000000000u));
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(b.use_count(), 2);
}
