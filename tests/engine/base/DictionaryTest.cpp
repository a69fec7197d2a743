/*
 * Checks the reference-counted containers __Dictionary and __Array: order of keys, ownership of
 * elements, answers for absent entries, and the limits on nesting and size. Each test opens its
 * own AutoreleasePool, which holds the objects made by create until the test ends. The reference
 * counts expected here therefore include one for the pool.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Dictionary, KeepsKeyOrderAndRetainsItsObjects)
{
    AutoreleasePool pool;
    auto* dictionary = __Dictionary::create();
    auto* first = __String::create("1");
    // This extra count belongs to the test and is given back by the release at its end.
    first->retain();
    dictionary->setObject(first, "b");
    dictionary->setObject(__String::create("2"), "a");
    dictionary->setObject(__String::create("3"), "c");
    // The order is that of insertion, not of the alphabet: \"b\" was set before \"a\".
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(first->getReferenceCount(), 3u); // ours, the pool's, the dictionary's

    // Replacing keeps the key's place and releases the old object.
    dictionary->setObject(__String::create("4"), "b");
    // Only the dictionary's count is gone, 3 - 1 = 2.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_STREQ(dictionary->valueForKey("b")->getCString(), "4");

    dictionary->removeObjectForKey("b");
    // Removing an absent key does nothing.
    dictionary->removeObjectForKey("missing");
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_STREQ(dictionary->valueForKey("c")->getCString(), "3");
    EXPECT_EQ(dictionary->count(), 2u);
    first->release();
}

TEST(Dictionary, AbsentOrNonTextValuesReadAsEmptyText)
{
    AutoreleasePool pool;
    auto* dictionary = __Dictionary::create();
    dictionary->setObject(__Array::create(), "list");
    EXPECT_EQ(dictionary->objectForKey("none"), nullptr);
    // valueForKey answers an empty string object, never null, for both cases here, so callers can
    // chain getCString. objectForKey is the one that tells an absent key from a value that is not
    // text.
    ASSERT_NE(dictionary->valueForKey("none"), nullptr);
    EXPECT_STREQ(dictionary->valueForKey("none")->getCString(), "");
    EXPECT_STREQ(dictionary->valueForKey("list")->getCString(), "");
    EXPECT_NE(dictionary->objectForKey("list"), nullptr);
    EXPECT_FALSE(dictionary->setObject(nullptr, "x"));
    EXPECT_EQ(dictionary->count(), 1u);
}

TEST(Dictionary, ArrayAnswersNullBeyondItsEnd)
{
    AutoreleasePool pool;
    auto* array = __Array::create();
    array->addObject(__String::create("a"));
    array->addObject(__String::create("b"));
    EXPECT_EQ(array->count(), 2u);
    EXPECT_STREQ(static_cast<__String*>(array->getObjectAtIndex(1))->getCString(), "b");
    // With two elements the last index is 1, so 2 is the first one beyond the end.
    EXPECT_EQ(array->getObjectAtIndex(2), nullptr);
    EXPECT_FALSE(array->addObject(nullptr));
}

TEST(Dictionary, NestingDeeperThanTheLimitIsRefused)
{
    AutoreleasePool pool;
    // Built from the inside out: 256 levels are accepted, the 257th is not.
    Ref* inner = __Dictionary::create();
    // The innermost dictionary is level 1, so wrapping starts at 2. Even levels add an array and
    // odd ones a dictionary, which shows that both kinds count towards the same depth.
    for (unsigned int level = 2; level <= __Dictionary::kMaxNestingDepth; ++level) {
        if (level % 2 == 0) {
            auto* array = __Array::create();
            ASSERT_TRUE(array->addObject(inner));
            inner = array;
        } else {
            auto* dictionary = __Dictionary::create();
            ASSERT_TRUE(dictionary->setObject(inner, "k"));
            inner = dictionary;
        }
    }
    EXPECT_EQ(__Dictionary::nestingDepthOf(inner), __Dictionary::kMaxNestingDepth);
    // Either container would become level 257 by taking this object.
    EXPECT_FALSE(__Dictionary::create()->setObject(inner, "k"));
    EXPECT_FALSE(__Array::create()->addObject(inner));

    // A container never goes into itself.
    auto* self = __Dictionary::create();
    EXPECT_FALSE(self->setObject(self, "me"));
    auto* selfArray = __Array::create();
    EXPECT_FALSE(selfArray->addObject(selfArray));
    // An object that is no container has depth 0.
    EXPECT_EQ(__Dictionary::nestingDepthOf(__String::create("x")), 0u);
}

TEST(Dictionary, ArrayRefusesElementsBeyondItsLimit)
{
    AutoreleasePool pool;
    auto* array = __Array::create();
    auto* element = __String::create("x");
    // The same element may be added many times, and each addition retains it once.
    for (std::size_t i = 0; i < __Array::kMaxCount; ++i) {
        array->addObject(element);
    }
    EXPECT_FALSE(array->addObject(element));
    EXPECT_EQ(array->count(), __Array::kMaxCount);
    array->removeAllObjects();
    // Only the pool's count remains. All the retains were given back, and the refused addition
    // left none behind.
    EXPECT_EQ(element->getReferenceCount(), 1u);
}
