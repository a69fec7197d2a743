/*
 * Checks a key-value store that keeps settings in an XML file: typed reads with defaults, values
 * coming back unchanged after a write, damaged or unusual files, and a writer killed at work.
 * Setters change the store in memory, flush() brings it to disk, and purging drops the instance so
 * that the next getInstance() reads the file again. The store is one shared instance and its
 * folder is set for the whole process, so the fixture redirects the folder and destroys the
 * instance around each test.
 */
#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

using engine::FileUtils;
using engine::UserDefault;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Every test works in its own data folder, never in the user's.
class UserDefaultTest : public testing::Test {
protected:
    // The folder is redirected before the old instance is destroyed, so the next getInstance()
    // loads from the test's folder. A failed ASSERT here keeps the test body from running against
    // any other file.
    void SetUp() override
    {
        ASSERT_FALSE(_folder.path().empty());
        FileUtils::getInstance()->setWritablePath(_folder.path());
        UserDefault::destroyInstance();
        ASSERT_EQ(UserDefault::getXMLFilePath(), _folder.path() + "UserDefault.xml");
    }
    void TearDown() override
    {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }

    // Forgets the store and reads the file again.
    static UserDefault* reload()
    {
        // Unflushed changes are lost here. Pointers taken before the call are out of use, so
        // callers go on with the returned one.
        UserDefault::purgeSharedUserDefault();
        return UserDefault::getInstance();
    }

    TempFolder _folder;
};

} // namespace

