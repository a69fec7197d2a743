/*
 * Checks how lights enter and leave the global lightList and how they work out their direction in
 * the world. Lights are reference counted and start out held by the autorelease pool, so the tests
 * retain or parent them and drain the pool to control when they are destroyed. The list is shared
 * between tests, and the fixture therefore requires it to be empty both before and after each one.
 */
#include "scene3d/VxEntityLightCc.h"

#include "core/VxSharedContainers.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Node;
using engine::Vec3;

namespace {

// The tolerance is needed because a quarter turn computed in floats leaves tiny remainders where
// exact zeros are expected.
bool near(const Vec3& a, const Vec3& b)
{
    return a.distance(b) < 1e-5f;
}

class VxEntityLightCcTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Lights still waiting in the pool would remain in the list, so it is drained before the
        // check.
        engine::AutoreleasePool::getCurrent()->clear();
        ASSERT_TRUE(lightList.empty());
    }
    void TearDown() override
    {
        for (Node* node : kept) {
            node->release();
        }
        kept.clear();
        // Makes a test that leaves a light alive fail itself instead of the next one.
        EXPECT_TRUE(lightList.empty());
    }

    // Holds the node through pool drains until TearDown releases it.
    template <class T>
    T* keep(T* node)
    {
        node->retain();
        kept.push_back(node);
        return node;
    }

    std::vector<Node*> kept;
};

} // namespace

TEST_F(VxEntityLightCcTest, LightsJoinTheListWhenMadeAndLeaveItAloneWhenDestroyed)
{
    VxEntityLightCc* a = VxEntityLightCc::create(VxLightRecord::POINT);
    VxEntityLightCc* b = VxEntityLightCc::create(VxLightRecord::SPOT);
    VxEntityLightCc* c = VxEntityLightCc::create(VxLightRecord::DIRECTIONAL);
    ASSERT_NE(c, nullptr);
    a->retain();
    b->retain();
    c->retain();
    // After this each light has just the reference retained above, so a single release destroys
    // it.
    engine::AutoreleasePool::getCurrent()->clear();
    EXPECT_EQ(lightList, (std::vector<VxEntityLightCc*>{a, b, c}));
    b->release();
    EXPECT_EQ(lightList, (std::vector<VxEntityLightCc*>{a, c}));
    EXPECT_EQ(a->kind(), VxLightRecord::POINT);
    EXPECT_EQ(a->range(), 100.0f);
    EXPECT_EQ(a->cutOffAngle(), 45.0f);
    EXPECT_EQ(a->lightMask(), 1u);
    std::vector<VxLightRecord> records;
    VxEntityLightCc::listRecords(records);
    ASSERT_EQ(records.size(), 2u);
    // Records follow the list's order; with b gone, the directional light c moves up to index 1.
    EXPECT_EQ(records[1].kind, VxLightRecord::DIRECTIONAL);
    a->release();
    c->release();
}

TEST_F(VxEntityLightCcTest, ASpotFollowsItsTurnedParentAndADirectionalLightOnlyItsOwnTurn)
{
    Node* parent = keep(Node::create());
    parent->setPosition3D(Vec3(1, 2, 3));
    parent->setRotationQuat(engine::Quaternion(Vec3(0, 1, 0), static_cast<float>(M_PI / 2)));
    VxEntityLightCc* spot = VxEntityLightCc::create(VxLightRecord::SPOT);
    VxEntityLightCc* sun = VxEntityLightCc::create(VxLightRecord::DIRECTIONAL);
    spot->setDirection(Vec3(0, 0, -1));
    parent->addChild(spot);
    parent->addChild(sun);
    spot->update(1 / 60.0f);
    sun->update(1 / 60.0f);
    // A quarter turn about y takes −z to −x.
    EXPECT_TRUE(near(spot->worldDirection(), Vec3(-1, 0, 0)));
    // Had the sun followed its parent, the same turn would have taken +z to +x. Its own quarter
    // turn about x, below, takes +z to −y.
    EXPECT_TRUE(near(sun->worldDirection(), Vec3(0, 0, 1)));
    sun->setRotationQuat(engine::Quaternion(Vec3(1, 0, 0), static_cast<float>(M_PI / 2)));
    sun->update(1 / 60.0f);
    EXPECT_TRUE(near(sun->worldDirection(), Vec3(0, -1, 0)));
    const VxLightRecord record = spot->record();
    // The spot was given no position of its own, so this is the parent's.
    EXPECT_TRUE(near(record.position, Vec3(1, 2, 3)));
    EXPECT_TRUE(near(record.worldDirection, Vec3(-1, 0, 0)));
    spot->setVisible(false);
    EXPECT_FALSE(spot->record().visible);
    parent->removeAllChildren();
    // Removing the children drops the parent's references, and this drops the pool's. Without it
    // both lights would still be listed when TearDown checks.
    engine::AutoreleasePool::getCurrent()->clear();
}
