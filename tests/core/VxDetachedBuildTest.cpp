/*
 * Checks the guard under which a model is built apart from the shared store. While such a build is
 * current, store calls return nothing and change nothing, and the build remembers that it was
 * refused something. Log lines written meanwhile are held by the build until somebody writes them
 * out.
 */
#include "core/VxDetachedBuild.h"

#include "core/VxLog.h"
#include "core/VxModelController.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::shared_ptr<VxModel> makeSound()
{
    return VxModelController::getInstance()->classFactory.at("VxModelSound")();
}

} // namespace

TEST(VxDetachedBuild, TheStoreGivesABuildNothingAndChangesNothingForIt)
{
    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    std::shared_ptr<VxModel> registered = makeSound();
    registered->setId(7);
    store->addModel(registered, -1);
    const std::uint32_t counter = store->lastId;

    // Joined at once, so the captured references stay valid and the checks after it see the
    // finished build.
    std::thread([&] {
        VxDetachedBuild build;
        EXPECT_EQ(VxDetachedBuild::current(), &build);
        // The first model made takes no id from the counter.
        std::shared_ptr<VxModel> made = makeSound();
        EXPECT_EQ(made->id(), 0u);
        EXPECT_FALSE(build.refused());
        made->setId(12);
        EXPECT_EQ(made->id(), 12u);
        made->setName("Renamed"); // a change the store is not told of
        EXPECT_FALSE(build.refused());

        // Model 7 is in the store, yet the build gets nothing back, and from here on it counts as
        // refused.
        EXPECT_FALSE(store->getModel(7));
        EXPECT_TRUE(build.refused());
        store->addModel(made, -1);
        store->removeModel(registered);
        EXPECT_TRUE(store->getModelsOfType(registered->typeHash()).empty());
    }).join();
    // The add and remove made during the build left no trace: 7 is still stored, 12 is not, and
    // the counter has not moved.
    EXPECT_EQ(store->lastId, counter);
    EXPECT_EQ(store->getModel(7), registered);
    EXPECT_FALSE(store->getModel(12));
    EXPECT_EQ(store->allModels().size(), 1u);

    std::thread([&] {
        VxDetachedBuild build;
        makeSound();
        EXPECT_FALSE(build.refused());
        // A second model in one build needs ids from the counter.
        makeSound();
        EXPECT_TRUE(build.refused());
    }).join();
    EXPECT_EQ(VxDetachedBuild::current(), nullptr);
    EXPECT_FALSE(VxDetachedBuild::refuse());
    store->clearAllModels();
}

// The innermost build takes the lines, and the outer one takes over again when it ends, so "inner"
// never reaches the outer list or stderr. "after" comes first in the output because no build is
// current then, while the kept lines are written later.
TEST(VxDetachedBuild, KeepsItsLogLinesForTheThreadThatTakesTheModel)
{
    std::vector<std::string> kept;
    testing::internal::CaptureStderr();
    {
        VxDetachedBuild outer;
        log("first %d", 1);
        {
            VxDetachedBuild inner;
            log("inner");
            EXPECT_EQ(inner.logLines(), std::vector<std::string>{"inner\n"});
        }
        log("second");
        kept = outer.logLines();
    }
    log("after");
    writeLogLines(kept);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\nfirst 1\nsecond\n");
}
