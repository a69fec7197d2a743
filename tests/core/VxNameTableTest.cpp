/*
 * Checks that interning keeps one string for each distinct text, so that equal names can be told
 * by their address. Three tests call VxNameTable::intern directly: with awkward texts, from eight
 * threads at once, and with six thousand texts that are looked up a second time. The last goes
 * through attributes, whose name() has to hand out the kept string itself. No test assumes that
 * the table starts empty.
 */
#include "core/VxNameTable.h"

#include "core/attributes/VxAttributeString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(VxNameTable, EqualTextsShareOneKeptNameAndOthersDoNot)
{
    // The text with a zero byte is built with its length, 5; as a plain literal it would end after
    // "Na".
    const std::vector<std::string> texts = {
        "",
        "Position",
        "Position ",
        std::string("Na\0me", 5),
        "A name much longer than the text a string keeps inside itself",
    };
    for (const std::string& text : texts) {
        const std::string& kept = VxNameTable::intern(text);
        EXPECT_EQ(kept, text);
        EXPECT_NE(&kept, &text);
        // The argument is a temporary that dies with this statement, so a table that returned its
        // argument would fail here.
        EXPECT_EQ(&VxNameTable::intern(std::string(text)), &kept) << text;
        for (const std::string& other : texts) {
            if (other != text) {
                EXPECT_NE(&VxNameTable::intern(other), &kept) << text << " / " << other;
            }
        }
    }
}

TEST(VxNameTable, ThreadsMeetingTheSameNamesAtOnceGetTheSameKeptNames)
{
    constexpr int kThreads = 8;
    constexpr int kNames = 200;
    std::vector<std::vector<const std::string*>> seen(kThreads, std::vector<const std::string*>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int n = 0; n < kNames; ++n) {
                // Each thread walks the names from another place.
                const int name = (n + t * 37) % kNames;
                // Each thread writes only its own row, so seen needs no lock. The start shifts by
                // 37 a thread: thread 2 at n = 190 takes (190 + 74) % 200 = 64, and 200 steps
                // still fill every slot.
                seen[t][name] = &VxNameTable::intern("Shared name " + std::to_string(name));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int n = 0; n < kNames; ++n) {
        EXPECT_EQ(*seen[0][n], "Shared name " + std::to_string(n));
        for (int t = 1; t < kThreads; ++t) {
            EXPECT_EQ(seen[t][n], seen[0][n]) << n;
        }
    }
}

TEST(VxNameTable, AThreadFindsEachOfThousandsOfNamesItMetAgain)
{
    // Names that differ in one character, in their length, or only past
    // what a string keeps inside itself.
    std::vector<std::string> texts;
    for (int n = 0; n < 3000; ++n) {
        texts.push_back("Link " + std::to_string(n));
        texts.push_back(std::string(static_cast<std::size_t>(n % 40), 'x') + "Long link name " + std::to_string(n));
    }
    std::vector<const std::string*> kept;
    for (const std::string& text : texts) {
        kept.push_back(&VxNameTable::intern(text));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The addresses noted in the first pass must still hold after thousands of later names, so
        // growth may not move a kept string.
        EXPECT_EQ(&VxNameTable::intern(texts[i]), kept[i]) << texts[i];
        EXPECT_EQ(*kept[i], texts[i]);
    }
}

TEST(VxNameTable, AttributesOfOneNameShareItsTextAndARenameChangesOnlyTheRenamed)
{
    VxAttributeString first("Caption", nullptr);
    VxAttributeString second("Caption", nullptr);
    EXPECT_EQ(&first.name(), &second.name());

    first.setName("Title", true);
    EXPECT_EQ(first.name(), "Title");
    EXPECT_EQ(second.name(), "Caption");
    EXPECT_EQ(&first.name(), &VxNameTable::intern("Title"));

    // The clone belongs to no model, so the test owns it and frees it through the unique_ptr.
    const std::unique_ptr<VxBaseAttribute> copy(first.cloneForModel(nullptr));
    EXPECT_EQ(&copy->name(), &first.name());
}

} // namespace