TEST_F(UserDefaultTest, MissingKeysGiveDefaults)
{
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(UserDefault::sharedUserDefault(), store);
    EXPECT_EQ(store->getStringForKey("nothing"), "");
    EXPECT_EQ(store->getIntegerForKey("nothing"), 0);
    EXPECT_FALSE(store->getBoolForKey("nothing"));
    EXPECT_EQ(store->getFloatForKey("nothing"), 0.0f);
    EXPECT_EQ(store->getDoubleForKey("nothing"), 0.0);
    EXPECT_EQ(store->getStringForKey("nothing", "fallback"), "fallback");
    EXPECT_EQ(store->getIntegerForKey("nothing", 7), 7);
    EXPECT_TRUE(store->getBoolForKey("nothing", true));
    // Reading, even with a default, must not create the file.
    EXPECT_FALSE(UserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, ValuesSurviveFlushAndReload)
{
    // Most of these are hard to carry through XML: parsers tend to drop text made of blanks only
    // and to turn a carriage return into a line feed, markup has to be escaped, and ]]> would end
    // a CDATA section.
    const std::string strings[] = {"",
                                   "plain",
                                   "  leading and trailing  ",
                                   " ",
                                   "line\nbreaks\r\nand\rreturns\t",
                                   "<xml> & \"quotes\" 'too' ]]>",
                                   "{\"json\":[1,2,3]}",
                                   "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"};
    const int integers[] = {0, 1, -1, INT_MAX, INT_MIN, 123456};
    UserDefault* store = UserDefault::getInstance();
    int n = 0;
    for (const std::string& s : strings) {
        store->setStringForKey("s" + std::to_string(n++), s);
    }
    n = 0;
    for (int i : integers) {
        store->setIntegerForKey("i" + std::to_string(n++), i);
    }
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    // Neither 0.1f nor -1/3 has a short exact decimal form, and the checks after reloading use
    // plain equality, so the text in the file needs enough digits to give back the same value.
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", -1.0 / 3.0);
    // Neither this key nor the next could serve as an XML element name: one has blanks and marks,
    // the other starts with a digit.
    store->setStringForKey("key with spaces & <marks>", "odd key");
    store->setStringForKey("123", "numeric key");
    ASSERT_TRUE(store->flush());

    store = reload();
    n = 0;
    for (const std::string& s : strings) {
        // The default "missing" tells an empty string that was stored from a key that was lost.
        EXPECT_EQ(store->getStringForKey("s" + std::to_string(n++), "missing"), s);
    }
    n = 0;
    for (int i : integers) {
        EXPECT_EQ(store->getIntegerForKey("i" + std::to_string(n++)), i);
    }
    EXPECT_TRUE(store->getBoolForKey("yes"));
    // The default is true, so false can only come from the file.
    EXPECT_FALSE(store->getBoolForKey("no", true));
    EXPECT_EQ(store->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double"), -1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("key with spaces & <marks>"), "odd key");
    EXPECT_EQ(store->getStringForKey("123"), "numeric key");
    // No temporary file stays behind.
    EXPECT_NE(::access((UserDefault::getXMLFilePath() + ".tmp").c_str(), F_OK), 0);
}

TEST_F(UserDefaultTest, DeleteValuePurgeAndDeleteFile)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("a", 1);
    store->setIntegerForKey("b", 2);
    store->deleteValueForKey("a");
    // 1 was stored, so -1 shows that the key is gone and the default is used.
    EXPECT_EQ(store->getIntegerForKey("a", -1), -1);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(UserDefault::isXMLFileExist());

    // Changes that were not flushed are gone after a purge.
    store->setIntegerForKey("b", 3);
    store = reload();
    EXPECT_EQ(store->getIntegerForKey("b"), 2);

    // Deleting the file and purging starts the next use from nothing.
    EXPECT_TRUE(UserDefault::deleteXMLFile());
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    store = reload();
    EXPECT_EQ(store->getIntegerForKey("b"), 0);
    EXPECT_TRUE(UserDefault::deleteXMLFile()); // deleting a missing file is fine
}

TEST_F(UserDefaultTest, NumbersReadFromOtherText)
{
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("text", "abc");
    store->setStringForKey("lead", "42abc");
    store->setStringForKey("huge", "99999999999999");
    // The default 5 is for a missing key only. Text that starts with no digit reads as 0, while
    // "42abc" reads as 42, up to its first letter.
    EXPECT_EQ(store->getIntegerForKey("text", 5), 0);
    EXPECT_EQ(store->getIntegerForKey("lead"), 42);
    // Too large for an int: the value stops at INT_MAX rather than wrapping round.
    EXPECT_EQ(store->getIntegerForKey("huge"), INT_MAX);
    EXPECT_EQ(store->getDoubleForKey("lead"), 42.0);
    EXPECT_FALSE(store->getBoolForKey("text", true));
}

TEST_F(UserDefaultTest, GarbageFileGivesDefaultsIsKeptAsideAndTheNextFlushWritesCleanly)
{
    const std::string path = UserDefault::getXMLFilePath();
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end; 40 counts the two leading bytes and the 38 characters after them.
    const std::string garbage("\x00\xFF<userDefaultRoot><entry key=\"a\">1</ent", 40);
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {{"binary and truncated", garbage},
                          {"empty", ""},
                          {"other document", "<settings><entry key=\"a\">1</entry></settings>"}};
    // Picks the expected name of the copy set aside: .corrupt in round 0, .corrupt-1 in round 1
    // and .corrupt-2 in round 2, as the earlier names are already taken.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, c.content));
        // The capture wraps only the reload, so the message must be written while the file is
        // loaded and not at the first read of a key.
        testing::internal::CaptureStderr();
        UserDefault* store = reload();
        std::string logged = testing::internal::GetCapturedStderr();
        // The entry for a is legible in two of the three files, but nothing is salvaged from them.
        EXPECT_EQ(store->getIntegerForKey("a"), 0);
        EXPECT_EQ(store->getStringForKey("a"), "");

        const std::string aside = round == 0 ? path + ".corrupt" : path + ".corrupt-" + std::to_string(round);
        EXPECT_EQ(readFile(aside), c.content);
        EXPECT_NE(logged.find("[UserDefault]"), std::string::npos);
        EXPECT_NE(logged.find(aside), std::string::npos) << logged;
        EXPECT_FALSE(UserDefault::isXMLFileExist());

        store->setIntegerForKey("a", 5);
        ASSERT_TRUE(store->flush());
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(path.c_str()));
        EXPECT_EQ(reload()->getIntegerForKey("a"), 5);
        ++round;
    }
}

