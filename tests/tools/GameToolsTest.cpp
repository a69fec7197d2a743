/*
 * Runs the game's command-line programs on small games written as JSON and compares their exit
 * status, standard output and error text with what is expected. The loading tests share one path:
 * a description becomes game.json in the test's own folder, vxpack turns it into a game folder,
 * vxdump prints that as one JSON line per model, and the checks look up models by id and
 * attributes by name. The GameToolsTest fixture holds the folder and those two steps, and
 * UnreadableInput runs a table of path failures. Messages are compared to the letter, so rewording
 * one in a tool means changing it here.
 */
#include "core/VxGameWriter.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "support/DisplaySocket.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::quoted;
using testsupport::runTool;
using testsupport::ToolRun;

// The models stand out of id order, 7 second and 5 last, so a dump sorted by id cannot pass as a
// copy of this list. Coin asks for "file" 1 and Jump for none, which spreads the sounds over
// VxModelSound.0 and VxModelSound.1. Hero gives its "Name" as a record with "overridden", while
// the general settings use the short form. SetUp writes this text for the tests of the fixture, so
// a change here reaches those that look for its exact values.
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

// The id the attribute refers to with (its connections' "value"), 0 for none.
std::uint32_t referredId(VxBaseAttribute& attribute)
{
    // What the context packs is allocated in the zone, so the zone is declared first and is
    // destroyed last. Starting id at 0 lets an attribute that packs no "value" read as referring
    // to nothing.
    msgpack::zone zone;
    VxPackContext links(&zone);
    attribute.packConnections(links);
    std::uint32_t id = 0;
    links.get("value", id);
    return id;
}

// GoogleTest builds a new fixture object for each test, so the folder and what the tools write
// into it are not shared between tests. A test may therefore overwrite game.json or delete an
// output folder without regard to the others.
class GameToolsTest : public testing::Test {
protected:
    // Leaves each test with a game that can be packed as it stands: the description and the one
    // resource it names. A fatal failure here makes GoogleTest skip the test's body, so no tool
    // runs on a half-made folder.
    void SetUp() override
    {
        // File names are appended straight to the path. With an empty path game.json would land in
        // the working folder, and the remove_all calls of the tests would delete there too.
        ASSERT_FALSE(folder.path().empty());
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "game.json", kGame));
        // The picture need not be a real image: the tests read the packed copy back and expect
        // this same word, so it only has to survive the copying.
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "hero.png", "picture"));
    }

    // Packs whatever game.json holds at that moment, so a test chooses its game by overwriting
    // that file first. The options go in unquoted and may hold several words, such as "--package
    // --encryption traditional"; the two paths are quoted and stay whole. The result is returned
    // unchecked, because many callers expect the run to fail.
    ToolRun pack(const std::string& options, const std::string& output)
    {
        return runTool("vxpack",
                       options + " " + quoted(folder.path() + "game.json") + " " + quoted(folder.path() + output),
                       folder.path());
    }
    // Takes the game folder's name relative to the test's folder, the same name that was given to
    // pack as its output.
    ToolRun dump(const std::string& game) { return runTool("vxdump", quoted(folder.path() + game), folder.path()); }
    // Writes the description as a package and loads it: the run of vxdump,
    // with status -1 when the package could not be written.
    ToolRun packAndDump(const char* description)
    {
        // Replaces the game.json that SetUp wrote. When the file cannot be written vxpack is not
        // started, and the default ToolRun takes the place of its result.
        const ToolRun packed =
            testsupport::writeFile(folder.path() + "game.json", description) ? pack("--package", "packed") : ToolRun{};
        // An EXPECT and not an ASSERT, since GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns one. The failure is recorded with vxpack's log
        // here, and the caller's ASSERT on the returned status then ends the test.
        EXPECT_EQ(packed.status, 0) << packed.log;
        return packed.status == 0 ? dump("packed") : ToolRun{};
    }

    // The path ends with a separator, which the plain appending of names throughout the tests
    // relies on.
    testsupport::TempFolder folder;
};

// The models of a dump by id.
std::map<std::uint32_t, nlohmann::json> modelsOf(const std::string& dump)
{
    // Indexing this map with an id that was not dumped inserts a null model instead of failing.
    // That is why the loading tests assert the map's size before they look anything up.
    std::map<std::uint32_t, nlohmann::json> models;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        // A line that is not JSON makes parse throw, which GoogleTest reports as a failure of the
        // test. So a stray message among the models on standard output does not go unnoticed.
        nlohmann::json model = nlohmann::json::parse(line);
        // If two lines bore the same id the later would replace the earlier, and the map would
        // come out smaller than the count a test expects.
        models[model["id"].get<std::uint32_t>()] = model;
    }
    return models;
}

// The dumped attribute of that name, or null.
nlohmann::json attributeOf(const nlohmann::json& model, const std::string& name)
{
    // The model is const, so its "attributes" must exist: a constant lookup does not add a missing
    // key. Of two attributes with the same name the first is returned.
    for (const nlohmann::json& attribute : model["attributes"]) {
        if (attribute["name"] == name) {
            return attribute;
        }
    }
    // A caller that goes on with ["value"] on this null gets null again, not an exception. An
    // attribute that is missing therefore shows up as an unequal value in the caller's comparison.
    return nullptr;
}

} // namespace

// Packs the same description loose once and as a package twice, then compares the dumps as text.
// The exact checks after the loop need to look at the loose dump alone, since the loop has shown
// the packaged ones to be equal to it.
TEST_F(GameToolsTest, AGameLoadsTheSameFromLooseFilesAndFromThePackage)
{
    ASSERT_EQ(pack("", "loose").status, 0);
    // The first pass takes the default encryption and compression, the second names others, so
    // reading a package is tried with two kinds of entries.
    for (const char* options : {"--package", "--package --encryption traditional --compression stored"}) {
        SCOPED_TRACE(options);
        // vxpack adds to an existing output folder and keeps what is there, so the first pass's
        // files have to go before the second pass can show what it writes by itself.
        std::filesystem::remove_all(folder.path() + "packed");
        const ToolRun packed = pack(options, "packed");
        ASSERT_EQ(packed.status, 0) << packed.log;
        // In a package the key table is not a file of its own beside it, while the loose layout
        // does have data/Keys.pack. The resource is the other way round: it stays a plain file in
        // both layouts, as the next check shows.
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "packed/data/Keys.pack"));
        EXPECT_EQ(testsupport::readFile(folder.path() + "packed/data/sprites/5.png"), "picture");

        const ToolRun fromLoose = dump("loose");
        const ToolRun fromPackage = dump("packed");
        ASSERT_EQ(fromLoose.status, 0) << fromLoose.log;
        ASSERT_EQ(fromPackage.status, 0) << fromPackage.log;
        EXPECT_EQ(fromLoose.output, fromPackage.output);
        // Equal dumps alone would not tell where the models came from. The loader's log does: it
        // names the same sound file once as read from the archive and once as read from the data
        // folder. The 1 in its name comes from Coin's "file": 1.
        EXPECT_NE(fromPackage.log.find("for class from archive file: VxModelSound.1.attributes.pack"),
                  std::string::npos);
        EXPECT_NE(fromLoose.log.find("for class from file: data/VxModelSound.1.attributes.pack"), std::string::npos);
    }
    const ToolRun loose = dump("loose");
    // Pins the beginning of the start screen's line: the order of the keys, the first two
    // attributes, and that "Load", a link without a connection, has no "value" at all.
    EXPECT_NE(
        loose.output.find("{\"id\":2,\"class\":\"VxModelScreenStart\",\"name\":\"Start\",\"attributes\":["
                          "{\"name\":\"Name\",\"class\":\"VxAttributeString\",\"overridden\":false,"
                          "\"value\":\"Start\"},{\"name\":\"Load\",\"class\":\"VxAttribute\",\"overridden\":false},"),
        std::string::npos)
        << loose.output;
    // Pins the end of the same line. The closing brace and line break after "navAttrs" show that
    // nothing follows the children and the empty navigation map.
    EXPECT_NE(loose.output.find("\"value\":false,\"variableValue\":false,\"isEmpty\":false}],\"children\":[3,4],"
                                "\"navAttrs\":{}}\n"),
              std::string::npos)
        << loose.output;
    // Hero's name was given as a record with "overridden" true, and that flag has to come back.
    // The short forms checked below all come back with false.
    EXPECT_NE(loose.output.find("\"overridden\":true,\"value\":\"Hero\""), std::string::npos);
    // One line per model, by id.
    EXPECT_EQ(std::count(loose.output.begin(), loose.output.end(), '\n'), 7);
    // Values given for short: an enumeration's, a text's, a reference's;
    // the fields in the order the attribute writes them.
    EXPECT_NE(loose.output.find(
                  "{\"name\":\"Orientation\",\"class\":\"VxAttributeOrientation\",\"overridden\":false,\"enum\":1}"),
              std::string::npos);
    EXPECT_NE(
        loose.output.find(
            "{\"name\":\"Application Name\",\"class\":\"VxAttributeString\",\"overridden\":false,\"value\":\"Tools\"}"),
        std::string::npos);
    EXPECT_NE(loose.output.find("{\"name\":\"Icon\",\"class\":\"VxAttributeSprite\",\"overridden\":false,\"value\":7}"),
              std::string::npos);
    // Searching backwards from position 0 can match at the start and nowhere else, so this is a
    // test for a prefix. The same form is used throughout these tests.
    EXPECT_EQ(loose.output.rfind("{\"id\":1,", 0), 0u);
}

// Sprites in a container and an atlas, collision shapes, an animation of an
// image object, assets referring to shapes, animations and sounds.
const char* const kResourceGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelSprite", "id": 11, "attributes": {"Format": "jpg", "Size": [40, 20]}},
    {"class": "VxModelSprite", "id": 12},
    {"class": "VxModelSpriteContainer", "id": 10, "name": "Run", "attributes": {"Animation Speed": 2},
     "children": [11, 12]},
    {"class": "VxModelAtlas", "id": 13, "attributes": {"width": 1024}, "children": [12, 11]},
    {"class": "VxModelPolygon", "id": 14, "fields": {"points": [[0, 0], [40, 0], [0, 20]]}},
    {"class": "VxModelCircle", "id": 15, "fields": {"points": [[10, 0], [40, 0]]}},
    {"class": "VxModelObjectImage", "id": 17, "references": {"Image": 10}},
    {"class": "VxModelAnimation", "id": 16, "name": "Idle", "attributes": {"Loop": false}, "children": [17]},
    {"class": "VxModelSound", "id": 19, "name": "Jump"},
    {"class": "VxModelAssetCharacter", "id": 18, "name": "Hero", "attributes": {"Collision Group": "3"},
     "references": {"Collision Shape": 14, "Default Animation": 16, "Jump Sound": 19}},
    {"class": "VxModelAssetObstacle", "id": 20, "references": {"Collision Shape": 15, "Idle Sound": 21}},
    {"class": "VxModelFont", "id": 21},
    {"class": "VxModelMesh", "id": 22, "attributes": {"Extension": "c3b"}},
    {"class": "VxModelKeyframeAnimation", "id": 23, "attributes": {"Duration": 1.5}}
  ]
})";

// Covers what links resource models to one another: children in a given order, references by
// attribute name, and plain fields such as the points of a shape. The assertion on 15 models also
// shows that the wrongly typed "Idle Sound" does not stop the rest from loading.
TEST_F(GameToolsTest, ResourceShapeAndAssetModelsLoadWithTheirReferences)
{
    const ToolRun dumped = packAndDump(kResourceGame);
    ASSERT_EQ(dumped.status, 0) << dumped.log;

    std::map<std::uint32_t, nlohmann::json> models = modelsOf(dumped.output);
    ASSERT_EQ(models.size(), 15u);
    // The stored value of a model's attribute; null when it stores none.
    auto value = [&](std::uint32_t id, const std::string& name) {
        // Differs from attributeOf in telling two cases apart: an attribute that is there without
        // a value gives null, which some rows expect, while an attribute that is not there at all
        // is recorded as a failure.
        for (const nlohmann::json& attribute : models[id]["attributes"]) {
            if (attribute["name"] == name) {
                return attribute.value("value", nlohmann::json());
            }
        }
        ADD_FAILURE() << "model " << id << " has no attribute " << name;
        return nlohmann::json();
    };
    // The atlas lists 12 before 11, as the description does, so children must keep their given
    // order and not be sorted by id. Models without children need an explicit json::array(),
    // because empty braces would make a null, which is not equal to an empty list.
    const struct {
        std::uint32_t id;
        const char* className;
        nlohmann::json children;
    } classes[] = {
        {10, "VxModelSpriteContainer", {11, 12}},
        {13, "VxModelAtlas", {12, 11}},
        {16, "VxModelAnimation", {17}},
        {14, "VxModelPolygon", nlohmann::json::array()},
        {21, "VxModelFont", nlohmann::json::array()},
        {23, "VxModelKeyframeAnimation", nlohmann::json::array()},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(models[c.id]["class"], c.className);
        EXPECT_EQ(models[c.id]["children"], c.children);
    }
    // The null rows have different causes. "Shoot Sound" is not given in the description, while
    // "Idle Sound" of model 20 names model 21, which exists but is a font. Both end without a
    // value.
    const struct {
        std::uint32_t id;
        const char* attribute;
        nlohmann::json value;
    } values[] = {
        // References, resolved to their models; one of the wrong kind is none.
        {17, "Image", 10},
        {18, "Collision Shape", 14},
        {18, "Default Animation", 16},
        {18, "Jump Sound", 19},
        {18, "Shoot Sound", nullptr},
        {20, "Collision Shape", 15},
        {20, "Idle Sound", nullptr},
        // Values.
        {18, "Collision Group", "3"},
        {11, "Format", "jpg"},
        {11, "Size", {40.0, 20.0}},
        {10, "Animation Speed", 2.0},
        {13, "width", 1024.0},
        {16, "Loop", false},
        {22, "Extension", "c3b"},
        {23, "Duration", 1.5},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.attribute);
        EXPECT_EQ(value(c.id, c.attribute), c.value);
    }
    // The description gives whole numbers and the points are expected as fractions. Either
    // spelling compares equal here, since the JSON library compares numbers by value.
    EXPECT_EQ(models[14]["points"], nlohmann::json::parse("[[0.0, 0.0], [40.0, 0.0], [0.0, 20.0]]"));
    EXPECT_EQ(models[15]["points"], nlohmann::json::parse("[[10.0, 0.0], [40.0, 0.0]]"));
}

