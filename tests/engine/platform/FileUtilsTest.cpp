/*
 * Tests file lookup, reading and the writable folder against a real temporary folder tree. Before
 * each test the FileUtils singleton is made anew and pointed at two search folders, so results
 * depend only on the files written here. Names go through the search paths to a full path, and the
 * reading functions build on that same lookup. One test changes the paths while other threads
 * read, and the last checks the path rule alone, without any files.
 */
#include "engine/platform/FileUtils.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::FileUtils;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Sets an environment variable for the length of a test, restoring the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // The old value is copied before the change, since setenv() may invalidate the pointer
        // that getenv() returned.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        // A null value removes the variable for the scope.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        // An unset variable and an empty one are different states: the first is removed again, the
        // second is set back to "".
        if (_old) {
            ::setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

private:
    std::string _name;
    std::optional<std::string> _old;
};

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(_folder.path().empty());
        ASSERT_EQ(::mkdir((_folder.path() + "first").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((_folder.path() + "second").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((_folder.path() + "second/sub").c_str(), 0700), 0);
        // both.txt lies in both folders with different text, which shows the order of the search;
        // sub/only.txt lies in the second only, which shows that the search goes on.
        ASSERT_TRUE(writeFile(_folder.path() + "first/both.txt", "first"));
        ASSERT_TRUE(writeFile(_folder.path() + "second/both.txt", "second"));
        ASSERT_TRUE(writeFile(_folder.path() + "second/sub/only.txt", "only"));
        // Drops any instance from an earlier test, so that no search path or writable path carries
        // over.
        FileUtils::destroyInstance();
        _files = FileUtils::getInstance();
        // One path is given without its final slash and one with it; both forms must work.
        _files->setSearchPaths({_folder.path() + "first", _folder.path() + "second/"});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder _folder;
    FileUtils* _files = nullptr;
};

} // namespace

