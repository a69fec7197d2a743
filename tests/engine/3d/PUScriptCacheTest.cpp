// The particle scripts kept by file: a file is read again only when its size
// or modification time changed, or when it was written too shortly before to
// tell.

#include "engine/3d/particle/PUScriptCache.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

// A script that keeps the text it was made of, counting how many were made.
struct KeptText {
    static int made;
    std::string text;
    static std::shared_ptr<const KeptText> fromText(const std::string& text, const std::string&)
    {
        ++made;
        auto script = std::make_shared<KeptText>();
        script->text = text;
        return script;
    }
};
int KeptText::made = 0;

} // namespace

TEST(PUScriptCache, AFileIsReadAgainOnlyWhenItsSizeOrTimeChanged)
{
    const testsupport::TempFolder folder;
    const std::string path = folder.path() + "kept.pu";
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Writes the text with the modification time given.
    const auto write = [&](const std::string& text, std::filesystem::file_time_type time) {
        ASSERT_TRUE(testsupport::writeFile(path, text));
        std::filesystem::last_write_time(path, time);
    };
    const auto textRead = [&] {
        const std::shared_ptr<const KeptText> script = PUScriptCache<KeptText>::load(path);
        return script ? script->text : std::string("(none)");
    };
    KeptText::made = 0;
    write("first", written);
    EXPECT_EQ(textRead(), "first");

    // Other bytes of the same size under the same time: what was read stays,
    // the file is not opened.
    write("other", written);
    EXPECT_EQ(textRead(), "first");
    EXPECT_EQ(KeptText::made, 1);

    const struct {
        const char* what;
        const char* text;
        std::filesystem::file_time_type time;
    } changes[] = {
        {"a later time", "other", written + std::chrono::seconds(1)},
        {"another size", "longer text", written + std::chrono::seconds(1)},
        {"an earlier time", "older", written - std::chrono::seconds(1)},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        write(change.text, change.time);
        EXPECT_EQ(textRead(), change.text);
    }
    EXPECT_EQ(KeptText::made, 4);

    // A file written just now: a change within the file system's time step
    // keeps size and time, and is read all the same.
    const auto now = std::filesystem::file_time_type::clock::now();
    write("fresh1", now);
    EXPECT_EQ(textRead(), "fresh1");
    write("fresh2", now);
    EXPECT_EQ(textRead(), "fresh2");
    EXPECT_EQ(KeptText::made, 6);
}