namespace {

// One component model of each class of the input, game-flow, display and 2D
// play catalogue, with values of their own; the jump and the move name the
// polygon, the event holds the older pause entry only.
const char* const kPlayComponentGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1, "attributes": {"Last ID": 1000}},
    {"class": "VxModelSound", "id": 2, "name": "Boom"},
    {"class": "VxModelAnimation", "id": 3, "name": "Run"},
    {"class": "VxModelPolygon", "id": 4, "name": "Body", "fields": {"points": [[0, 0], [4, 0], [0, 4]]}},
    {"class": "VxModelSpriteContainer", "id": 5, "name": "Icon"},
    {"class": "VxModelFont", "id": 6, "name": "Font"},
    {"class": "VxModelComponentTouch", "id": 10, "attributes": {"Enabled": true},
     "connections": {"Pressed": [{"model": 19, "attribute": "Menu Jump"}]}},
    {"class": "VxModelComponentKeyButton", "id": 11, "attributes": {"Button": 32}},
    {"class": "VxModelComponentKeyMove", "id": 12, "attributes": {"X": 1.5}},
    {"class": "VxModelComponentUIButton", "id": 13, "attributes": {"UI Buttons": "Play", "Enabled": false}},
    {"class": "VxModelComponentMouseButton", "id": 14, "attributes": {"Mouse Buttons": "1"}},
    {"class": "VxModelComponentMouseMove", "id": 15, "attributes": {"Position": [3, 4]}},
    {"class": "VxModelComponentMouseScroll", "id": 16, "attributes": {"Scroll": [0, -1]}},
    {"class": "VxModelComponentAttraction", "id": 17, "attributes": {"Magnitude": 2, "Speed": 3}},
    {"class": "VxModelComponentLinker", "id": 18, "name": "Hook"},
    {"class": "VxModelComponentEvent", "id": 19, "name": "Exit", "attributes": {"Game Over": true},
     "fields": {"Puase Current World": {"value": false}}},
    {"class": "VxModelComponentSound", "id": 20, "attributes": {"Looped": true, "Overlapping": false},
     "references": {"Sound": 2}},
    {"class": "VxModelComponentLabel", "id": 21,
     "attributes": {"Text": "Score", "Font": "6", "Scale": [2, 2, 2], "Color": [1, 2, 3, 4],
                    "Alignment": "kCCTextAlignmentLeft"}},
    {"class": "VxModelComponentBillboardIcon", "id": 22, "attributes": {"Scale": [3, 3]}, "references": {"Texture": 5}},
    {"class": "VxModelComponentParticles", "id": 23, "attributes": {"Scale": 2},
     "fields": {"script": "system fire {}"}},
    {"class": "VxModelComponentCharacterGameplaySettings", "id": 24,
     "attributes": {"Max Speed": [30, 1], "Forced Movement": false}},
    {"class": "VxModelComponentIsoJump", "id": 25, "attributes": {"Jump Count": 2, "Event": "kButton-1"},
     "references": {"Collision Shape": 4, "Animation": 3, "Jump Sound": 2}},
    {"class": "VxModelComponentMove", "id": 26,
     "attributes": {"Linear Velocity": {"value": [1, 2], "isXEmpty": false, "isYEmpty": false},
                    "Affected asset": "42", "Mathematical Operation": "kAdd"},
     "references": {"Collision Shape": 4}},
    {"class": "VxModelComponentMotor", "id": 27, "attributes": {"Linear Multiplier": [2, 2], "Affected asset": "7"}},
    {"class": "VxModelComponentSlide", "id": 28, "attributes": {"Event": "kEventButton"},
     "references": {"Slide Sound": 2}},
    {"class": "VxModelComponentForcedMovement", "id": 29, "attributes": {"Froce Min": 4}},
    {"class": "VxModelComponentRotationMapper", "id": 30, "references": {"Animation": 3}},
    {"class": "VxModelComponentCharacterIcon", "id": 31, "references": {"Locked Icon": 3}},
    {"class": "VxModelComponentDamage", "id": 32, "attributes": {"Damage": 5, "Damage delay": 0.5}},
    {"class": "VxModelComponentDeletionThreshold", "id": 33, "attributes": {"Back Deletion Threshold": 100}},
    {"class": "VxModelComponentSpawner", "id": 34,
     "attributes": {"Spawn Rate": {"value": 2, "variableValue": 0.5}, "Spawn Asset": "9"}},
    {"class": "VxModelComponentWakeup", "id": 35, "attributes": {"Wake Up": "kTimeBasedWakeup", "Sleep Distance": 8}},
    {"class": "VxModelComponentScore", "id": 36, "attributes": {"Reset Points": true}}
  ]
})";

} // namespace

// Puts one model of each listed component class through the package and back and checks a few
// attributes of each. Ids 1 to 6 are the models referred to and 10 to 36 the components, which
// makes the 33 the test asserts.
TEST_F(GameToolsTest, InputFlowDisplayAndPlayComponentModelsLoadWithEveryValue)
{
    const ToolRun run = packAndDump(kPlayComponentGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    // The polygons the jump and the move made for themselves are not written.
    ASSERT_EQ(models.size(), 33u) << run.output;
    // A loader message about a problem would not change the exit status by itself, so the log is
    // searched as well.
    EXPECT_EQ(run.log.find("error"), std::string::npos) << run.log;

    // The expected value is JSON text, so a single table can hold numbers, texts, lists and flags,
    // and a text needs its own quotes inside. Some rows name attributes the description leaves out
    // and so pin defaults: "Air Drag" [1, 1], "Force Max" 10, "Sides Deletion Threshold" 550 and
    // an empty "Angular Velocity". Names are matched letter by letter, so "Froce Min" must be
    // spelled as it is. "Pause Current World" is read from an entry with another spelling.
    const struct {
        std::uint32_t id;
        const char* attribute;
        const char* field;
        const char* value; // JSON
    } cases[] = {
        {10, "Enabled", "value", "true"},
        {10, "Pressed", "connectedModels", "[19]"},
        {11, "Button", "value", "32"},
        {12, "X", "value", "1.5"},
        {13, "UI Buttons", "value", "\"Play\""},
        {13, "Enabled", "value", "false"},
        {14, "Mouse Buttons", "value", "\"1\""},
        {15, "Position", "value", "[3.0, 4.0]"},
        {16, "Scroll", "value", "[0.0, -1.0]"},
        {17, "Magnitude", "value", "2.0"},
        {17, "Speed", "value", "3.0"},
        {18, "Name", "value", "\"Hook\""},
        {19, "Game Over", "value", "true"},
        {19, "Pause Current World", "value", "false"},
        {20, "Sound", "value", "2"},
        {20, "Looped", "value", "true"},
        {20, "Overlapping", "value", "false"},
        {21, "Text", "value", "\"Score\""},
        {21, "Font", "value", "\"6\""},
        {21, "Scale", "value", "[2.0, 2.0, 2.0]"},
        {21, "Color", "value", "[1.0, 2.0, 3.0, 4.0]"},
        {21, "Alignment", "value", "\"kCCTextAlignmentLeft\""},
        {22, "Texture", "value", "5"},
        {22, "Scale", "value", "[3.0, 3.0]"},
        {23, "Scale", "value", "2.0"},
        {24, "Max Speed", "value", "[30.0, 1.0]"},
        {24, "Forced Movement", "value", "false"},
        {24, "Air Drag", "value", "[1.0, 1.0]"},
        {25, "Jump Count", "value", "2.0"},
        {25, "Event", "value", "\"kButton-1\""},
        {25, "Collision Shape", "value", "4"},
        {25, "Animation", "value", "3"},
        {25, "Jump Sound", "value", "2"},
        {26, "Linear Velocity", "value", "[1.0, 2.0]"},
        {26, "Linear Velocity", "isXEmpty", "false"},
        {26, "Angular Velocity", "isEmpty", "true"},
        {26, "Affected asset", "value", "\"42\""},
        {26, "Mathematical Operation", "value", "\"kAdd\""},
        {26, "Collision Shape", "value", "4"},
        {27, "Linear Multiplier", "value", "[2.0, 2.0]"},
        {27, "Affected asset", "value", "\"7\""},
        {28, "Event", "value", "\"kEventButton\""},
        {28, "Slide Sound", "value", "2"},
        {29, "Froce Min", "value", "4.0"},
        {29, "Force Max", "value", "10.0"},
        {30, "Animation", "value", "3"},
        {31, "Locked Icon", "value", "3"},
        {32, "Damage", "value", "5.0"},
        {32, "Damage delay", "value", "0.5"},
        {33, "Back Deletion Threshold", "value", "100.0"},
        {33, "Sides Deletion Threshold", "value", "550.0"},
        {34, "Spawn Rate", "value", "2.0"},
        {34, "Spawn Rate", "variableValue", "0.5"},
        {34, "Spawn Asset", "value", "\"9\""},
        {35, "Wake Up", "value", "\"kTimeBasedWakeup\""},
        {35, "Sleep Distance", "value", "8.0"},
        {36, "Reset Points", "value", "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.attribute + " " + c.field);
        const nlohmann::json attribute = attributeOf(models[c.id], c.attribute);
        // The lookup with a default on the next line throws on anything but an object. Asserting
        // here turns a missing attribute into a failure that prints the whole model.
        ASSERT_TRUE(attribute.is_object()) << models[c.id];
        EXPECT_EQ(attribute.value(c.field, nlohmann::json()), nlohmann::json::parse(c.value));
    }
    EXPECT_EQ(models[23]["script"], "system fire {}");
    EXPECT_EQ(models[19]["class"], "VxModelComponentEvent");
    EXPECT_EQ(models[19]["name"], "Exit");
}

// The table has to grow with the tools: an option missing from it is not looked for, and an option
// renamed in a tool fails here until the table follows.
TEST_F(GameToolsTest, EachToolsHelpListsEveryOption)
{
    const struct {
        const char* tool;
        std::vector<std::string> options;
    } cases[] = {
        {"vxpack", {"--package", "--encryption", "--compression", "--dictionary"}},
        {"vxdump", {"--dictionary"}},
        {"vxjs", {"--startup", "--time-limit", "--component", "--updates"}},
        {"vxbench", {"--repeat", "--dir", "--threads", "--children"}},
        {"vxbench3d",
         {"--shadows", "--scene", "--ground-body", "--plain", "--shortcuts", "--raw", "--scripts", "--warmup",
          "--seconds", "--seed", "--shot"}},
        {"vxbenchjs", {"--seconds", "--repeat"}},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.tool, "--help", folder.path());
        EXPECT_EQ(run.status, 0) << c.tool;
        EXPECT_EQ(run.output.rfind(std::string("usage: ") + c.tool + " ", 0), 0u) << run.output;
        // The search takes in the line break, the two spaces of indent and the space after the
        // name. The last one keeps a longer option with the same beginning from counting as this
        // one.
        for (const std::string& option : c.options) {
            // Each option is named in the usage line and explained on a line of its own.
            EXPECT_NE(run.output.find("\n  " + option + " "), std::string::npos) << c.tool << " " << option;
        }
        // Wherever it stands, --help is the help.
        const ToolRun later = runTool(c.tool, "x --help", folder.path());
        // The stray word before --help would be an argument in its own right. Status 0 and the
        // same text show that help is looked for before the other arguments are judged.
        EXPECT_EQ(later.status, 0) << c.tool << ": " << later.log;
        EXPECT_EQ(later.output, run.output) << c.tool;
    }
}

// Status 2 stands for a command line that makes no sense, status 1 for a sensible one whose work
// failed. The cases after the first two have well-formed arguments and so expect 1.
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
    // Each description holds a single mistake, so the message can be compared whole. The key
    // 4294967296 is one more than the largest 32-bit unsigned number, 4294967295, and so the
    // smallest key that is out of range.
    const Case cases[] = {
        {"unknown class", R"({"models": [{"class": "VxNothing", "id": 1}]})", "vxpack: no model class \"VxNothing\"\n"},
        {"two ids", R"({"models": [{"class": "VxModelSound", "id": 4}, {"class": "VxModelFont", "id": 4}]})",
         "vxpack: two models with the id 4\n"},
        {"unknown attribute", R"({"models": [{"class": "VxModelSound", "id": 4, "attributes": {"Nope": 1}}]})",
         "vxpack: model 4: VxModelSound has no attribute \"Nope\"\n"},
        {"missing child", R"({"models": [{"class": "VxModelSound", "id": 4, "children": [9]}]})",
         "vxpack: model 4: no model for the child 9\n"},
        {"missing reference",
         R"({"models": [{"class": "VxModelAssetObstacle", "id": 4, "references": {"Idle Sound": 9}}]})",
         "vxpack: model 4: no model for the reference \"Idle Sound\"\n"},
        {"unknown reference", R"({"models": [{"class": "VxModelSound", "id": 4, "references": {"Nope": 4}}]})",
         "vxpack: model 4: no attribute \"Nope\" to refer with\n"},
        {"id key out of range",
         R"({"models": [{"class": "VxModelLevelPath", "id": 4,
                         "fields": {"childrenPosMap": {"$ids": {"4294967296": 1}}}}]})",
         "vxpack: \"$ids\" takes whole numbers from 0 to 4294967295 as keys, not \"4294967296\"\n"},
        {"value of the wrong kind",
         R"({"models": [{"class": "VxModelGeneralSettings", "id": 1, "attributes": {"Application Name": [5]}}]})",
         "vxpack: model 1 (VxModelGeneralSettings): \"Application Name\" takes a text, not [5]\n"},
        {"escaping resource", R"({"models": [], "resources": [{"source": "game.json", "target": "../outside.json"}]})",
         "vxpack: a resource target must stay inside the output folder: ../outside.json\n"},
    };
    // The description replaces the one before it, and the same output name can serve for all rows
    // because none of them gets as far as finishing a game.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "game.json", c.description));
        const ToolRun run = pack("", "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.log, c.message);
    }
    // The last row's target "../outside.json" counted from "out" would be this path, so its
    // absence shows that the refusal came before any copying.
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "outside.json"));

    // A description nested far deeper than the writer walks.
    const std::string deep = "{\"models\": [], \"deep\": " + std::string(20000, '[') + std::string(20000, ']') + "}";
    // The brackets are balanced, so this is valid JSON and its depth is the sole reason to refuse
    // it. At 20000 levels, far past the limit of 256, a reader that called itself once per level
    // without a limit could run out of stack instead of ending with a message.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "game.json", deep));
    const ToolRun nested = pack("", "out");
    EXPECT_EQ(nested.status, 1);
    EXPECT_EQ(nested.log, "vxpack: " + folder.path() +
                              "game.json: containers nested deeper than 256 levels at /deep/0/0/0/0/0/0/0/...\n");

    // A package of random bytes, and one with another password.
    std::filesystem::create_directories(folder.path() + "bad/data");
    // vxdump goes by the package's fixed place, data/data.pkg, so a folder holding nothing else is
    // enough to reach the step that opens the archive.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "bad/data/data.pkg", "\x13\x37 random bytes, no archive"));
    ToolRun run = dump("bad");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.log, "vxdump: loading failed: Unable to open the archive: Bad archive\n");

    // A package the password does not open is named with that cause, as the player names it.
    std::filesystem::create_directories(folder.path() + "locked/data");
    // Calls the writer directly, since it takes the password as an argument. The single entry
    // holds no real key table, which does not matter because the loading is expected to end at the
    // password, before the contents count.
    VxGameWriter::writePackage({{"Keys.pack", "keys"}}, folder.path() + "locked/data/data.pkg", {},
                               VxArchiveWriter::Encryption::Aes256, VxArchiveWriter::Compression::Deflated,
                               "another password");
    run = dump("locked");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    // Gives the file, the plain cause and then the archive library's own words in brackets, so the
    // cause can be told from the damaged archive above, whose message has the library's words
    // alone.
    EXPECT_EQ(run.log, "vxdump: loading failed: " + folder.path() +
                           "locked/data/data.pkg: the package password does not open it (Unable to open a file: "
                           "Error P17)\n");
}