TEST_F(FileUtilsTest, ResolvesNamesThroughTheSearchPathsInOrder)
{
    const std::string root = _folder.path();
    struct Case {
        std::string name;
        std::string full;
    };
    // An empty full path means not found. "sub/../both.txt" is refused although it would lead to
    // an existing file, while "..txt" is an ordinary name that just doesn't exist.
    const Case cases[] = {
        {"both.txt", root + "first/both.txt"},
        {"sub/only.txt", root + "second/sub/only.txt"},
        {"missing.txt", ""},
        {"sub", ""}, // a folder is not a file
        {"", ""},
        {"../first/both.txt", ""}, // no climbing out of a search path
        {"sub/../both.txt", ""},
        {root + "second/both.txt", root + "second/both.txt"}, // absolute names are taken as they are
        {root + "second/nothing", ""},
        {"..txt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_files->fullPathForFilename(c.name), c.full) << c.name;
        EXPECT_EQ(_files->isFileExist(c.name), !c.full.empty()) << c.name;
    }
    // The flag puts the path in front. both.txt was found in the first folder a moment ago, so an
    // answer remembered from then would show up here.
    _files->addSearchPath(root + "second", true);
    EXPECT_EQ(_files->fullPathForFilename("both.txt"), root + "second/both.txt");
    EXPECT_EQ(_files->getSearchPaths().front(), root + "second/");
}

TEST_F(FileUtilsTest, DefaultSearchPathIsTheWorkingDirectory)
{
    // With a null buffer getcwd() allocates the result itself, hence the free() below.
    char* old = ::getcwd(nullptr, 0);
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(::chdir((_folder.path() + "second").c_str()), 0);
    // A new instance is needed, as the one from SetUp() has search paths and so no longer shows
    // the default.
    FileUtils::destroyInstance();
    std::string found = FileUtils::getInstance()->fullPathForFilename("sub/only.txt");
    std::string text = FileUtils::getInstance()->getStringFromFile("both.txt");
    // The working directory belongs to the whole process, so it is put back before the results are
    // compared.
    ASSERT_EQ(::chdir(old), 0);
    std::free(old);
    EXPECT_EQ(found, _folder.path() + "second/sub/only.txt");
    EXPECT_EQ(text, "second");
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte)
{
    std::string bytes;
    for (int i = 0; i < 200001; ++i) {
        // As 7 is odd, the products run through all 256 byte values before they repeat.
        bytes += static_cast<char>((i * 7) & 0xFF); // zeros, 0xFF, CR and LF included; several read chunks
    }
    ASSERT_TRUE(writeFile(_folder.path() + "first/blob.bin", bytes));
    engine::Data data = _files->getDataFromFile("blob.bin");
    ASSERT_EQ(data.getSize(), bytes.size());
    // Built with an explicit size; otherwise the text would end at the first byte, which is zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()), bytes);
    EXPECT_EQ(_files->getStringFromFile("blob.bin"), bytes);

    ASSERT_TRUE(writeFile(_folder.path() + "first/empty.txt", ""));
    // An empty file and a missing one look the same to the caller: null data, or an empty string.
    EXPECT_TRUE(_files->getDataFromFile("empty.txt").isNull());
    EXPECT_EQ(_files->getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(_files->getDataFromFile("missing.bin").isNull());
    EXPECT_EQ(_files->getStringFromFile("missing.bin"), "");
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgDataHomeThenHome)
{
    const std::string root = _folder.path();
    {
        ScopedEnv xdg("XDG_DATA_HOME", (root + "xdg").c_str());
        // The call also makes the folder, which the stat() below confirms; nothing else here
        // creates it.
        EXPECT_EQ(_files->getWritablePath(), root + "xdg/vxplayer/");
        struct stat st;
        EXPECT_EQ(::stat((root + "xdg/vxplayer").c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
    {
        // A relative XDG_DATA_HOME is passed over in favour of HOME, and the whole chain below it
        // is created.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", (root + "home").c_str());
        EXPECT_EQ(_files->getWritablePath(), root + "home/.local/share/vxplayer/");
        EXPECT_EQ(::access((root + "home/.local/share/vxplayer").c_str(), W_OK), 0);
    }
    // A path set by hand wins over the environment, and gets its final slash added.
    _files->setWritablePath(root + "elsewhere");
    EXPECT_EQ(_files->getWritablePath(), root + "elsewhere/");
    EXPECT_EQ(::access((root + "elsewhere").c_str(), W_OK), 0);
    // A folder that cannot be made gives "".
    ASSERT_TRUE(writeFile(root + "plainfile", "x"));
    // A plain file stands where the parent folder would have to be.
    _files->setWritablePath(root + "plainfile/inside");
    EXPECT_EQ(_files->getWritablePath(), "");
}

TEST_F(FileUtilsTest, ReadersOnOtherThreadsWhileTheMainThreadChangesPaths)
{
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                // Every list set below contains the second folder, so the lookup must succeed at
                // any moment; a failure would mean that a reader saw a half-changed list. The
                // readers only count, and the main thread judges after the join.
                if (_files->getStringFromFile("sub/only.txt") != "only") {
                    ++failures;
                }
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        _files->setSearchPaths({_folder.path() + "first", _folder.path() + "second"});
        // Adds a path to the front and the back by turns, so that the list changes in both ways.
        _files->addSearchPath(_folder.path() + "first/", i % 2 == 0);
        _files->setWritablePath(_folder.path() + "w" + std::to_string(i % 3));
    }
    // Must come before the joins, as the readers loop until they see it.
    stop = true;
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(readFile(_folder.path() + "second/sub/only.txt"), "only");
}

TEST(FileUtilsPaths, PlainRelativePathsStayInsideTheirFolder)
{
    // ".." counts only as a whole part of the path, so "..a.png" and "a..b/c" pass. It is refused
    // even where the path would stay inside, as in "sub/..", and so are empty and absolute names.
    const std::pair<const char*, bool> cases[] = {
        {"a.png", true},   {"sub/a.png", true}, {"..a.png", true},          {"a..b/c", true},  {"", false},
        {"/a.png", false}, {"../a.png", false}, {"sub/../../a.png", false}, {"sub/..", false},
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(FileUtils::isPlainRelativePath(name), plain) << name;
    }
}
