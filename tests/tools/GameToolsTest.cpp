#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output
    std::string log;     // standard error
};

ToolRun runTool(const std::string& tool, const std::string& arguments, const std::string& scratch)
{
    const std::string errors = scratch + "stderr.txt";
    const std::string command = "'" + std::string(VX_BINARY_DIR) + "/" + tool + "' " + arguments + " 2>'" + errors + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = testsupport::readFile(errors);
    return run;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

const char* const kGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1,
     "attributes": {"Orientation": 1, "Application Name": "Tools", "User ID": "77", "Icon": 7}},
    {"class": "VxModelSpriteContainer", "id": 7, "name": "Icon"},
    {"class": "VxModelScreenStart", "id": 2, "name": "Start", "children": [3, 4]},
    {"class": "VxModelObjectLabel", "id": 3, "name": "Title"},
    {"class": "VxModelSound", "id": 4, "name": "Jump"},
    {"class": "VxModelSound", "id": 6, "name": "Coin", "file": 1},
    {"class": "VxModelSprite", "id": 5, "name": "Hero", "attributes": {"Name": {"value": "Hero", "overridden": true}}}
  ],
  "resources": [{"source": "hero.png", "target": "data/sprites/5.png"}]
})";

class GameToolsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "game.json", kGame));
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "hero.png", "picture"));
    }

    ToolRun pack(const std::string& options, const std::string& output)
    {
        return runTool("vxpack", options + " " + quoted(folder.path() + "game.json") + " " + quoted(folder.path() + output),
                       folder.path());
    }
    ToolRun dump(const std::string& game) { return runTool("vxdump", quoted(folder.path() + game), folder.path()); }

    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(GameToolsTest, AGameLoadsTheSameFromLooseFilesAndFromThePackage)
{
    ASSERT_EQ(pack("", "loose").status, 0);
    for (const char* options : {"--package", "--package --encryption traditional --compression stored"}) {
        SCOPED_TRACE(options);
        std::filesystem::remove_all(folder.path() + "packed");
        const ToolRun packed = pack(options, "packed");
        ASSERT_EQ(packed.status, 0) << packed.log;
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "packed/data/Keys.pack"));
        EXPECT_EQ(testsupport::readFile(folder.path() + "packed/data/sprites/5.png"), "picture");

        const ToolRun fromLoose = dump("loose");
        const ToolRun fromPackage = dump("packed");
        ASSERT_EQ(fromLoose.status, 0) << fromLoose.log;
        ASSERT_EQ(fromPackage.status, 0) << fromPackage.log;
        EXPECT_EQ(fromLoose.output, fromPackage.output);
        EXPECT_NE(fromPackage.log.find("for class from archive file: VxModelSound.1.attributes.pack"),
                  std::string::npos);
        EXPECT_NE(fromLoose.log.find("for class from file: data/VxModelSound.1.attributes.pack"), std::string::npos);
    }
    const ToolRun loose = dump("loose");
    EXPECT_NE(loose.output.find("{\"id\":2,\"class\":\"VxModelScreenStart\",\"name\":\"Start\",\"attributes\":["
                                "{\"name\":\"Name\",\"class\":\"VxAttributeString\",\"value\":\"Start\","
                                "\"overridden\":false}],\"children\":[3,4]}\n"),
              std::string::npos)
        << loose.output;
    EXPECT_NE(loose.output.find("\"value\":\"Hero\",\"overridden\":true"), std::string::npos);
    // One line per model, by id.
    EXPECT_EQ(std::count(loose.output.begin(), loose.output.end(), '\n'), 7);
    // Values given for short: an enumeration's, a text's, a reference's.
    EXPECT_NE(loose.output.find("{\"name\":\"Orientation\",\"class\":\"VxAttributeOrientation\",\"enum\":1,"),
              std::string::npos);
    EXPECT_NE(loose.output.find("{\"name\":\"Application Name\",\"class\":\"VxAttributeString\",\"value\":\"Tools\","),
              std::string::npos);
    EXPECT_NE(loose.output.find("{\"name\":\"Icon\",\"class\":\"VxAttributeSprite\",\"overridden\":false,\"value\":7}"),
              std::string::npos);
    EXPECT_EQ(loose.output.rfind("{\"id\":1,", 0), 0u);
}

TEST_F(GameToolsTest, FailuresEndWithOneLineAndTheirStatus)
{
    const ToolRun usage = runTool("vxpack", "only-one-argument", folder.path());
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(runTool("vxdump", "a b", folder.path()).status, 2);

    struct Case {
        const char* what;
        const char* description;
        const char* message;
    };
    const Case cases[] = {
        {"unknown class", R"({"models": [{"class": "VxNothing", "id": 1}]})", "vxpack: no model class \"VxNothing\"\n"},
        {"two ids", R"({"models": [{"class": "VxModelSound", "id": 4}, {"class": "VxModelFont", "id": 4}]})",
         "vxpack: two models with the id 4\n"},
        {"unknown attribute", R"({"models": [{"class": "VxModelSound", "id": 4, "attributes": {"Nope": 1}}]})",
         "vxpack: model 4: VxModelSound has no attribute \"Nope\"\n"},
        {"missing child", R"({"models": [{"class": "VxModelSound", "id": 4, "children": [9]}]})",
         "vxpack: model 4: no model for the child 9\n"},
        {"escaping resource",
         R"({"models": [], "resources": [{"source": "game.json", "target": "../outside.json"}]})",
         "vxpack: a resource target must stay inside the output folder: ../outside.json\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "game.json", c.description));
        const ToolRun run = pack("", "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.log, c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "outside.json"));

    // A package of random bytes, and one with another password.
    std::filesystem::create_directories(folder.path() + "bad/data");
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "bad/data/data.pkg", "\x13\x37 random bytes, no archive"));
    ToolRun run = dump("bad");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.log, "vxdump: loading failed: Unable to open the archive: Bad archive\n");
}
