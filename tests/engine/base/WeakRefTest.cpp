#include "engine/base/WeakRef.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

TEST(WeakRef, FollowsItsObjectWithoutKeepingItAlive)
{
    auto* node = new engine::Node();
    engine::WeakRef<engine::Node> first(node);
    engine::WeakRef<engine::Ref> second(node);
    EXPECT_EQ(first.get(), node);
    EXPECT_EQ(second.get(), static_cast<engine::Ref*>(node));
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->retain();
    node->release();
    EXPECT_TRUE(first);
    node->release();
    // Every handle to it is empty once it is gone; a new object at the same
    // address is not the old one.
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    auto* other = new engine::Node();
    EXPECT_EQ(first.get(), nullptr);
    engine::WeakRef<engine::Node> third(other);
    EXPECT_EQ(third.get(), other);
    other->release();
    EXPECT_FALSE(third);
    EXPECT_EQ(engine::WeakRef<engine::Node>(nullptr).get(), nullptr);
}