TEST_F(GameToolsTest, UsageErrorsNameTheBadArgumentThenGiveTheUsage)
{
    // The arguments are text for a shell, which is how '' passes an empty value to --warmup. The
    // files they mention, such as x.js, a and b, are never made: a wrong command line has to be
    // refused with status 2 before a file is opened.
    const struct {
        const char* tool;
        const char* arguments;
        const char* line;
    } cases[] = {
        {"vxpack", "--encryption rot13 a b", "vxpack: --encryption takes aes256, traditional or none, not \"rot13\""},
        {"vxpack", "--compression zip a b", "vxpack: --compression takes deflated or stored, not \"zip\""},
        {"vxpack", "--nope a b", "vxpack: no option --nope"},
        {"vxpack", "a", "vxpack: two paths are needed, GAME.json and OUTPUT; 1 given"},
        {"vxpack", "a b --encryption", "vxpack: --encryption needs a value"},
        {"vxjs", "--time-limit abc x.js", "vxjs: --time-limit takes a number above 0, not \"abc\""},
        {"vxjs", "--heap-limit 0 x.js", "vxjs: --heap-limit takes a number above 0, not \"0\""},
        {"vxjs", "--updates -1 x.js", "vxjs: --updates takes a whole number of 0 or more, not \"-1\""},
        {"vxjs", "a.js b.js", "vxjs: one FILE.js only, not also b.js"},
        {"vxjs", "--component", "vxjs: FILE.js is needed"},
        {"vxjs", "--updates 3 x.js", "vxjs: --updates needs --component"},
        {"vxbench", "abc", "vxbench: N is a whole number of models from 10 to 10000000, not \"abc\""},
        {"vxbench", "--repeat 0 100", "vxbench: --repeat takes a whole number of 1 or more, not \"0\""},
        {"vxbench", "--threads many 100", "vxbench: --threads takes a whole number of 0 or more, not \"many\""},
        {"vxbench", "", "vxbench: N, the number of models, is needed"},
        {"vxbench3d", "--shadows maybe 10", "vxbench3d: --shadows takes on, off or both, not \"maybe\""},
        {"vxbench3d", "--seconds 0 10", "vxbench3d: --seconds takes seconds above 0, at most 3600, not \"0\""},
        {"vxbench3d", "--warmup '' 10", "vxbench3d: --warmup takes seconds from 0 to 3600, not \"\""},
        {"vxbench3d", "--seed -1 10", "vxbench3d: --seed takes a whole number from 0 to 4294967295, not \"-1\""},
        {"vxbench3d", "10 20", "vxbench3d: one N only, not also 20"},
        {"vxbench3d", "--scripts --raw 10", "vxbench3d: --raw draws the boxes' scene, not the scripts' (--scripts)"},
        {"vxbenchjs", "--seconds abc", "vxbenchjs: --seconds takes seconds above 0, at most 3600, not \"abc\""},
        {"vxbenchjs", "--repeat 0", "vxbenchjs: --repeat takes a whole number of 1 or more, not \"0\""},
        {"vxbenchjs", "1", "vxbenchjs: N is a whole number of script components from 2 to 1000000, not \"1\""},
        {"vxbenchjs", "--bogus", "vxbenchjs: no option --bogus"},
        {"vxdump", "--bogus", "vxdump: no option --bogus"},
        {"vxdump", "--dictionary --bogus", "vxdump: no option --bogus"},
        {"vxdump", "a b", "vxdump: one FOLDER only, not also b"},
        {"vxpack", "--attributes", "vxpack: --attributes needs a CLASS, one of those vxpack --classes lists"},
        {"vxpack", "--attributes Bogus",
         "vxpack: --attributes takes a CLASS that vxpack --classes lists, not \"Bogus\""},
        {"vxpack", "--attributes VxModelSound VxModelFont", "vxpack: --attributes goes alone, with one CLASS"},
        {"vxpack", "--classes VxModelSound", "vxpack: --classes goes alone, with no other argument"},
        {"vxpack", "a b --classes", "vxpack: --classes goes alone, with no other argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        const ToolRun run = runTool(c.tool, c.arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        // The line naming what was wrong, then the usage line.
        EXPECT_EQ(run.log.substr(0, run.log.find('\n')), c.line);
        // Both searches have to end at the same place, which means the usage line follows at once.
        // For "vxpack: no option --nope" the first line break is at index 24, and the text
        // beginning with a line break and "usage: vxpack " must be found at 24 too.
        EXPECT_EQ(run.log.find(std::string("\nusage: ") + c.tool + " "), run.log.find('\n')) << run.log;
    }
}

TEST_F(GameToolsTest, TheSampleMeshScriptNamesAMissingOrBadArgumentAndWritesNothing)
{
    const std::string script = quoted(testsupport::sourceDir() + "/scripts/sample-mesh.py");
    // The script runs inside this empty folder, so a file it writes under a relative name turns up
    // here. Its output is redirected to files in the folder above, or the emptiness check would
    // count them.
    const std::string work = folder.path() + "mesh";
    std::filesystem::create_directories(work);
    const struct {
        const char* arguments;
        int status;
        const char* line; // the second line of standard error, after the usage line
    } cases[] = {
        {"", 2, "sample-mesh.py: error: the following arguments are required: OUTPUT"},
        {"a b", 2, "sample-mesh.py: error: unrecognized arguments: b"},
        {"--help", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string command = "cd " + quoted(work) + " && python3 " + script + " " + c.arguments + " >" +
                                    quoted(folder.path() + "out.txt") + " 2>" + quoted(folder.path() + "err.txt");
        const int status = std::system(command.c_str());
        // std::system returns a wait status and not the exit code. WEXITSTATUS means something
        // only after WIFEXITED has said that the command ended by itself.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        // Help that was asked for goes to standard output and a usage error to standard error, so
        // the stream to read depends on the expected status.
        const std::string told = testsupport::readFile(folder.path() + (c.status == 0 ? "out.txt" : "err.txt"));
        EXPECT_EQ(told.rfind("usage: sample-mesh.py ", 0), 0u) << told;
        if (c.status != 0) {
            // Compares all that follows the first line break, so the message has to be one line
            // and the last one.
            EXPECT_EQ(told.substr(told.find('\n') + 1), std::string(c.line) + "\n");
        }
        EXPECT_TRUE(std::filesystem::is_empty(work));
    }
}

TEST_F(GameToolsTest, AGameThatCannotBeWrittenLeavesTheOutputAsItWasAndNamesTheMissingResource)
{
    // The resource the description names is not beside it; the models
    // before it are written into the folder beside the output, never into
    // the output.
    std::filesystem::create_directories(folder.path() + "copy");
    // Works on a copy of the shared description, in a folder of its own, so the original game.json
    // beside hero.png can still be packed at the end of the test.
    std::string description = kGame;
    // The 10 characters replaced are the eight of hero.png and its two quotation marks. From
    // "copy" the new path leads to "art" in the test's folder, which is never created.
    description.replace(description.find("\"hero.png\""), 10, "\"../art/hero.png\"");
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "copy/game.json", description));
    std::filesystem::create_directories(folder.path() + "kept/data");
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "kept/data/old.pack", "old"));
    // The message gives the resource's path tidied, without the "copy/.." in the middle, so the
    // expected path is normalised in the same way.
    const std::string art = std::filesystem::path(folder.path() + "art/hero.png").lexically_normal().string();
    for (const char* options : {"", "--package"}) {
        // Three states of the output: not there, there with a file in it, and not there with its
        // parent folders missing too. The last one catches parents that are created early and then
        // left behind.
        for (const char* output : {"fresh", "kept", "new/deeper/game"}) {
            SCOPED_TRACE(std::string(options) + " " + output);
            const ToolRun run = runTool("vxpack",
                                        std::string(options) + " " + quoted(folder.path() + "copy/game.json") + " " +
                                            quoted(folder.path() + output),
                                        folder.path());
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.log, "vxpack: " + folder.path() +
                                   "copy/game.json: /resources/0 (\"source\": "
                                   "\"../art/hero.png\"): cannot read " +
                                   art + ": No such file or directory\n");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "fresh"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "new"));
    std::vector<std::string> kept;
    // The order in which a directory is walked is unspecified in general, but here each level has
    // one entry and a folder comes before what it holds, so the list needs no sorting.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path() + "kept")) {
        kept.push_back(entry.path().string().substr(folder.path().size()));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"kept/data", "kept/data/old.pack"}));
    // Nothing is left beside the outputs either.
    std::vector<std::string> names;
    // Lists the test's own folder, since a temporary folder beside the output would turn up here
    // after a failed run. The names are sorted before the comparison because the iterator promises
    // no order.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"copy", "game.json", "hero.png", "kept", "stderr.txt"}));

    // Written, the game joins what the output folder held.
    const ToolRun written = pack("", "kept");
    // This run uses the untouched game.json, whose resource exists, and the output folder that the
    // failed runs had to leave alone. The old file must survive beside the new ones, and the
    // folder must still load as a game.
    ASSERT_EQ(written.status, 0) << written.log;
    EXPECT_EQ(testsupport::readFile(folder.path() + "kept/data/old.pack"), "old");
    EXPECT_EQ(testsupport::readFile(folder.path() + "kept/data/sprites/5.png"), "picture");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "kept/data/Keys.pack"));
    EXPECT_EQ(dump("kept").status, 0);
}

// The steps build on one another: first bin has no scripts folder, then one with init.js alone,
// then a complete one, and from then on the shaders are what is missing. Moving a step changes
// which complaint the programs reach first.
TEST_F(GameToolsTest, WithoutItsStartUpScriptsOrShadersThePlayerVxjsOrVxbench3dSaysWhichFolderItLookedIn)
{
    // The player and vxbench3d with their scripts folder gone: copies of the
    // programs in a folder of their own, the player started in a game's
    // folder.
    std::filesystem::create_directories(folder.path() + "bin");
    for (const char* program : {"vxplayer", "vxbench3d"}) {
        std::error_code linked;
        // A hard link avoids copying a large program, but cannot be made across file systems. The
        // call that takes an error code reports that without throwing, and a real copy is made
        // instead.
        std::filesystem::create_hard_link(testsupport::binaryDir() + "/" + program, folder.path() + "bin/" + program,
                                          linked);
        if (linked) {
            std::filesystem::copy_file(testsupport::binaryDir() + "/" + program, folder.path() + "bin/" + program);
        }
    }
    ASSERT_EQ(pack("", "game").status, 0);
    const std::string scripts = folder.path() + "bin/scripts";
    // The player plays the game in its working folder, so the command changes into the game first,
    // while the program itself is started by its full path in bin.
    const std::string player = "cd " + quoted(folder.path() + "game") + " && " + quoted(folder.path() + "bin/vxplayer");
    const std::string errors = folder.path() + "stderr.txt";
    const std::string bench = quoted(folder.path() + "bin/vxbench3d") + " 10 2>" + quoted(errors);
    // The scripts folder is looked for beside the program for the player and vxbench3d, and vxjs
    // is handed the same path by --startup, so three rows end in the same words. The last row uses
    // the player in its usual place and expects status 2, as for other wrong command lines.
    const struct {
        const char* what;
        std::string command;
        int status;
        std::string line;
    } cases[] = {
        {"the player", player + " 2>" + quoted(errors), 1,
         "[main] no start-up scripts in " + scripts + ": the folder is missing\n"},
        {"vxjs",
         quoted(testsupport::binaryDir() + "/vxjs") + " --startup " + quoted(scripts) + " x.js 2>" + quoted(errors), 1,
         "vxjs: no start-up scripts in " + scripts + ": the folder is missing\n"},
        {"vxbench3d", bench, 1, "vxbench3d: no start-up scripts in " + scripts + ": the folder is missing\n"},
        {"the player given arguments",
         quoted(testsupport::binaryDir() + "/vxplayer") + " --fullscreen game 2>" + quoted(errors), 2,
         "[main] vxplayer takes no arguments (got: --fullscreen game): it plays the game in its working folder, "
         "so run it from there\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // If a command stopped before its redirection, as when the cd fails, the file would still
        // hold the text of the run before. With the file removed such a run cannot be taken for a
        // good one.
        std::filesystem::remove(errors);
        const int status = std::system(c.command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(testsupport::readFile(errors), c.line);
    }
    // A folder without Event.js is named with the file it lacks.
    std::filesystem::create_directories(scripts);
    // Goes after the table, whose rows need the folder to be missing. The script x.js does not
    // exist either, so the message also shows that the start-up scripts are checked before it.
    std::filesystem::copy_file(testsupport::sourceDir() + "/scripts/init.js", scripts + "/init.js");
    const ToolRun partial = runTool("vxjs", "--startup " + quoted(scripts) + " x.js", folder.path());
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.log, "vxjs: no start-up scripts in " + scripts + ": it has no Event.js\n");

    // With their scripts, the player and vxbench3d without their shaders name
    // the folder: missing, empty, without a file the materials read, or with
    // a folder in its place.
    std::filesystem::copy_file(testsupport::sourceDir() + "/scripts/Event.js", scripts + "/Event.js");
    const std::string shaders = folder.path() + "bin/shaders";
    // Each row brings a function that builds its state from nothing, so the rows do not depend on
    // their order. The lambdas use the shaders path by reference, which is fine because they run
    // while it is still in scope.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } shaderCases[] = {
        {"no folder", [] {}, "the folder is missing"},
        {"an empty folder", [&] { std::filesystem::create_directories(shaders); }, "the folder is empty"},
        {"a file missing",
         [&] {
             // Copying a folder without options creates the target and takes the files directly in
             // it, so the copy is complete except for the one file removed next.
             std::filesystem::copy(testsupport::sourceDir() + "/shaders", shaders);
             std::filesystem::remove(shaders + "/VxLights.inc");
         },
         "it has no VxLights.inc"},
        {"a folder for a file",
         [&] {
             std::filesystem::copy(testsupport::sourceDir() + "/shaders", shaders);
             std::filesystem::remove(shaders + "/VxLights.inc");
             std::filesystem::create_directories(shaders + "/VxLights.inc");
         },
         "cannot read " + shaders + "/VxLights.inc: Is a directory"},
    };
    for (const auto& c : shaderCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(shaders);
        c.make();
        // The same state is tried on both programs. Their lines differ in the prefix alone,
        // "[main]" for the player and "vxbench3d:" for the other.
        for (const auto& [command, start] :
             {std::pair<std::string, std::string>{player + " 2>" + quoted(errors), "[main]"}, {bench, "vxbench3d:"}}) {
            std::filesystem::remove(errors);
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(testsupport::readFile(errors), start + " no shaders in " + shaders + ": " + c.reason + "\n");
        }
    }
}

// Checks the listings that someone writing a description works from: the class names in sorted
// order, and for a class one line per attribute with its class and the form its value takes.
TEST_F(GameToolsTest, VxpackListsTheClassesADescriptionMayNameAndTheirAttributes)
{
    const ToolRun classes = runTool("vxpack", "--classes", folder.path());
    EXPECT_EQ(classes.status, 0) << classes.log;
    std::vector<std::string> names;
    std::istringstream lines(classes.output);
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : {"VxModelGeneralSettings", "VxModelScreenStart", "VxModelObjectButton", "VxModelScene"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }

    const ToolRun button = runTool("vxpack", "--attributes VxModelObjectButton", folder.path());
    EXPECT_EQ(button.status, 0) << button.log;
    // These two lines have to open the listing, so the order of attributes is checked as well as
    // the wording.
    EXPECT_EQ(button.output.rfind(
                  "Name (VxAttributeString): a text\nPosition (VxAttributePoint): a list of two numbers\n", 0),
              0u)
        << button.output;
    EXPECT_NE(button.output.find("\nInterval (VxAttributeFloat): a number\n"), std::string::npos) << button.output;
    // A choice holds one text, as the minimal game's button gives its
    // "Action": the texts the player knows for it are listed.
    EXPECT_NE(button.output.find("\nAction (VxAttributeStringList): a text, the chosen item: \"kNoAction\", "
                                 "\"kPauseButton\", \"kRestartButton\", \"kRestartCheckpointButton\", "
                                 "\"kBackButton\", \"kBackToButton\", \"kResetButton\", \"kReviewButton\", "
                                 "\"kShareButton\", \"kExitButton\", \"kCustom\", \"kInputControllerActionButton\", "
                                 "\"kFullscreen\", \"kWindowed\", \"kUnlockCharacter\", \"kRestorePurchasesButton\", "
                                 "\"kGameServices\", \"kMuteAllSound\", \"kMuteSoundEffects\", "
                                 "\"kMuteBackgroundMusic\" or empty\n"),
              std::string::npos)
        << button.output;
    // A button kind has them too; a choice the player reads as it is (a
    // text naming another model) lists none.
    const ToolRun lockButton = runTool("vxpack", "--attributes VxModelObjectLockButton", folder.path());
    EXPECT_NE(lockButton.output.find("\nAction (VxAttributeStringList): a text, the chosen item: \"kNoAction\", "),
              std::string::npos)
        << lockButton.output;
    EXPECT_NE(lockButton.output.find("\nScene (VxAttributeStringList): a text, the chosen item\n"), std::string::npos)
        << lockButton.output;
    const ToolRun linker = runTool("vxpack", "--attributes VxModelEntityLinker", folder.path());
    EXPECT_NE(linker.output.find("\nType (VxAttributeStringList): a text, the chosen item: \"kPoint\", \"kHinge\", "
                                 "\"kFixed\" or empty\n"),
              std::string::npos)
        << linker.output;
}

