/*
 * Checks how a game's name is turned into a folder name, and that two games sharing one data
 * folder keep separate preference files. The first test runs a table of names through
 * saveFolderName; the second points XDG_DATA_HOME at a temporary folder and switches between two
 * games. UserDefault is a singleton, so each switch is followed by destroyInstance, and the next
 * getInstance then works on the file of the folder chosen last.
 */
#include "player/services/VxSaveFolder.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(VxSaveFolderTest, NamesStayPlainAndInsideTheDataFolder)
{
    // "../x/y" loses its leading dots and has each slash replaced, which gives "_x_y". The
    // accented letter takes two bytes and the currency sign three, yet each becomes a single
    // underscore.
    const std::pair<std::string, std::string> cases[] = {
        {"My Game", "My Game"},
        {"Run-2_v1.5", "Run-2_v1.5"},
        {"../x/y", "_x_y"},
        {"..", "default"},
        {"", "default"},
        {" . ", "default"},
        {" .Hidden. ", "Hidden"},
        {"a/b\\c:d*e", "a_b_c_d_e"},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf_ _"},
        {"tab\there\n", "tab_here_"},
    };
    for (const auto& [name, folder] : cases) {
        EXPECT_EQ(saveFolderName(name), folder) << name;
    }
}

TEST(VxSaveFolderTest, TwoGamesKeepTwoFiles)
{
    testsupport::TempFolder home;
    ASSERT_FALSE(home.path().empty());
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, since changing the environment may invalidate the pointer that
    // getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);

    for (const char* game : {"First Game", "../Second"}) {
        useSaveFolderOf(game);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setStringForKey("game", game);
        ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    }
    EXPECT_EQ(engine::UserDefault::getXMLFilePath(), home.path() + "vxplayer/_Second/UserDefault.xml");
    useSaveFolderOf("First Game");
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("game"), "First Game");
    useSaveFolderOf("../Second");
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("game"), "../Second");

    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath("");
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}