// Reading a pipe without a writer could block and /dev/zero never ends, so the store has to find
// out the kind of file without reading from it.
TEST_F(UserDefaultTest, APathThatIsNoRegularFileIsNeitherReadNorReplaced)
{
    const std::string path = UserDefault::getXMLFilePath();
    struct Case {
        const char* name;
        std::function<bool()> make;
        mode_t type;
    };
    const Case cases[] = {
        {"named pipe", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, S_IFIFO},
        {"folder", [&] { return ::mkdir(path.c_str(), 0700) == 0; }, S_IFDIR},
        {"link to a device", [&] { return ::symlink("/dev/zero", path.c_str()) == 0; }, S_IFLNK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        testing::internal::CaptureStderr();
        UserDefault* store = reload();
        store->setIntegerForKey("a", 5);
        // The flush is refused, but the value stays readable in memory.
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(store->getIntegerForKey("a"), 5);
        const std::string logged = testing::internal::GetCapturedStderr();
        // Exact equality: loading and the refused flush together log this one line.
        EXPECT_EQ(logged,
                  "[UserDefault] settings file " + path + " is not a regular file; playing without saved progress\n");
        struct stat status = {};
        // lstat looks at the link itself; stat would follow it to the device and hide whether the
        // link was replaced.
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        // Frees the path for the next case; for the link it removes the link and not its target.
        std::filesystem::remove(path);
    }
}

// One child after another writes generations and is killed at a random moment. The parent then
// checks that the file holds one whole generation, no older than the last one seen.
TEST_F(UserDefaultTest, KillingTheWriterMidFlushLeavesTheOldOrNewState)
{
    // A process being killed is the danger here, not power loss: a folder in memory keeps the many
    // syncs cheap.
    TempFolder memory(testsupport::memoryFolder());
    ASSERT_FALSE(memory.path().empty());
    FileUtils::getInstance()->setWritablePath(memory.path());

    // Every flush writes one generation: all keys hold the same large value naming that generation.
    constexpr int kKeys = 4;
    // Four values of 64 KiB make about 256 KiB per flush, which gives a kill a fair chance to land
    // inside a write.
    constexpr std::size_t kValueSize = 64 * 1024;
    auto writeGeneration = [](UserDefault* store, int generation) {
        // Generation 27 fills the value with b, just as generation 1 does; the number appended
        // after it tells the two apart.
        std::string value(kValueSize, static_cast<char>('a' + generation % 26));
        value += std::to_string(generation);
        for (int k = 0; k < kKeys; ++k) {
            store->setStringForKey("key" + std::to_string(k), value);
        }
        store->setIntegerForKey("generation", generation);
        return store->flush();
    };
    // Reads the file without the store (which would set a damaged file aside) and checks it is whole.
    auto readGeneration = [&](int* generation) -> testing::AssertionResult {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_file(UserDefault::getXMLFilePath().c_str());
        if (!parsed) {
            return testing::AssertionFailure() << "damaged file: " << parsed.description();
        }
        UserDefault* store = reload();
        *generation = store->getIntegerForKey("generation", -1);
        std::string expected(kValueSize, static_cast<char>('a' + *generation % 26));
        expected += std::to_string(*generation);
        for (int k = 0; k < kKeys; ++k) {
            if (store->getStringForKey("key" + std::to_string(k)) != expected) {
                return testing::AssertionFailure() << "key" << k << " does not belong to generation " << *generation;
            }
        }
        return testing::AssertionSuccess();
    };

    // Kill moments spread over a few load-and-flush times of this machine.
    auto start = std::chrono::steady_clock::now();
    // Generation 0 is on disk before the first child starts, so a child killed before its first
    // flush still leaves a file to read.
    ASSERT_TRUE(writeGeneration(UserDefault::getInstance(), 0));
    reload();
    auto cycleUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(12345);
    // With a measured cycle of 5000 µs the delay is 0 to 21000 µs: some children may die while
    // loading, others after several flushes.
    std::uniform_int_distribution<long long> delayUs(0, 4 * cycleUs.count() + 1000);
    int previous = 0;
    int advanced = 0;
    for (int round = 0; round < 100; ++round) {
        // Dropped before the fork so that the child loads the file itself, as a newly started
        // program would.
        UserDefault::destroyInstance();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefault* store = UserDefault::getInstance();
            // Runs until killed, so the child never returns into the test framework. It starts one
            // past the generation on disk, which keeps the numbers rising from round to round.
            for (int g = store->getIntegerForKey("generation") + 1;; ++g) {
                writeGeneration(store, g);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child to end makes sure that no writer is left when the parent reads the
        // file.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        int generation = -1;
        ASSERT_TRUE(readGeneration(&generation)) << "round " << round;
        // Equal is allowed, as the kill may come before the first new flush is done; a lower
        // number would mean that finished work was lost.
        EXPECT_GE(generation, previous);
        advanced += generation > previous;
        previous = generation;
        // Neither the child's load nor the parent's may have set the file aside as damaged.
        EXPECT_NE(::access((UserDefault::getXMLFilePath() + ".corrupt").c_str(), F_OK), 0);
    }
    // The writer got through some flushes, so the kills landed among writes.
    EXPECT_GT(advanced, 0);
}