// Finds out by experiment what each kind of attribute accepts and compares that with what vxpack
// says of it. A new reference attribute whose line is not written as a reference is therefore
// caught without a row for it here.
TEST_F(GameToolsTest, VxpackSaysWhichModelsAReferenceAttributeTakesById)
{
    // One model of every class a description may name; what an attribute
    // takes is found by giving it each model's id, as a description's
    // "references" does.
    VxModelController* store = VxModelController::getInstance();
    // The controller is a single object for the whole process, so models left by other code would
    // mix with those made here. It is emptied before and again after the experiment.
    store->clearAllModels();
    std::vector<std::shared_ptr<VxModel>> models;
    // The factory gives a maker for each class name. Adding the models to the store lets an
    // attribute find them by id later, and the vector keeps them for the loops below.
    for (const auto& entry : store->classFactory) {
        models.push_back(entry.second());
        store->addModel(models.back(), -1);
    }
    VxGameWriter::installKeyNamesOf(models);
    std::map<std::string, std::string> listings;
    // Holds the attribute classes already tried. What an attribute accepts is taken to depend on
    // its class, so the first one met stands for the others and the inner loop over all models
    // runs once per class.
    std::set<std::string> tried;
    int references = 0;
    for (const std::shared_ptr<VxModel>& owner : models) {
        for (VxBaseAttribute* attribute : owner->attributes()) {
            if (!tried.insert(attribute->className()).second) {
                continue;
            }
            std::set<std::string> taken;
            for (const std::shared_ptr<VxModel>& other : models) {
                msgpack::zone zone;
                VxPackContext record(&zone);
                // A reference is stored as a record with the model's id under "value". Building
                // that record and unpacking it follows the same path as loading a reference from a
                // game.
                record.put("value", other->id());
                attribute->unpackConnections(VxPackContext::fromObject(record.toObject()));
                // The attribute is asked what it now refers to. If it refused the model it holds
                // either nothing or one accepted earlier, and neither has this id, so just the
                // accepted classes are collected.
                if (referredId(*attribute) == other->id()) {
                    taken.insert(other->className());
                }
            }
            // Starting vxpack is slow next to the rest, and a model has several attributes, so the
            // listing is fetched once per class and kept.
            if (listings.count(owner->className()) == 0) {
                const ToolRun run = runTool("vxpack", "--attributes " + owner->className(), folder.path());
                ASSERT_EQ(run.status, 0) << run.log;
                listings[owner->className()] = run.output;
            }
            const std::string start = attribute->name() + " (" + attribute->className() + "): ";
            std::istringstream lines(listings[owner->className()]);
            std::string line;
            // The loop needs no body: it stops with the attribute's own line in hand. If no line
            // begins that way, the assertion below ends the test.
            while (std::getline(lines, line) && line.rfind(start, 0) != 0) {
            }
            SCOPED_TRACE(owner->className() + ": " + line);
            ASSERT_EQ(line.rfind(start, 0), 0u);
            const std::string reference = "a reference by id to another model (in \"references\"): ";
            // An attribute that accepted no model must not be told as a reference. This is the
            // other half of the check, and such attributes are not counted.
            if (taken.empty()) {
                EXPECT_EQ(line.find(reference), std::string::npos);
                continue;
            }
            ++references;
            if (line.rfind(start + reference, 0) != 0) {
                ADD_FAILURE() << "not told as a reference";
                continue;
            }
            // One class, or one and the classes of its kind.
            const std::string kind = line.substr(start.size() + reference.size());
            std::smatch match;
            // The whole text has to match, and \w stops at a space, so "a VxModelMesh" matches
            // here while "a VxModelAsset or a model of its kind" goes on to the second pattern.
            if (std::regex_match(kind, match, std::regex("a (\\w+)"))) {
                // When the line names a single class, that class must be the whole set of what was
                // accepted: one more or one less is a failure.
                EXPECT_EQ(taken, std::set<std::string>{match[1]});
            } else {
                ASSERT_TRUE(std::regex_match(kind, match, std::regex("a (\\w+) or a model of its kind")));
                // For a kind, the class named must itself be accepted and have at least one other
                // beside it, otherwise the wording for a single class would be the right one.
                ASSERT_EQ(taken.count(match[1]), 1u);
                EXPECT_GT(taken.size(), 1u);
                // Compares by the type's hash, taken from a fresh model of the named class. Each
                // accepted class then has to say it is of that kind, which ties the printed name
                // to the class tree.
                const std::uint32_t hash = store->classFactory[match[1]]()->typeHash();
                for (const std::string& className : taken) {
                    EXPECT_TRUE(store->classFactory[className]()->isKindOf(hash)) << className;
                }
            }
        }
    }
    // Assets, objects, placed objects, entity assets, sounds, meshes,
    // sub-scenes, animations, keyframe animations, shapes and pictures.
    EXPECT_EQ(references, 11);
    store->clearAllModels();

    // The entity asset's asset, a 3D model's mesh and an image's picture.
    const struct {
        const char* className;
        const char* line;
    } cases[] = {
        {"VxModelEntityAsset",
         "\nAsset (VxAttributeAsset): a reference by id to another model (in \"references\"): a VxModelAsset or a "
         "model of its kind\n"},
        {"VxModelComponentAnimation3D",
         "\nMesh (VxAttributeMesh): a reference by id to another model (in \"references\"): a VxModelMesh\n"},
        {"VxModelObjectImage", "\nImage (VxAttributeSprite): a reference by id to another model (in \"references\"): a "
                               "VxModelSpriteContainer\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool("vxpack", std::string("--attributes ") + c.className, folder.path());
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    }
}

// A choice the player does not know is a warning and no error: the status stays 0 and the game is
// written with the text as given. The rows without a warning mark the limits, namely a known text,
// an empty one, and an attribute that has no list of known texts.
TEST_F(GameToolsTest, VxpackWarnsOfAChoiceThePlayerKnowsNoTextOfAndWritesTheGame)
{
    // The text "kpausebutton" differs from a known one in its capitals alone and still gets the
    // warning, so the comparison minds the case of letters.
    const struct {
        const char* what;
        const char* model;
        const char* warning;
    } cases[] = {
        {"a button's action", R"({"class": "VxModelObjectButton", "id": 8, "attributes": {"Action": "kBogus"}})",
         "vxpack: warning: model 8 (VxModelObjectButton): \"Action\" is \"kBogus\", none of the texts the player "
         "knows for it (\"kNoAction\", \"kPauseButton\", \"kRestartButton\", \"kRestartCheckpointButton\", "
         "\"kBackButton\", \"kBackToButton\", \"kResetButton\", \"kReviewButton\", \"kShareButton\", "
         "\"kExitButton\", \"kCustom\", \"kInputControllerActionButton\", \"kFullscreen\", \"kWindowed\", "
         "\"kUnlockCharacter\", \"kRestorePurchasesButton\", \"kGameServices\", \"kMuteAllSound\", "
         "\"kMuteSoundEffects\", \"kMuteBackgroundMusic\")\n"},
        {"a button kind's action, in another letter case",
         R"({"class": "VxModelObjectButtonSwitch", "id": 8, "attributes": {"Action": "kpausebutton"}})",
         "vxpack: warning: model 8 (VxModelObjectButtonSwitch): \"Action\" is \"kpausebutton\", none of the texts "
         "the player knows for it (\"kNoAction\", \"kPauseButton\", \"kRestartButton\", "
         "\"kRestartCheckpointButton\", \"kBackButton\", \"kBackToButton\", \"kResetButton\", \"kReviewButton\", "
         "\"kShareButton\", \"kExitButton\", \"kCustom\", \"kInputControllerActionButton\", \"kFullscreen\", "
         "\"kWindowed\", \"kUnlockCharacter\", \"kRestorePurchasesButton\", \"kGameServices\", \"kMuteAllSound\", "
         "\"kMuteSoundEffects\", \"kMuteBackgroundMusic\")\n"},
        {"a linker's kind", R"({"class": "VxModelEntityLinker", "id": 8, "attributes": {"Type": "kSpring"}})",
         "vxpack: warning: model 8 (VxModelEntityLinker): \"Type\" is \"kSpring\", none of the texts the player "
         "knows for it (\"kPoint\", \"kHinge\", \"kFixed\")\n"},
        {"a known action", R"({"class": "VxModelObjectButton", "id": 8, "attributes": {"Action": "kResetButton"}})",
         ""},
        {"an empty action", R"({"class": "VxModelObjectButton", "id": 8, "attributes": {"Action": ""}})", ""},
        {"a text that names another model",
         R"({"class": "VxModelObjectLockButton", "id": 8, "attributes": {"Scene": "12"}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row writes its game into the same folder, and vxpack would keep files from the row
        // before, so the folder is cleared first.
        std::filesystem::remove_all(folder.path() + "out");
        ASSERT_TRUE(testsupport::writeFile(
            folder.path() + "game.json",
            std::string(R"({"models": [{"class": "VxModelGeneralSettings", "id": 1}, )") + c.model + "]}"));
        const ToolRun packed = pack("", "out");
        EXPECT_EQ(packed.status, 0) << packed.log;
        // The whole log is compared. For the rows with an empty text this means that vxpack prints
        // nothing at all.
        EXPECT_EQ(packed.log, c.warning);
        // The text is written as given.
        const ToolRun dumped = dump("out");
        EXPECT_EQ(dumped.status, 0) << dumped.log;
        // The expected values are read from the row's own JSON, so a row cannot disagree with
        // itself. The models in the table all have the id 8, which the lookup in the dump relies
        // on.
        const nlohmann::json given = nlohmann::json::parse(c.model)["attributes"];
        const nlohmann::json model = modelsOf(dumped.output)[8];
        for (const auto& item : given.items()) {
            EXPECT_EQ(attributeOf(model, item.key()).value("value", nlohmann::json()), item.value()) << model.dump();
        }
    }
}

// A button's link bears the button's name, so the connection is listed under "Play". The two rows
// differ in what is wrong at the far end: no model 9, or a model 3 that has nothing called "Open".
TEST_F(GameToolsTest, VxpackTellsAConnectionToNoModelFromOneToAModelWithoutThatAttribute)
{
    const struct {
        const char* what;
        const char* target;
        const char* message;
    } cases[] = {
        {"a model the description does not have", R"({"model": 9, "attribute": "Load"})",
         "vxpack: model 5: no model 9 to connect \"Play\" to\n"},
        {"a model without that attribute", R"({"model": 3, "attribute": "Open"})",
         "vxpack: model 5: no attribute \"Open\" in model 3 to connect \"Play\" to\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile(folder.path() + "game.json",
                                           std::string(R"({"models": [{"class": "VxModelScreen", "id": 3},
                                                          {"class": "VxModelObjectButton", "id": 5, "name": "Play",
                                                           "connections": {"Play": [)") +
                                               c.target + "]}}]}"));
        const ToolRun run = pack("", "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.log, c.message);
        // Neither row may leave a folder behind, so the next one also starts without an output.
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "out"));
    }
}

TEST_F(GameToolsTest, VxpackQuotesAValueOfTheWrongKindAsTheDescriptionGaveIt)
{
    // Attributes of several kinds, given for short, as a record, as a
    // reference and as the model's "name": the message quotes the value as
    // the description gives it.
    const struct {
        // A row holds one whole model, and the loop wraps it into a description. The message
        // combines three things that can change on their own: the model's id and class, what the
        // attribute takes, and the value as it was given.
        const char* model;
        const char* message;
    } cases[] = {
        {R"({"class": "VxModelObjectButton", "id": 5, "attributes": {"Position": "abc"}})",
         "model 5 (VxModelObjectButton): \"Position\" takes a list of two numbers, not \"abc\""},
        {R"({"class": "VxModelObjectButton", "id": 5, "attributes": {"Block Touch": "yes"}})",
         "model 5 (VxModelObjectButton): \"Block Touch\" takes true or false, not \"yes\""},
        {R"({"class": "VxModelObjectButton", "id": 5, "attributes": {"Interval": [2]}})",
         "model 5 (VxModelObjectButton): \"Interval\" takes a number, not [2]"},
        {R"({"class": "VxModelObjectButton", "id": 5, "attributes": {"Keyboard Key": false}})",
         "model 5 (VxModelObjectButton): \"Keyboard Key\" takes a text, not false"},
        {R"({"class": "VxModelObjectButton", "id": 5, "attributes": {"Action": 5}})",
         "model 5 (VxModelObjectButton): \"Action\" takes a text, the chosen item, not 5"},
        {R"({"class": "VxModelObjectButton", "id": 5, "attributes": {"Image": "abc"}})",
         "model 5 (VxModelObjectButton): \"Image\" takes a reference by id to another model (in \"references\"): a "
         "VxModelSpriteContainer, not \"abc\""},
        {R"({"class": "VxModelObjectButton", "id": 5, "name": 12})",
         "model 5 (VxModelObjectButton): \"Name\" takes a text, not 12"},
        {R"({"class": "VxModelCamera", "id": 5, "attributes": {"Duration": 1.5}})",
         "model 5 (VxModelCamera): \"Duration\" takes a whole number, not 1.5"},
        {R"({"class": "VxModelCamera", "id": 5, "attributes": {"Rotation": {"value": "up"}}})",
         "model 5 (VxModelCamera): \"Rotation\" takes a list of three numbers, not {\"value\":\"up\"}"},
        {R"({"class": "VxModelComponentGaussianBlurEffect", "id": 5, "attributes": {"Blur Size": -1}})",
         "model 5 (VxModelComponentGaussianBlurEffect): \"Blur Size\" takes a whole number from 0, not -1"},
        {R"({"class": "VxModelScene", "id": 5, "attributes": {"Background Color": "red"}})",
         "model 5 (VxModelScene): \"Background Color\" takes a list of four numbers: red, green, blue and alpha, "
         "each 0 to 255, not \"red\""},
        {R"({"class": "VxModelGeneralSettings", "id": 1, "attributes": {"Orientation": "landscape"}})",
         "model 1 (VxModelGeneralSettings): \"Orientation\" takes a whole number: 0 (portrait, 640 by 1136) or 1 "
         "(landscape, 1136 by 640), not \"landscape\""},
    };
    // The form told in these messages uses the wording of the class listing, "a list of two
    // numbers" for a point for example, so a change of wording in vxpack shows up in both places.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(
            testsupport::writeFile(folder.path() + "game.json", std::string(R"({"models": [)") + c.model + "]}"));
        const ToolRun run = pack("", "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.log, std::string("vxpack: ") + c.message + "\n");
    }
}

namespace {

// A file or folder a tool reads or writes and cannot: what is made in the
// test's folder for it, the tool's arguments, and the one line it ends with,
// "{dir}" standing for the folder.
struct UnreadableCase {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* label;
    const char* tool;
    // A plain function pointer, called for each row without a check. A row with nothing to prepare
    // passes makeNothing and not null.
    void (*make)(const std::string& dir);
    const char* arguments;
    const char* line;
};

// GoogleTest finds this function through the type's namespace and uses it when it prints the
// parameter. Without it the struct would be shown as raw bytes, pointers included.
void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.label;
}

std::string inFolder(std::string text, const std::string& dir)
{
    // The search goes on behind the text just put in, so a folder name that itself held "{dir}"
    // could not keep the loop going. With the folder "/t/", "{dir}none.js" becomes "/t/none.js"
    // and the next search starts at 3. The 5 below is the length of "{dir}".
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size())) {
        text.replace(at, 5, dir);
    }
    return text;
}

// For rows about a path that does not exist: the empty folder is already all they need.
void makeNothing(const std::string&) {}

// "input", a folder where a file is expected, and "plain", a file where a
// folder is.
void makeFolderAndFile(const std::string& dir)
{
    // One preparation serves both mistakes. Opening "input" as a file gives "Is a directory", and
    // going through "plain" to something below it gives "Not a directory".
    std::filesystem::create_directories(dir + "input");
    testsupport::writeFile(dir + "plain", "a file");
}

// A description whose resource "art" is not there.
void makeDescription(const std::string& dir)
{
    // The description is valid and has no models, so the resource is the one thing that can go
    // wrong when it is packed.
    testsupport::writeFile(dir + "game.json",
                           R"({"models": [], "resources": [{"source": "art", "target": "data/art.png"}]})");
}

void makeDescriptionAndFolderResource(const std::string& dir)
{
    // Adds a folder under the resource's name, so the same description now fails with another
    // reason: something is there, but it is not a file.
    makeDescription(dir);
    std::filesystem::create_directories(dir + "art");
}

// A game folder whose package is a folder.
void makeFolderPackage(const std::string& dir)
{
    // Creating the folders down to data.pkg makes the data folder too, so the game looks packed
    // until the package is opened.
    std::filesystem::create_directories(dir + "game/data/data.pkg");
}

