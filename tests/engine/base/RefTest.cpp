#include "engine/base/Ref.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::AutoreleasePool;
using engine::Ref;

namespace {

// Records its destruction in a shared log.
class Tracked : public Ref {
public:
    Tracked(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    ~Tracked() override
    {
        _log->push_back(_name);
        if (_onDestroy) {
            _onDestroy();
        }
    }
    std::function<void()> _onDestroy;

private:
    std::vector<std::string>* _log;
    std::string _name;
};

} // namespace

TEST(Ref, RetainReleaseCounts)
{
    std::vector<std::string> log;
    auto* a = new Tracked(&log, "a");
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->retain();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
    EXPECT_TRUE(log.empty());
    a->release();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // An object nobody else holds may be deleted directly.
    delete new Tracked(&log, "b");
    EXPECT_EQ(log.back(), "b");
}

TEST(AutoreleasePool, ClearReleasesInOrderOncePerAutorelease)
{
    std::vector<std::string> log;
    AutoreleasePool pool;
    EXPECT_EQ(AutoreleasePool::getCurrent(), &pool);
    auto* a = new Tracked(&log, "a");
    auto* b = new Tracked(&log, "b");
    EXPECT_EQ(a->autorelease(), a);
    b->autorelease();
    auto* kept = new Tracked(&log, "kept");
    kept->autorelease();
    kept->retain(); // a holder keeps it past the frame
    EXPECT_EQ(pool.getObjectCount(), 3u);
    EXPECT_TRUE(pool.contains(b));
    pool.clear();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool.getObjectCount(), 0u);
    pool.clear(); // nothing left to release
    EXPECT_EQ(log.size(), 2u);
    kept->release();
    EXPECT_EQ(log.back(), "kept");
}

TEST(AutoreleasePool, NestedPoolsAndTheProcessPool)
{
    std::vector<std::string> log;
    AutoreleasePool* processPool = AutoreleasePool::getCurrent();
    ASSERT_NE(processPool, nullptr);
    {
        AutoreleasePool inner;
        EXPECT_EQ(AutoreleasePool::getCurrent(), &inner);
        (new Tracked(&log, "inner"))->autorelease();
    }
    // Destroying a pool drains it and makes the outer pool current again.
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
    EXPECT_EQ(AutoreleasePool::getCurrent(), processPool);
}

TEST(AutoreleasePool, DeletingAPendingObjectTakesItOutOfThePool)
{
    std::vector<std::string> log;
    AutoreleasePool pool;
    auto* a = new Tracked(&log, "a");
    a->retain();
    a->autorelease();
    delete a; // a faulty owner; the pool must not touch it again
    EXPECT_FALSE(pool.contains(a));
    pool.clear();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(AutoreleasePool, DestructorsMayAutoreleaseAndDeleteDuringClear)
{
    std::vector<std::string> log;
    AutoreleasePool pool;
    auto* first = new Tracked(&log, "first");
    auto* victim = new Tracked(&log, "victim");
    auto* late = new Tracked(&log, "late");
    // The first object's destructor deletes an object still waiting further down the list.
    first->_onDestroy = [&] {
        delete victim;
        late->autorelease();
    };
    first->autorelease();
    victim->autorelease();
    pool.clear();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "victim"}));
    // Autoreleased during the clear: released by the next one.
    EXPECT_TRUE(pool.contains(late));
    pool.clear();
    EXPECT_EQ(log.back(), "late");
}