// Start-up scripts whose init.js is a folder.
void makeFolderStartUpScript(const std::string& dir)
{
    // Event.js is a real copy, so the folder lacks nothing and the complaint has to be about
    // reading init.js.
    std::filesystem::create_directories(dir + "scripts/init.js");
    std::filesystem::copy_file(testsupport::sourceDir() + "/scripts/Event.js", dir + "scripts/Event.js");
}

// Separate from GameToolsTest because GoogleTest wants parameterised tests on a class of their
// own. It has no SetUp: what a row needs in the folder is made by the row's function.
class UnreadableInput : public testing::TestWithParam<UnreadableCase> {
protected:
    testsupport::TempFolder folder;
};

} // namespace

TEST_P(UnreadableInput, EndsWithOneLineNamingTheFileAndTheSystemsReason)
{
    const UnreadableCase& c = GetParam();
    const std::string dir = folder.path();
    c.make(dir);
    // The folder's path goes into the arguments without quotes, so it must be free of spaces and
    // of characters a shell would act on.
    const ToolRun run = runTool(c.tool, inFolder(c.arguments, dir), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    // The expected text holds no line break of its own, so adding one makes the comparison cover
    // the whole log: one line and nothing before or after it.
    EXPECT_EQ(run.log, inFolder(c.line, dir) + "\n");
    // vxpack writes nothing.
    EXPECT_FALSE(std::filesystem::exists(dir + "out"));
}

// The full test name is made of Rows, UnreadableInput, the test's name and the row's label, so one
// row can be picked with a filter. The reasons are the system's own texts for an error number, so
// they have to match what the platform prints.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnreadableInput,
    testing::Values(
        UnreadableCase{"VxjsMissingScript", "vxjs", makeNothing, "{dir}none.js",
                       "vxjs: cannot read {dir}none.js: No such file or directory"},
        UnreadableCase{"VxjsFolderScript", "vxjs", makeFolderAndFile, "{dir}input",
                       "vxjs: cannot read {dir}input: Is a directory"},
        UnreadableCase{"VxjsFolderComponentScript", "vxjs", makeFolderAndFile, "--component {dir}input",
                       "vxjs: cannot read {dir}input: Is a directory"},
        UnreadableCase{"VxjsScriptUnderAFile", "vxjs", makeFolderAndFile, "{dir}plain/x.js",
                       "vxjs: cannot read {dir}plain/x.js: Not a directory"},
        UnreadableCase{"VxjsFolderStartUpScript", "vxjs", makeFolderStartUpScript, "--startup {dir}scripts x.js",
                       "vxjs: no start-up scripts in {dir}scripts: cannot read {dir}scripts/init.js: Is a directory"},
        UnreadableCase{"VxpackMissingDescription", "vxpack", makeNothing, "{dir}none.json {dir}out",
                       "vxpack: cannot read {dir}none.json: No such file or directory"},
        UnreadableCase{"VxpackFolderDescription", "vxpack", makeFolderAndFile, "{dir}input {dir}out",
                       "vxpack: cannot read {dir}input: Is a directory"},
        UnreadableCase{"VxpackDescriptionUnderAFile", "vxpack", makeFolderAndFile, "{dir}plain/game.json {dir}out",
                       "vxpack: cannot read {dir}plain/game.json: Not a directory"},
        UnreadableCase{"VxpackMissingDictionary", "vxpack", makeNothing, "--dictionary {dir}none.json {dir}out",
                       "vxpack: cannot read {dir}none.json: No such file or directory"},
        UnreadableCase{"VxpackFolderDictionary", "vxpack", makeFolderAndFile, "--dictionary {dir}input {dir}out",
                       "vxpack: cannot read {dir}input: Is a directory"},
        UnreadableCase{"VxpackDictionaryUnderAFile", "vxpack", makeFolderAndFile,
                       "--dictionary {dir}plain/game.json {dir}out",
                       "vxpack: cannot read {dir}plain/game.json: Not a directory"},
        UnreadableCase{"VxpackMissingResource", "vxpack", makeDescription, "--package {dir}game.json {dir}out",
                       "vxpack: {dir}game.json: /resources/0 (\"source\": \"art\"): cannot read {dir}art: No such "
                       "file or directory"},
        UnreadableCase{"VxpackFolderResource", "vxpack", makeDescriptionAndFolderResource, "{dir}game.json {dir}out",
                       "vxpack: {dir}game.json: /resources/0 (\"source\": \"art\"): cannot read {dir}art: Is a "
                       "directory"},
        UnreadableCase{"VxdumpMissingFolder", "vxdump", makeNothing, "{dir}none",
                       "vxdump: cannot read {dir}none: No such file or directory"},
        UnreadableCase{"VxdumpFileForAFolder", "vxdump", makeFolderAndFile, "--dictionary {dir}plain",
                       "vxdump: cannot read {dir}plain: Not a directory"},
        UnreadableCase{"VxdumpFolderPackage", "vxdump", makeFolderPackage, "{dir}game",
                       "vxdump: cannot read {dir}game/data/data.pkg: Is a directory"},
        UnreadableCase{"VxbenchFileForItsFolder", "vxbench", makeFolderAndFile, "--dir {dir}plain 100",
                       "vxbench: cannot write {dir}plain: Not a directory"},
        UnreadableCase{"Vxbench3dFolderForItsPicture", "vxbench3d", makeFolderAndFile, "--shot {dir}input 10",
                       "vxbench3d: cannot write {dir}input: Is a directory"},
        UnreadableCase{"Vxbench3dPictureUnderAFile", "vxbench3d", makeFolderAndFile, "--raw --shot {dir}plain/x.ppm 10",
                       "vxbench3d: cannot write {dir}plain/x.ppm: Not a directory"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.label); });

// Has two halves. First each class's listing is fetched and searched for the fallback wording,
// then sample models written as the listing says are packed and dumped to show that the advice
// works.
TEST_F(GameToolsTest, VxpackSaysWhatToWriteForEveryAttribute)
{
    // No attribute of any class is left at the name of its class.
    const ToolRun classes = runTool("vxpack", "--classes", folder.path());
    ASSERT_EQ(classes.status, 0) << classes.log;
    std::map<std::string, std::string> listings;
    std::istringstream names(classes.output);
    for (std::string name; std::getline(names, name);) {
        const ToolRun run = runTool("vxpack", "--attributes " + name, folder.path());
        ASSERT_EQ(run.status, 0) << run.log;
        // This is how vxpack describes an attribute it has no better words for. Finding it in any
        // listing means that a kind of attribute still lacks a description.
        EXPECT_EQ(run.output.find("the stored form of a"), std::string::npos) << name << ":\n" << run.output;
        listings[name] = run.output;
    }

    // Each kind's line, and a model that gives it a value as the line says,
    // with what the dump shows of it.
    const struct {
        // Not each row uses all the columns. An empty model adds nothing to the package, and an
        // empty field means that nothing is looked up in the dump. The "Screen Adjustment" row has
        // no model but still a value to check, which the "Orientation" row's model supplies.
        const char* className;
        const char* line;
        const char* model;
        std::uint32_t id;
        const char* attribute;
        const char* field;
        const char* stored;
    } cases[] = {
        {"VxModelObjectButton",
         "Navigation Button (VxAttribute): a link named after the model: in \"connections\" under the model's "
         "\"name\" (\"Navigation Button\" when it has none), the input of another model it leads to, [{\"model\": ID, "
         "\"attribute\": NAME}]",
         R"({"class": "VxModelObjectButton", "id": 5, "name": "Play",
             "connections": {"Play": [{"model": 3, "attribute": "Load"}]}})",
         5, "Play", "connectedModels", "[3]"},
        {"VxModelObjectEventObserver",
         "Event Observer (VxAttribute): a link named after the model: in \"connections\" under the model's \"name\" "
         "(\"Event Observer\" when it has none), the input of another model it leads to, [{\"model\": ID, "
         "\"attribute\": NAME}]",
         R"({"class": "VxModelObjectEventObserver", "id": 6,
             "connections": {"Event Observer": [{"model": 3, "attribute": "Load"}]}})",
         6, "Event Observer", "connectedModels", "[3]"},
        {"VxModelScreenStart",
         "Load (VxAttribute): a link (in \"connections\"): the input of another model it leads to, [{\"model\": ID, "
         "\"attribute\": NAME}]",
         R"({"class": "VxModelScreenStart", "id": 2, "connections": {"Load": [{"model": 3, "attribute": "Load"}]}})", 2,
         "Load", "connectedModels", "[3]"},
        {"VxModelScreen",
         "Load (VxAttribute): an input: other models' links lead to it, {\"model\": ID, \"attribute\": \"Load\"} in "
         "their \"connections\"",
         R"({"class": "VxModelScreen", "id": 3})", 0, "", "", ""},
        {"VxNodeUIStart", "--- (VxAttribute): nothing to write: it holds no value and takes no connection", "", 0, "",
         "", ""},
        {"VxModelObjectParticles",
         "Emitters (VxAttributeParticlesEmitters): nothing to write: it holds no value; the emitters are the "
         "object's \"children\"",
         "", 0, "", "", ""},
        {"VxModelScene",
         "Background Color (VxAttributeColor): a list of four numbers: red, green, blue and alpha, "
         "each 0 to 255",
         R"({"class": "VxModelScene", "id": 7, "attributes": {"Background Color": [10, 20, 30, 255]}})", 7,
         "Background Color", "value", "[10.0, 20.0, 30.0, 255.0]"},
        {"VxModelGeneralSettings",
         "Orientation (VxAttributeOrientation): a whole number: 0 (portrait, 640 by 1136) or 1 (landscape, 1136 by "
         "640)",
         R"({"class": "VxModelGeneralSettings", "id": 1, "attributes": {"Orientation": 1, "Screen Adjustment": 3}})", 1,
         "Orientation", "enum", "1"},
        {"VxModelGeneralSettings",
         "Screen Adjustment (VxAttributeScreenAdjustment): a whole number: 0 (no border), 1 (fixed height), 2 (fixed "
         "width) or 3 (fixed height or width, by the window's proportions)",
         "", 1, "Screen Adjustment", "enum", "3"},
        {"VxModelScreenScene",
         "Object Frame State 1 (VxAttributeFrameEdgeState): a whole number: 0 (the edge does nothing), 1 (it stops "
         "the camera) or 2 (it stops the camera and defeats every character)",
         R"({"class": "VxModelScreenScene", "id": 8, "attributes": {"Object Frame State 1": 2}})", 8,
         "Object Frame State 1", "enum", "2"},
        {"VxModelSdk",
         "FieldMap (VxAttributeStringMap): an object {\"value\": {\"$strings\": {\"a text\": \"a text\", ...}}}, "
         "texts by text",
         R"({"class": "VxModelSdk", "id": 9, "attributes": {"FieldMap": {"value": {"$strings": {"app": "x1"}}}}})", 9,
         "FieldMap", "value", R"({"app": "x1"})"},
        {"VxModelObjectParticlesEmitter",
         "Color (VxAttributeGradient): an object {\"gradients\": [{\"pos\": a number, \"color\": a list of four "
         "numbers}, ...]}, colour stops: red, green, blue and alpha, each 0 to 1 (the player takes the stops at 0 "
         "and 1)",
         R"({"class": "VxModelObjectParticlesEmitter", "id": 10,
             "attributes": {"Color": {"gradients": [{"pos": 1, "color": [0, 0, 1, 1]}, {"pos": 0, "color": [1, 0, 0, 1]}]}}})",
         10, "Color", "gradients",
         R"([{"pos": 0.0, "color": [1.0, 0.0, 0.0, 1.0]}, {"pos": 1.0, "color": [0.0, 0.0, 1.0, 1.0]}])"},
    };
    // The samples are collected into one description because some depend on others: three of them
    // connect to model 3, which the row of the screen class brings. Ids therefore have to be
    // unique over the whole table.
    std::string models;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string& listing = listings[c.className];
        // A line break is put before the listing so that its first line can match as well. With a
        // break on both sides the expected text has to be a complete line, not part of a longer
        // one.
        EXPECT_NE(("\n" + listing).find(std::string("\n") + c.line + "\n"), std::string::npos) << listing;
        if (*c.model != '\0') {
            models += (models.empty() ? "" : ", ") + std::string(c.model);
        }
    }
    // The string is built in the call itself and lives until the call has returned, so the pointer
    // taken from it stays valid while the file is written.
    const ToolRun run = packAndDump((R"({"models": [)" + models + "]}").c_str());
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> dumped = modelsOf(run.output);
    for (const auto& c : cases) {
        if (*c.field == '\0') {
            continue;
        }
        SCOPED_TRACE(c.line);
        nlohmann::json stored = attributeOf(dumped[c.id], c.attribute)[c.field];
        // Colour stops come in no fixed order.
        if (stored.is_array() && !stored.empty() && stored[0].is_object()) {
            // The stops were given with position 1 first and are expected with 0 first. Sorting
            // both ways of storing them into one order makes the comparison independent of it.
            // Lists of numbers and of ids are left as they are, since their order counts.
            std::sort(stored.begin(), stored.end(),
                      [](const nlohmann::json& a, const nlohmann::json& b) { return a["pos"] < b["pos"]; });
        }
        EXPECT_EQ(stored, nlohmann::json::parse(c.stored)) << dumped[c.id].dump();
    }
}

// The error output has to be this one message and nothing else, so output from an installation or
// a build would make the comparison fail.
TEST_F(GameToolsTest, PlayShRefusesArgumentsBeforeItInstallsOrBuildsAnything)
{
    const std::string command =
        std::string("bash '") + testsupport::sourceDir() + "/play.sh' --fullscreen 2>'" + folder.path() + "stderr.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(testsupport::readFile(folder.path() + "stderr.txt"),
              "play.sh takes no arguments (got: --fullscreen); to play another game, run build/vxplayer in its "
              "folder\n");
}

TEST_F(GameToolsTest, PlayShWithoutADisplaySaysSoInThePlayersLineBeforeItInstallsOrBuildsAnything)
{
    // The build folder asked for cannot be made (a file stands in its way):
    // a build started anyway ends at once, its error in the log.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "file", "in the way"));
    // A display number that no server uses is looked up while the test runs, so the rows that
    // expect no display hold on a machine with a desktop too. A negative number would mean that
    // none was found, and the test stops there.
    const int unserved = testsupport::DisplaySocket::unservedXDisplay();
    ASSERT_GE(unserved, 0);
    const std::string number = std::to_string(unserved);
    std::filesystem::create_directories(folder.path() + "runtime");
    // A display is reached where a socket listens as its name leads (no
    // server behind it: the player, once built, would tell).
    enum class Listening { Nothing, XAbstract, XTcp, WaylandFile };
    // The first seven names lead nowhere or to nothing that listens. Of the rows that expect a
    // display, three get a socket made for them, while the last uses a form of name that the
    // script does not judge but hands on to the player.
    const struct {
        const char* what;
        std::string variables;
        Listening listening;
        bool reached;
    } cases[] = {
        {"no display named", "", Listening::Nothing, false},
        {"an X display of this machine that no server serves", "DISPLAY=:" + number, Listening::Nothing, false},
        {"its screen named too", "DISPLAY=:" + number + ".0", Listening::Nothing, false},
        {"the same as unix:N", "DISPLAY=unix:" + number, Listening::Nothing, false},
        {"an X display of a host that takes no connection", "DISPLAY=127.0.0.1:" + number, Listening::Nothing, false},
        {"a Wayland display without XDG_RUNTIME_DIR", "WAYLAND_DISPLAY=wayland-" + number, Listening::Nothing, false},
        {"a Wayland display whose socket is not there",
         "WAYLAND_DISPLAY=wayland-" + number + " XDG_RUNTIME_DIR='" + folder.path() + "runtime'", Listening::Nothing,
         false},
        {"both named, neither served", "DISPLAY=:" + number + " WAYLAND_DISPLAY=wayland-" + number, Listening::Nothing,
         false},
        {"an X display of this machine served", "DISPLAY=:" + number, Listening::XAbstract, true},
        {"an X display of a host served", "DISPLAY=127.0.0.1:" + number, Listening::XTcp, true},
        {"a Wayland display served", "WAYLAND_DISPLAY='" + folder.path() + "wayland'", Listening::WaylandFile, true},
        {"a form left to the player", "DISPLAY=/nowhere/display:" + number, Listening::Nothing, true},
    };
    const std::string line =
        "[main] no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one): run the "
        "player on a desktop or under xvfb-run, or set SDL_VIDEODRIVER=offscreen to play without a window\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so the socket belongs to one row and does not serve the next.
        // It stays empty in the rows where nothing should listen.
        std::optional<testsupport::DisplaySocket> socket;
        if (c.listening == Listening::XAbstract) {
            socket.emplace(testsupport::DisplaySocket::xAbstract(unserved));
        } else if (c.listening == Listening::XTcp) {
            socket.emplace(testsupport::DisplaySocket::xTcp(unserved));
        } else if (c.listening == Listening::WaylandFile) {
            socket.emplace(testsupport::DisplaySocket::file(folder.path() + "wayland"));
        }
        // A socket that failed to listen would make the row look like a display that is not
        // served, so that is ruled out before the script runs.
        ASSERT_TRUE(!socket || socket->listening());
        // The variables of the surrounding session are removed before the row's own are set,
        // otherwise a real desktop would answer for the rows without a display. SDL_VIDEODRIVER is
        // removed too, because it lets the player do without a window.
        const std::string command =
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR ") + c.variables +
            " VX_BUILD_DIR='" + folder.path() + "file/build' bash '" + testsupport::sourceDir() + "/play.sh' >'" +
            folder.path() + "stdout.txt' 2>'" + folder.path() + "stderr.txt'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const std::string errors = testsupport::readFile(folder.path() + "stderr.txt");
        if (c.reached) {
            // The build begins, and fails.
            EXPECT_NE(WEXITSTATUS(status), 0);
            EXPECT_EQ(errors.find("[main] no display"), std::string::npos) << errors;
            // CMake's own error shows that the script got past the display check and into the
            // build. That is as far as it can get, since the build folder would have to be made
            // below a plain file.
            EXPECT_NE(errors.find("CMake Error"), std::string::npos) << errors;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(errors, line);
            // Both streams are checked: a message about installing or configuring would appear on
            // standard output.
            EXPECT_EQ(testsupport::readFile(folder.path() + "stdout.txt"), "");
        }
    }
}

TEST_F(GameToolsTest, VxdumpOfAFolderWithoutAGameSaysSoInOneLine)
{
    // One call makes both cases. The folder "nothing" exists but holds no data folder, and
    // "nothing/empty" has one with nothing in it.
    std::filesystem::create_directories(folder.path() + "nothing/empty/data");
    const std::string nothing = std::filesystem::path(folder.path() + "nothing").lexically_normal().string();
    const struct {
        const char* what;
        std::string folder;
        std::string line;
    } cases[] = {
        {"no data folder", "nothing", "vxdump: no game in " + nothing + ": it has no data folder\n"},
        {"an empty data folder", "nothing/empty",
         "vxdump: no game in " + nothing + "/empty: its data folder is empty\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = dump(c.folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.log, c.line);
    }
}

// Each row damages one file of a good game and expects status 1 with no models on standard output,
// since part of a game printed as if it were the whole would mislead.
TEST_F(GameToolsTest, VxdumpOfAGameItCannotReadWholeNamesEachFileAndPrintsNoModel)
{
    // Folders stand for files it may not read: they stop root as well.
    const struct {
        const char* what;
        const char* file;
        bool folder;
        const char* reason;
        const char* loaderLine; // the loader's own line for the file
    } cases[] = {
        {"a model file", "VxModelSound.0.attributes.pack", true, "Is a directory",
         "[VxModelController] load data - fail"},
        {"no key table", "Keys.pack", false, "No such file or directory", "Failed to load keys"},
        {"a key table", "Keys.pack", true, "Is a directory", "Failed to load keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before has removed or replaced a file, and packing over it would keep its folder
        // in the way, so each row packs afresh.
        std::filesystem::remove_all(folder.path() + "game");
        ASSERT_EQ(pack("", "game").status, 0);
        const std::string file = folder.path() + "game/data/" + c.file;
        // The removal reports whether there was a file to remove. Asserting it shows that the name
        // in the row is one that vxpack really writes.
        ASSERT_TRUE(std::filesystem::remove(file));
        if (c.folder) {
            std::filesystem::create_directories(file);
        }
        const ToolRun run = dump("game");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        const std::string line = "cannot read " + file + ": " + c.reason + "\n";
        // The loader's log names the file where it fails; vxdump's last line names it again.
        EXPECT_NE(run.log.find(std::string(c.loaderLine) + "\n[VxModelController] " + line), std::string::npos)
            << run.log;
        // The log ends with a line break, so the search for the one before it starts two
        // characters from the end. For "a\nb\n", of length 4, it starts at 2, finds the break at 1
        // and leaves "b\n", the last line.
        EXPECT_EQ(run.log.substr(run.log.rfind('\n', run.log.size() - 2) + 1), "vxdump: " + line);
    }
}

namespace {

// Buttons (one named like its own attribute), a placed asset, a linker and a
// sub-scene with its entity tree, overrides and skeleton.
const char* const kObjectGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelRandomNode", "id": 2, "name": "Menu"},
    {"class": "VxModelObjectButton", "id": 3, "name": "Play",
     "attributes": {"Interval": 2, "Hide For Interval": true, "Keyboard Key": 32},
     "connections": {"Play": [{"model": 2, "attribute": "Load"}]}},
    {"class": "VxModelObjectButton", "id": 4, "name": "Image",
     "connections": {"Image": [{"model": 2, "attribute": "Load"}]}},
    {"class": "VxModelObject", "id": 5, "name": "P"},
    {"class": "VxModelObjectAsset", "id": 6, "name": "Q", "references": {"Asset": 13}},
    {"class": "VxModelLinker", "id": 7, "name": "Hinge", "attributes": {"Speed": 3},
     "references": {"Object A": 5, "Object B": 6}},
    {"class": "VxModelSubScene", "id": 8, "name": "Robot", "children": [9, 12]},
    {"class": "VxModelEntityAsset", "id": 9, "name": "Body", "children": [10, 11], "references": {"Asset": 13},
     "fields": {"overrides": [{"$strings": {"name": "vx_3_Speed", "className": "VxAttributeFloat",
                                            "hasVariance": true, "hasEmpty": false}}],
                "vx_3_Speed": {"value": 4}}},
    {"class": "VxModelEntityAsset", "id": 10, "name": "Arm", "references": {"Asset": 13}},
    {"class": "VxModelEntityAsset", "id": 11, "name": "Leg"},
    {"class": "VxModelSkeleton", "id": 12,
     "fields": {"nodes": [{"id": "hip", "transform": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1]}]}},
    {"class": "VxModelAssetObstacle", "id": 13, "name": "Crate"}
  ]
})";

} // namespace

TEST_F(GameToolsTest, ButtonsLinkersAndSubScenesLoadAsWritten)
{
    const ToolRun run = packAndDump(kObjectGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 13u) << run.output;

    // The navigation link is last, named after the button and connected.
    const nlohmann::json& play = models[3];
    // The assertion on the last position comes first because the checks after it read the last
    // attribute without looking at its name again.
    ASSERT_EQ(play["attributes"].back()["name"], "Play");
    EXPECT_EQ(play["attributes"].back()["class"], "VxAttribute");
    EXPECT_EQ(play["attributes"].back()["connectedModels"], nlohmann::json::array({2}));
    EXPECT_EQ(play["attributes"].back()["connectedAttributes"], nlohmann::json::array({"Load"}));
    EXPECT_EQ(attributeOf(play, "Interval")["value"], 2.0);
    EXPECT_EQ(attributeOf(play, "Hide For Interval")["value"], true);
    EXPECT_EQ(attributeOf(play, "Keyboard Key")["value"], 32);
    // A button named like one of its attributes keeps its link's first name
    // and still follows its connection.
    const nlohmann::json& image = models[4];
    EXPECT_EQ(image["name"], "Image");
    // Both buttons carry the same kind of link, but "Image" is already the name of one of the
    // button's attributes. Renaming the link would leave two attributes of that name, and a lookup
    // by name finds just one. So it stays "Navigation Button", though the description's connection
    // is listed under "Image".
    ASSERT_EQ(image["attributes"].back()["name"], "Navigation Button");
    EXPECT_EQ(image["attributes"].back()["connectedModels"], nlohmann::json::array({2}));
    EXPECT_NE(run.log.find("[VxModelObjectButton] button \"Image\": an attribute has that name"), std::string::npos);

    EXPECT_EQ(attributeOf(models[6], "Asset")["value"], 13);
    EXPECT_EQ(attributeOf(models[7], "Object A")["value"], 5);
    EXPECT_EQ(attributeOf(models[7], "Object B")["value"], 6);
    EXPECT_EQ(attributeOf(models[7], "Speed")["value"], 3.0);
    // The description does not give "Torque", so this pins the default, while "Speed" beside it
    // shows a given value.
    EXPECT_EQ(attributeOf(models[7], "Torque")["value"], 200.0);

    EXPECT_EQ(models[8]["class"], "VxModelSubScene");
    EXPECT_EQ(models[8]["children"], nlohmann::json::array({9, 12}));
    EXPECT_EQ(models[9]["children"], nlohmann::json::array({10, 11}));
    EXPECT_EQ(attributeOf(models[9], "Asset")["value"], 13);
    // The entity's "overrides" list declares an attribute that the class itself does not have, and
    // the field of the same name then gives its value. Both the value and the declaration have to
    // come back.
    EXPECT_EQ(attributeOf(models[9], "vx_3_Speed")["value"], 4.0);
    EXPECT_EQ(models[9]["overrides"], nlohmann::json::parse(R"([{"name": "vx_3_Speed", "className": "VxAttributeFloat",
                                                                 "hasVariance": true, "hasEmpty": false}])"));
    EXPECT_EQ(attributeOf(models[11], "Asset").count("value"), 0u);
    EXPECT_EQ(models[12]["nodes"][0]["id"], "hip");
    // The matrix is a flat list of sixteen numbers counted from 0, so index 12 is the 5 that
    // begins its last group of four.
    EXPECT_EQ(models[12]["nodes"][0]["transform"][12], 5.0);
}

namespace {

// Interface objects: store and lock buttons, renamed pictures and addresses,
// an observer read under another name and connected, a group, an instance,
// a label and an unlocker.
const char* const kInterfaceGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelRandomNode", "id": 2, "name": "Menu"},
    {"class": "VxModelSpriteContainer", "id": 3, "name": "Picture"},
    {"class": "VxModelObjectButtonPowerup", "id": 4,
     "attributes": {"Powerup Selection": "12", "Layering": "kAboveCharacter", "Max Refill": 5}},
    {"class": "VxModelObjectButtonPurchase", "id": 5, "attributes": {"Type": "kPurchaseRemoveAds", "Quantity": 2}},
    {"class": "VxModelObjectLockButton", "id": 6, "name": "Door",
     "attributes": {"Destination": "kSceneDestination", "Scene": "7", "Auto Lock": true},
     "references": {"Locked Image": 3}},
    {"class": "VxModelObjectButtonSoundControl", "id": 7, "references": {"Sound is ON": 3}},
    {"class": "VxModelObjectButtonFacebook", "id": 8, "attributes": {"Facebook URL": "https://x", "Facebook ID": "9"}},
    {"class": "VxModelObjectEventObserver", "id": 9, "name": "Game Over",
     "attributes": {"Event Type": "kGameOver", "Time": 250},
     "connections": {"Game Over": [{"model": 2, "attribute": "Load"}]}},
    {"class": "VxModelObjectGroup", "id": 10, "children": [11], "attributes": {"Sort Order": "gSortAsc"}},
    {"class": "VxModelObjectAssetCharacter", "id": 11, "name": "Hero"},
    {"class": "VxModelObjectInstance", "id": 12, "references": {"Reference": 11}},
    {"class": "VxModelObjectLabel", "id": 13,
     "attributes": {"Action": "kCustomVector", "Text": "Hello", "Font": "21", "Calculated Size": [240, 32]}},
    {"class": "VxModelObjectUnlocker", "id": 14, "attributes": {"Unlock Type": "kButtonUnlock", "Object": "Door"}}
  ]
})";

} // namespace

TEST_F(GameToolsTest, InterfaceObjectsLoadAsWritten)
{
    const ToolRun run = packAndDump(kInterfaceGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 14u) << run.output;

    // The expected values are JSON values here and not text, so a text that looks like a number,
    // as "12", stays different from the number 12. That matters for the rows where a model is
    // named by a text. "Label Scale" is not in the description and pins a default.
    const struct {
        std::uint32_t id;
        const char* attribute;
        nlohmann::json value;
    } values[] = {
        {4, "Powerup Selection", "12"},
        {4, "Layering", "kAboveCharacter"},
        {4, "Max Refill", 5.0},
        {4, "Label Scale", 0.5},
        {5, "Type", "kPurchaseRemoveAds"},
        {5, "Quantity", 2.0},
        {6, "Scene", "7"},
        {6, "Auto Lock", true},
        {6, "Locked Image", 3},
        {7, "Sound is ON", 3},
        {8, "Facebook URL", "https://x"},
        {8, "Facebook ID", "9"},
        {9, "Event Type", "kGameOver"},
        {9, "Time", 250},
        {10, "Sort Order", "gSortAsc"},
        {12, "Reference", 11},
        {13, "Text", "Hello"},
        {13, "Font", "21"},
        {13, "Calculated Size", {240.0, 32.0}},
        {14, "Object", "Door"},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.attribute);
        const nlohmann::json attribute = attributeOf(models[c.id], c.attribute);
        ASSERT_TRUE(attribute.is_object());
        EXPECT_EQ(attribute["value"], c.value);
    }
    EXPECT_EQ(models[4]["class"], "VxModelObjectButtonPowerup");
    // These two button classes do without an attribute that the plain button has, and attributeOf
    // gives null for it. Pinning this keeps the inherited attribute from coming back unnoticed.
    EXPECT_TRUE(attributeOf(models[4], "Action").is_null());
    EXPECT_TRUE(attributeOf(models[7], "Image").is_null());
    // The observer's port bears its name and follows its connection.
    const nlohmann::json& observer = models[9];
    // The observer's link follows the same rule as a button's: it comes last and takes the model's
    // name, here "Game Over", which is also the key its connection is listed under.
    ASSERT_EQ(observer["attributes"].back()["name"], "Game Over");
    EXPECT_EQ(observer["attributes"].back()["connectedModels"], nlohmann::json::array({2}));
    EXPECT_EQ(models[10]["children"], nlohmann::json::array({11}));
}

namespace {

// An asset whose components hold a wired group (a delay feeding a remove and
// the result of a math node feeding the delay), a 3D mesh component whose
// mesh is a child as older files keep it, a dynamic body and a health.
const char* const kComponentGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelAsset", "id": 2, "name": "Crate", "children": [3, 7, 9, 10]},
    {"class": "VxModelComponentGroup", "id": 3, "name": "Logic", "children": [4, 5, 6]},
    {"class": "VxModelComponentMath", "id": 4, "attributes": {"Operators": "kAdd"},
     "connections": {" ": [{"model": 5, "attribute": "In"}]}},
    {"class": "VxModelComponentDelay", "id": 5, "attributes": {"Delay": 2},
     "connections": {"Out": [{"model": 6, "attribute": "Enabled"}]}},
    {"class": "VxModelComponentRemove", "id": 6},
    {"class": "VxModelComponentAnimation3D", "id": 7, "children": [8]},
    {"class": "VxModelMesh", "id": 8, "name": "Crate Mesh"},
    {"class": "VxModelComponentPhysics3D", "id": 9, "attributes": {"Object Type": "kDynamic", "Mass": 3}},
    {"class": "VxModelComponentHealth", "id": 10, "attributes": {"Lives": 2.7}}
  ]
})";

} // namespace

TEST_F(GameToolsTest, ComponentModelsLoadWithTheirLinksAndTheOlderMeshLayout)
{
    const ToolRun run = packAndDump(kComponentGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 10u) << run.output;

    EXPECT_EQ(models[2]["children"], nlohmann::json::array({3, 7, 9, 10}));
    EXPECT_EQ(models[3]["class"], "VxModelComponentGroup");
    EXPECT_EQ(models[3]["children"], nlohmann::json::array({4, 5, 6}));
    // The first link's name is a single space, so names must not be trimmed or taken for missing.
    // Each row gives one end to the other: model 4 feeds "In" of 5, and "Out" of 5 feeds "Enabled"
    // of 6.
    const struct {
        std::uint32_t id;
        const char* output;
        std::uint32_t target;
        const char* input;
    } links[] = {{4, " ", 5, "In"}, {5, "Out", 6, "Enabled"}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.output);
        const nlohmann::json output = attributeOf(models[link.id], link.output);
        EXPECT_EQ(output["connectedModels"], nlohmann::json::array({link.target}));
        EXPECT_EQ(output["connectedAttributes"], nlohmann::json::array({link.input}));
    }
    EXPECT_EQ(attributeOf(models[4], "Operators")["value"], "kAdd");

    // The mesh child has moved into "Mesh".
    EXPECT_EQ(attributeOf(models[7], "Mesh")["value"], 8);
    EXPECT_EQ(models[7]["children"], nlohmann::json::array());
    EXPECT_EQ(attributeOf(models[9], "Object Type")["value"], "kDynamic");
    EXPECT_EQ(attributeOf(models[9], "Mass")["value"], 3.0);
    // The fraction 2.7 has no exact binary form, so a stored float would not equal the double
    // written in the test. Values such as 3 or 0.5 are exact, which is why the other checks can
    // compare directly.
    EXPECT_FLOAT_EQ(attributeOf(models[10], "Lives")["value"].get<float>(), 2.7f);
}

namespace {

// World objects with data beyond plain values: a path's points, particles
// with emitter children (and one child of another kind), a logic object's
// modifiers, a teleport.
const char* const kWorldObjectGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelObjectPath", "id": 2, "attributes": {"Object Asset": "7", "Speed": 80},
     "fields": {"points": [[0, 0], [100.5, -20], [40, 2]]}},
    {"class": "VxModelObjectParticles", "id": 3, "name": "Smoke", "children": [4, 6, 5]},
    {"class": "VxModelObjectParticlesEmitter", "id": 4, "name": "Puff",
     "attributes": {"Total Particles": 30, "Position Type": "kCCPositionTypeGrouped"}},
    {"class": "VxModelObjectParticlesEmitter", "id": 5, "name": "Spark"},
    {"class": "VxModelObjectTrail", "id": 6},
    {"class": "VxModelObjectLogic", "id": 7,
     "attributes": {"Position Modifier": {"value": [5, 0], "isXEmpty": false, "isYEmpty": true},
                    "Affected asset": "25", "Affect operation": "kAdd"}},
    {"class": "VxModelObjectTeleport", "id": 8, "attributes": {"Group ID": 2, "Exit Only": true}}
  ]
})";

} // namespace

TEST_F(GameToolsTest, WorldTriggerAndEffectObjectsLoadAsWritten)
{
    const ToolRun run = packAndDump(kWorldObjectGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 8u) << run.output;

    EXPECT_EQ(models[2]["points"], nlohmann::json::parse("[[0.0, 0.0], [100.5, -20.0], [40.0, 2.0]]"));
    EXPECT_EQ(attributeOf(models[2], "Object Asset")["value"], "7");
    EXPECT_EQ(attributeOf(models[2], "Speed")["value"], 80.0);
    EXPECT_EQ(attributeOf(models[2], "Keep Velocity")["value"], true);

    // Model 6 is a trail standing between two emitters. It stays among the children, in its place,
    // though it is not an emitter.
    EXPECT_EQ(models[3]["children"], nlohmann::json::array({4, 6, 5}));
    // The emitters are told by the children alone, so the attribute is there but stores no value
    // of its own.
    EXPECT_EQ(attributeOf(models[3], "Emitters").count("value"), 0u);
    EXPECT_EQ(attributeOf(models[4], "Total Particles")["value"], 30.0);
    EXPECT_EQ(attributeOf(models[4], "Position Type")["value"], "kCCPositionTypeGrouped");
    EXPECT_EQ(attributeOf(models[5], "Life")["variableValue"], 0.25);

    // The vector has a flag for each axis that tells whether the number counts. Here x is given
    // and y is marked empty, and the two flags must not be swapped or merged. "Scale Modifier" was
    // not given and starts out empty.
    const nlohmann::json modifier = attributeOf(models[7], "Position Modifier");
    EXPECT_EQ(modifier["value"], nlohmann::json::parse("[5.0, 0.0]"));
    EXPECT_EQ(modifier["isXEmpty"], false);
    EXPECT_EQ(modifier["isYEmpty"], true);
    EXPECT_EQ(attributeOf(models[7], "Scale Modifier")["isXEmpty"], true);
    EXPECT_EQ(attributeOf(models[7], "Affected asset")["value"], "25");

    EXPECT_EQ(attributeOf(models[8], "Group ID")["value"], 2.0);
    EXPECT_EQ(attributeOf(models[8], "Exit Only")["value"], true);
    EXPECT_EQ(attributeOf(models[8], "Single Use")["value"], true);
    // Like "Single Use" above it and "Keep Velocity" of the path, this value is not in the
    // description and pins a default of its class.
    EXPECT_EQ(attributeOf(models[8], "Search Radius")["value"], 600.0);
    // No collision square of an object is written or loaded as a model.
    for (const auto& model : models) {
        EXPECT_NE(model.second["class"], "VxModelPolygon");
    }
}

TEST_F(GameToolsTest, AGameWithCurvesIsDumpedWhole)
{
    // Curves on a point (per axis), on a number and on a 3D vector (an
    // override of an entity); colours have no curves.
    const ToolRun run = packAndDump(R"({
      "models": [
        {"class": "VxModelGeneralSettings", "id": 1},
        {"class": "VxModelScreenStart", "id": 2, "name": "Start", "children": [3]},
        {"class": "VxModelObject", "id": 3, "name": "Ball", "attributes": {
          "Position": {"value": [1, 2], "animationsX": [{"state": 0, "animation": {"points": [[0, 1], [0, 0], [1, 5], [0, 0]]}}]},
          "Opacity": {"value": 1, "animations": [{"state": 1, "animation": {"points": [[0, 1], [0, 0]], "preset": 2}}]}}},
        {"class": "VxModelEntityAsset", "id": 4, "name": "Body",
         "fields": {"overrides": [{"$strings": {"name": "vx_3_Spin", "className": "VxAttributeVector3D",
                                                "hasVariance": false, "hasEmpty": false}}],
                    "vx_3_Spin": {"value": [1, 2, 3],
                                  "animationsZ": [{"state": 2, "animation": {"points": [[0, 3], [0, 0], [2, 6], [0, 0]]}}]}}}
      ]
    })");
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 4u) << run.output;
    const nlohmann::json position = attributeOf(models[3], "Position");
    // The curve comes back under the key of its own axis, with its state number and its points
    // unchanged.
    EXPECT_EQ(position["animationsX"][0]["state"], 0);
    EXPECT_EQ(position["animationsX"][0]["animation"]["points"],
              nlohmann::json::parse("[[0, 1], [0, 0], [1, 5], [0, 0]]"));
    // Axes without a curve are left out of the dump and not written as empty lists, so the key
    // itself must be missing.
    EXPECT_EQ(position.count("animationsY"), 0u);
    const nlohmann::json opacity = attributeOf(models[3], "Opacity");
    EXPECT_EQ(opacity["animations"][0]["state"], 1);
    EXPECT_EQ(opacity["animations"][0]["animation"]["points"], nlohmann::json::parse("[[0, 1], [0, 0]]"));
    EXPECT_EQ(opacity["animations"][0]["animation"]["preset"], 2);
    // The attribute exists on the entity only through its override, so this shows that a declared
    // attribute carries curves as a built-in one does, here on its third axis.
    const nlohmann::json spin = attributeOf(models[4], "vx_3_Spin");
    EXPECT_EQ(spin["class"], "VxAttributeVector3D");
    EXPECT_EQ(spin["animationsZ"][0]["state"], 2);
    EXPECT_EQ(spin["animationsZ"][0]["animation"]["points"], nlohmann::json::parse("[[0, 3], [0, 0], [2, 6], [0, 0]]"));
}

namespace {

// An asset with a script component (two declared attributes and their
// values) and a state component, placed once with two overrides.
const char* const kDeclaringGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelAsset", "id": 2, "name": "Hero", "children": [3, 4]},
    {"class": "VxModelComponentScript", "id": 3, "name": "Mover",
     "fields": {"script": "function update(dt){\n    log('h\u00e9llo');\n}\n",
                "attributes": [
                  {"$strings": {"name": "Speed", "className": "VxAttributeFloat", "connectionType": 0,
                                "editable": true, "overidden": false, "essential": false,
                                "listItems": [["kFast", "Fast"]], "hasVariance": true, "hasEmpty": false}},
                  {"$strings": {"name": "Go", "className": "VxAttributeBool", "connectionType": 1,
                                "hasVariance": false, "hasEmpty": false}}],
                "Speed": {"value": 3, "variableValue": 0.5}, "Go": {"value": true}}},
    {"class": "VxModelComponentState", "id": 4, "fields": {"states": ["A", "", "A"]}},
    {"class": "VxModelEntityAsset", "id": 5, "name": "Placed", "references": {"Asset": 2},
     "fields": {"overrides": [
                  {"$strings": {"name": "vx_3_Speed", "className": "VxAttributeFloat",
                                "hasVariance": true, "hasEmpty": true}},
                  {"$strings": {"name": "vx_3_Go", "className": "VxAttributeBool",
                                "hasVariance": false, "hasEmpty": false}}],
                "vx_3_Speed": {"value": 5}}}
  ]
})";

// The names of a dumped model's attributes, in their order.
std::vector<std::string> dumpedNames(const nlohmann::json& model)
{
    // Keeps the order of the dump, which the callers compare as a whole list, so an extra, missing
    // or moved attribute makes the comparison fail.
    std::vector<std::string> names;
    for (const nlohmann::json& attribute : model["attributes"]) {
        names.push_back(attribute["name"]);
    }
    return names;
}

} // namespace

TEST_F(GameToolsTest, ModelsThatDeclareAttributesLoadAsWritten)
{
    const ToolRun run = packAndDump(kDeclaringGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 5u) << run.output;

    const nlohmann::json& script = models[3];
    // The attributes of the class come first and the declared ones follow in the order of their
    // declaration.
    EXPECT_EQ(dumpedNames(script), (std::vector<std::string>{"Name", "Self", "Speed", "Go"}));
    // The description writes the accented letter as a JSON escape. The two bytes expected here are
    // its UTF-8 form, and the line breaks must come back as real ones.
    EXPECT_EQ(script["script"], "function update(dt){\n    log('h\xc3\xa9llo');\n}\n");
    EXPECT_EQ(attributeOf(script, "Speed")["value"], 3.0);
    EXPECT_EQ(attributeOf(script, "Speed")["variableValue"], 0.5);
    EXPECT_EQ(attributeOf(script, "Go")["value"], true);
    // The declarations as written back: one per attribute, in their order.
    ASSERT_EQ(script["$attributes"].size(), 4u);
    // The index 2 is the third declaration, after "Name" and "Self". It is not a plain copy of
    // what was given: "editable" went in as true and comes back false, and "listItems" comes back
    // empty, while the flags on variance and emptiness are kept.
    EXPECT_EQ(script["$attributes"][2], nlohmann::json::parse(R"({"name": "Speed", "className": "VxAttributeFloat",
        "connectionType": 0, "editable": false, "overidden": false, "essential": false, "listItems": [],
        "hasVariance": true, "hasEmpty": false})"));
    EXPECT_EQ(script["$attributes"][3]["connectionType"], 1);

    const nlohmann::json& state = models[4];
    // Three states were given: "A", an empty name and "A" again. The empty one becomes "State2"
    // from its place in the list, and the repeated one adds nothing, so two states remain, each
    // followed by its output, "O1" and "O2". The list of states is stored in that cleaned form.
    EXPECT_EQ(dumpedNames(state), (std::vector<std::string>{"Name", "Self", "A", "O1", "State2", "O2"}));
    EXPECT_EQ(state["states"], nlohmann::json::parse(R"(["A", "State2"])"));

    const nlohmann::json& placed = models[5];
    std::vector<std::string> names = dumpedNames(placed);
    ASSERT_GE(names.size(), 3u);
    // Takes the last three names, which needs at least three to be there, hence the assertion
    // before it. The overrides follow the class's own attributes in the order in which they are
    // declared.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Asset", "vx_3_Speed", "vx_3_Go"}));
    EXPECT_EQ(attributeOf(placed, "Asset")["value"], 2);
    // The placed copy stores 5 for itself, while the script component it overrides keeps the 3
    // checked above.
    EXPECT_EQ(attributeOf(placed, "vx_3_Speed")["value"], 5.0);
    EXPECT_EQ(placed["overrides"], nlohmann::json::parse(R"([
        {"name": "vx_3_Speed", "className": "VxAttributeFloat", "hasVariance": true, "hasEmpty": true},
        {"name": "vx_3_Go", "className": "VxAttributeBool", "hasVariance": false, "hasEmpty": false}])"));
}

namespace {

// A 3D scene's entities: a camera with the older follow texts, the lights, a
// level path with two placed children, a border, a ground, a linker between
// the two children and a label.
const char* const kEntityGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelCamera", "id": 2, "name": "Eye",
     "attributes": {"Position Follow": "kCharacter", "Rotation Follow": "kPathHorizontal", "Follow Offset": [1, 2, 3]}},
    {"class": "VxModelLightSun", "id": 3, "attributes": {"Light Color": [10, 20, 30, 255], "Intensity": 5000}},
    {"class": "VxModelEntityPointLight", "id": 4, "attributes": {"Range": 7}},
    {"class": "VxModelEntitySpotLight", "id": 5, "attributes": {"Cut Off Angle": 30}},
    {"class": "VxModelLevelPath", "id": 6, "name": "Track", "children": [7, 8], "attributes": {"Shape": "kCylinder"},
     "fields": {"childrenPosMap": {"$ids": {"7": 1.5, "8": 3}}}},
    {"class": "VxModelEntityAsset", "id": 7, "name": "Rock", "references": {"Asset": 13}},
    {"class": "VxModelEntityAsset", "id": 8, "name": "Tree", "references": {"Asset": 13}},
    {"class": "VxModelLevelBorder", "id": 9, "attributes": {"Border Type": 1, "Border Index": 7, "Draw Path": false}},
    {"class": "VxModelEntityGround", "id": 10, "attributes": {"Length": 120, "Infinite": true}},
    {"class": "VxModelEntityLinker", "id": 11, "attributes": {"Type": "kHinge", "Hinge Axis": "kY"},
     "references": {"Entity A": 7, "Entity B": 8}},
    {"class": "VxModelEntityLabel", "id": 12, "children": [14]},
    {"class": "VxModelAssetObstacle", "id": 13, "name": "Crate"},
    {"class": "VxModelObjectLabel", "id": 14, "name": "Caption"}
  ]
})";

// "Name" and the attributes every entity has.
const std::size_t kEntityAttributeCount = 9;

// The names of a dumped model's attributes from first up to end.
std::vector<std::string> attributeNamesOf(const nlohmann::json& model, std::size_t first, std::size_t end)
{
    // The second condition stops at the real end of the list. A model with too few attributes
    // gives a shorter list and an unequal comparison, not a read past the end.
    std::vector<std::string> names;
    for (std::size_t i = first; i < end && i < model["attributes"].size(); ++i) {
        names.push_back(model["attributes"][i]["name"]);
    }
    return names;
}

std::vector<std::string> ownAttributeNames(const nlohmann::json& model)
{
    // Gives what a class adds to the shared entity attributes, by skipping the first nine. It
    // holds only as long as those nine come first, which the test checks before using it.
    return attributeNamesOf(model, kEntityAttributeCount, model["attributes"].size());
}

} // namespace

TEST_F(GameToolsTest, EntityModelsLoadWithTheirConvertedTextsAndPositions)
{
    const ToolRun run = packAndDump(kEntityGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 14u) << run.output;

    // Ids 2 to 12 are the entities. The general settings, the asset and the label object outside
    // this range have other attributes.
    for (std::uint32_t id = 2; id <= 12; ++id) {
        EXPECT_EQ(attributeNamesOf(models[id], 0, kEntityAttributeCount),
                  (std::vector<std::string>{"Name", "Position", "Rotation", "Scale", "Hidden", "Locked", "Duration",
                                            "Looped", "Global Z"}))
            << id;
    }
    EXPECT_EQ(ownAttributeNames(models[3]), (std::vector<std::string>{"Light Color", "Intensity", "Ambient Color",
                                                                      "Shadow Distance", "Shadow Intensity"}));
    EXPECT_EQ(ownAttributeNames(models[5]), (std::vector<std::string>{"Color", "Intensity", "Range", "Cut Off Angle"}));
    EXPECT_EQ(ownAttributeNames(models[11]), (std::vector<std::string>{"Entity A", "Entity B", "Type", "Hinge Axis"}));
    EXPECT_TRUE(ownAttributeNames(models[12]).empty());

    // Several values differ from the description on purpose. The camera's two follow texts,
    // "kCharacter" and "kPathHorizontal", both load as "-2". The border was given index 7 and
    // "Draw Path" false, and loads with 255, true and "Draw Shape" at "kNone". The remaining rows
    // come back as given.
    const struct {
        std::uint32_t id;
        const char* attribute;
        nlohmann::json value;
    } values[] = {
        {2, "Position Follow", "-2"},
        {2, "Rotation Follow", "-2"},
        {2, "Follow Offset", {1.0, 2.0, 3.0}},
        {3, "Light Color", {10.0, 20.0, 30.0, 255.0}},
        {3, "Intensity", 5000.0},
        {4, "Range", 7.0},
        {5, "Cut Off Angle", 30.0},
        {6, "Shape", "kCylinder"},
        {9, "Border Index", 255},
        {9, "Draw Path", true},
        {9, "Draw Shape", "kNone"},
        {10, "Length", 120.0},
        {10, "Infinite", true},
        {11, "Entity A", 7},
        {11, "Entity B", 8},
        {11, "Hinge Axis", "kY"},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.attribute);
        EXPECT_EQ(attributeOf(models[c.id], c.attribute)["value"], c.value);
    }
    EXPECT_EQ(models[6]["children"], nlohmann::json::array({7, 8}));
    // The "$ids" form in the description marks keys that are model ids. The dump prints them as
    // texts because JSON has no other keys.
    EXPECT_EQ(models[6]["childrenPosMap"], nlohmann::json::parse(R"({"7": 1.5, "8": 3.0})"));
    EXPECT_EQ(models[12]["children"], nlohmann::json::array({14}));
}

namespace {

// A game flow: a start node leading to a menu node that shows a screen, a
// world node with its interface link, a random node with a further output
// named in "outputNames", a screen whose navigation link (shared by two
// models) leads to the menu node, and a start screen leading to the random
// node.
const char* const kNavigationGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxNodeUIStart", "id": 2, "name": "Begin", "connections": {"Load": [{"model": 3, "attribute": "Load"}]}},
    {"class": "VxNodeUI", "id": 3, "name": "Menu Node", "children": [6]},
    {"class": "VxNodeScene", "id": 4, "name": "World Node", "connections": {"UI": [{"model": 3, "attribute": "Load"}]}},
    {"class": "VxModelRandomNode", "id": 5, "fields": {"outputNames": ["Out 4", "Out 2"]},
     "connections": {"Out 4": [{"model": 6, "attribute": "Load"}]}},
    {"class": "VxModelScreen", "id": 6, "name": "Menu", "attributes": {"Key": "Main", "Banner Ad Freq.": 3},
     "fields": {"navAttrs": {"$ids": {"40": "Play", "41": "Play", "42": "Key"}}},
     "connections": {"Play": [{"model": 3, "attribute": "Load"}]}},
    {"class": "VxModelScreenStart", "id": 7, "connections": {"Load": [{"model": 5, "attribute": "Load"}]}}
  ]
})";

// The form of attributeNamesOf without a range, which lists all the names. The navigation tests
// use it where the whole list or its last entry matters.
std::vector<std::string> attributeNamesOf(const nlohmann::json& model)
{
    std::vector<std::string> names;
    for (const nlohmann::json& attribute : model["attributes"]) {
        names.push_back(attribute["name"]);
    }
    return names;
}

} // namespace

TEST_F(GameToolsTest, NavigationNodesAndScreensLoadAsWritten)
{
    const ToolRun run = packAndDump(kNavigationGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 7u) << run.output;

    EXPECT_EQ(attributeNamesOf(models[2]), (std::vector<std::string>{"Name", "Position", "---", "Load"}));
    EXPECT_EQ(attributeOf(models[2], "Load")["connectedModels"], nlohmann::json::array({3}));
    // The stored count has to agree with the list of names two lines above, which has four
    // entries, "---" among them.
    EXPECT_EQ(models[2]["attributesCount"], 4);
    EXPECT_EQ(models[3]["children"], nlohmann::json::array({6}));
    EXPECT_EQ(models[3]["attributesCount"], 3);
    EXPECT_EQ(attributeOf(models[4], "UI")["connectedModels"], nlohmann::json::array({3}));

    // The node has "Out 1" to "Out 3" of its own. Of the given names "Out 4" and "Out 2" the
    // second is there already, so one output is added, and "outputNames" comes back with "Out 4"
    // alone.
    EXPECT_EQ(attributeNamesOf(models[5]),
              (std::vector<std::string>{"Name", "Load", "Out 1", "Out 2", "Out 3", "Out 4"}));
    EXPECT_EQ(models[5]["outputNames"], nlohmann::json::array({"Out 4"}));
    EXPECT_EQ(attributeOf(models[5], "Out 4")["connectedModels"], nlohmann::json::array({6}));

    EXPECT_EQ(attributeOf(models[6], "Key")["value"], "Main");
    EXPECT_EQ(attributeOf(models[6], "Banner Ad Freq.")["value"], 3.0);
    // Ids 40 and 41 share the link "Play", which must not be created twice. Id 42 names "Key", an
    // attribute the screen has anyway, whose value "Main" is checked above to have survived.
    EXPECT_EQ(models[6]["navAttrs"], nlohmann::json::parse(R"({"40": "Play", "41": "Play", "42": "Key"})"));
    EXPECT_EQ(attributeNamesOf(models[6]).back(), "Play");
    EXPECT_EQ(attributeOf(models[6], "Play")["connectedModels"], nlohmann::json::array({3}));
    EXPECT_EQ(attributeOf(models[7], "Load")["connectedModels"], nlohmann::json::array({5}));
    // The description gives this screen no name, so the name is the default of its class.
    EXPECT_EQ(models[7]["name"], "Start");
}

namespace {

// A 3D scene with a camera, two level sections (one holding two linked
// entities), a timer leading to an event's "Menu Jump" and the scene's
// navigation link for the event.
const char* const kSceneGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelScene", "id": 2, "name": "Track", "children": [3, 4, 5, 9, 10],
     "attributes": {"Speed": 5, "Sub Steps": 4, "Fog": true, "Background Color": [1, 2, 3, 255]},
     "fields": {"navAttrs": {"$ids": {"10": "Menu"}}}},
    {"class": "VxModelCamera", "id": 3, "name": "Eye"},
    {"class": "VxModelLevelSection", "id": 4, "name": "Start",
     "attributes": {"Init Section": true, "Width": 300}},
    {"class": "VxModelLevelSection", "id": 5, "name": "Bridge", "children": [6, 7, 8],
     "attributes": {"Start Distance": 100, "Play Cooldown": 2.5}},
    {"class": "VxModelEntityAsset", "id": 6, "name": "Left", "references": {"Asset": 11}},
    {"class": "VxModelEntityAsset", "id": 7, "name": "Right", "references": {"Asset": 11}},
    {"class": "VxModelEntityLinker", "id": 8, "references": {"Entity A": 6, "Entity B": 7}},
    {"class": "VxModelComponentTimer", "id": 9,
     "connections": {"Timeout": [{"model": 10, "attribute": "Menu Jump"}]}},
    {"class": "VxModelComponentEvent", "id": 10, "name": "Menu"},
    {"class": "VxModelAssetObstacle", "id": 11, "name": "Plank"}
  ]
})";

} // namespace

TEST_F(GameToolsTest, ASceneWithSectionsAndANavigationLinkLoadsAsWritten)
{
    const ToolRun run = packAndDump(kSceneGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 11u) << run.output;

    // The scene was given the speed 5 and loads with 0, while its other values are kept. "End
    // Distance" of the first section was not given and pins the default of -1.
    const struct {
        std::uint32_t id;
        const char* attribute;
        nlohmann::json value;
    } values[] = {
        {2, "Speed", 0.0},         {2, "Sub Steps", 4},
        {2, "Fog", true},          {2, "Background Color", {1.0, 2.0, 3.0, 255.0}},
        {4, "Init Section", true}, {4, "Width", 300.0},
        {4, "End Distance", -1.0}, {5, "Start Distance", 100.0},
        {5, "Play Cooldown", 2.5}, {8, "Entity A", 6},
        {8, "Entity B", 7},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.attribute);
        EXPECT_EQ(attributeOf(models[c.id], c.attribute)["value"], c.value);
    }
    EXPECT_EQ(models[2]["children"], nlohmann::json::array({3, 4, 5, 9, 10}));
    EXPECT_EQ(models[5]["children"], nlohmann::json::array({6, 7, 8}));
    // The description calls the link "Menu", and it loads with a prefix. The map from model ids to
    // links has to follow the new name, or the event with id 10 would point to an attribute that
    // does not exist.
    EXPECT_EQ(attributeOf(models[2], "vx-nav_Menu")["class"], "VxAttribute");
    EXPECT_EQ(models[2]["navAttrs"], nlohmann::json::parse(R"({"10": "vx-nav_Menu"})"));
    EXPECT_EQ(attributeOf(models[9], "Timeout")["connectedModels"], nlohmann::json::array({10}));
}

namespace {

// Units with their children, placed character and power-up, a proxy with
// its entity, and the actor assets.
const char* const kWorldAssetGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelAssetObstacle", "id": 2, "name": "Crab"},
    {"class": "VxModelObjectAssetUnit", "id": 3, "name": "Crab 1", "references": {"Asset": 2}, "children": [4, 5],
     "attributes": {"Object Type": "kEnemyObjectType", "Movement Type": "kMovementLinear",
                    "Linear Velocity": {"value": [3, 0], "variableValue": [1, 0]},
                    "Collision Type": "kCharacterCollision", "Destroy Type": "kDestroyCollision"}},
    {"class": "VxModelComponentWakeup", "id": 4, "attributes": {"Wake Up": "kTimeBasedWakeup", "Wakeup Distance": 300}},
    {"class": "VxModelComponentSpawner", "id": 5, "attributes": {"Spawn Action": "kSpawnBullet", "Spawn Rate": 2}},
    {"class": "VxModelAssetCharacter", "id": 6, "name": "Hero", "attributes": {"Camera Shake": 4}},
    {"class": "VxModelObjectAssetCharacter", "id": 7, "references": {"Asset": 6}},
    {"class": "VxModelAssetPowerup", "id": 8, "name": "Star", "attributes": {"Reward Coins": 5}},
    {"class": "VxModelObjectAssetPowerup", "id": 9, "references": {"Asset": 8}},
    {"class": "VxModelAsset", "id": 10, "name": "Box"},
    {"class": "VxModelObjectEntityProxy", "id": 11, "name": "Proxy", "children": [12],
     "attributes": {"Opacity": 128, "Hidden": true}},
    {"class": "VxModelEntityAsset", "id": 12, "name": "Boxed", "references": {"Asset": 10},
     "attributes": {"Locked": true}},
    {"class": "VxModelAssetActor", "id": 13, "attributes": {"Price": 2, "Can Be Selected": false}},
    {"class": "VxModelAssetUnitActorUi", "id": 14, "name": "Badge"}
  ]
})";

} // namespace

TEST_F(GameToolsTest, WorldAssetObjectsLoadAsWritten)
{
    const ToolRun run = packAndDump(kWorldAssetGame);
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    ASSERT_EQ(models.size(), 14u) << run.output;

    const nlohmann::json& unit = models[3];
    std::vector<std::string> names = dumpedNames(unit);
    ASSERT_GE(names.size(), 3u);
    // In this class two attributes come before "Name", unlike the other lists checked in this
    // file, so code that takes the name to be the first attribute would be wrong here.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Object Type", "Movement Type", "Name"}));
    EXPECT_EQ(names.back(), "Destroy Type");
    EXPECT_EQ(attributeOf(unit, "Object Type")["value"], "kEnemyObjectType");
    EXPECT_EQ(attributeOf(unit, "Linear Velocity")["value"], nlohmann::json::parse("[3.0, 0.0]"));
    // The variance of a vector is itself a vector, with one number for each axis, stored apart
    // from the value.
    EXPECT_EQ(attributeOf(unit, "Linear Velocity")["variableValue"], nlohmann::json::parse("[1.0, 0.0]"));
    EXPECT_EQ(attributeOf(unit, "Destroy Type")["value"], "kDestroyCollision");
    EXPECT_EQ(attributeOf(unit, "Asset")["value"], 2);
    EXPECT_EQ(unit["children"], nlohmann::json::array({4, 5}));
    EXPECT_EQ(attributeOf(models[4], "Wake Up")["value"], "kTimeBasedWakeup");
    EXPECT_EQ(attributeOf(models[5], "Spawn Action")["value"], "kSpawnBullet");

    EXPECT_EQ(attributeOf(models[7], "Asset")["value"], 6);
    EXPECT_EQ(attributeOf(models[9], "Asset")["value"], 8);
    EXPECT_EQ(attributeOf(models[8], "Reward Coins")["value"], 5.0);

    // The proxy's own eight attributes, none of its entity's.
    const nlohmann::json& proxy = models[11];
    // The whole list is compared, so an attribute of the entity inside, such as "Locked", cannot
    // slip in. The entity keeps its own values as a separate model, the child 12.
    EXPECT_EQ(dumpedNames(proxy), (std::vector<std::string>{"Name", "Position", "Rotation", "Scale", "Opacity",
                                                            "Z Depth", "Hidden", "Asset"}));
    EXPECT_EQ(attributeOf(proxy, "Opacity")["value"], 128.0);
    EXPECT_EQ(attributeOf(proxy, "Hidden")["value"], true);
    EXPECT_EQ(proxy.count("Locked"), 0u);
    EXPECT_EQ(proxy["children"], nlohmann::json::array({12}));
    EXPECT_EQ(attributeOf(models[12], "Locked")["value"], true);
    EXPECT_EQ(attributeOf(models[12], "Asset")["value"], 10);

    // No name was given, so this is the default of the actor class.
    EXPECT_EQ(models[13]["name"], "Actor");
    EXPECT_EQ(attributeOf(models[13], "Can Be Selected")["value"], false);
    EXPECT_EQ(attributeOf(models[13], "Price")["value"], 2.0);
    // The interface unit actor's picture is no model of the game.
    EXPECT_EQ(dumpedNames(models[14]), (std::vector<std::string>{"Name", "Collision Shape", "Collision Group"}));
    for (const auto& model : models) {
        EXPECT_NE(model.second["class"], "VxModelSpriteContainer");
    }
}

TEST_F(GameToolsTest, AModelTakesTheIdOfThePolygonAnEarlierModelMadeForItself)
{
    // Made first, the jump registers a polygon of its own under the next free
    // id, which the description gives to another polygon; that one replaces
    // it, as it would on loading, and the jump refers to it.
    const ToolRun run = packAndDump(R"({"models": [
    {"class": "VxModelComponentIsoJump", "id": 1, "references": {"Collision Shape": 3}},
    {"class": "VxModelPolygon", "id": 2, "name": "Own"},
    {"class": "VxModelCircle", "id": 3, "name": "Round"}
  ]})");
    ASSERT_EQ(run.status, 0) << run.log;
    std::map<std::uint32_t, nlohmann::json> models = modelsOf(run.output);
    // Three models in and three out: had the jump's own polygon been moved to another id and
    // written, there would be a fourth. The circle with id 3 is untouched by the exchange at id 2.
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[2]["class"], "VxModelPolygon");
    EXPECT_EQ(models[3]["class"], "VxModelCircle");
}
