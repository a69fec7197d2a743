// The dictionary form of a whole game: vxdump --dictionary writes it,
// vxpack --dictionary reads it back into a game.

#include "core/VxGameWriter.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxBaseAttributeFundamental.h"
#include "core/attributes/VxBaseAttributePoint.h"
#include "core/attributes/VxBaseAttributeVector3D.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::quoted;
using testsupport::runTool;
using testsupport::ToolRun;

// Values of their own for the attributes whose kind has a plain setter;
// the n-th model gets its own numbers. A float also gets a curve.
void setValues(VxModel& model, int n)
{
    const float f = 1.5f + static_cast<float>(n % 16) * 0.25f;
    bool curved = false;
    for (VxBaseAttribute* attribute : model.storedAttributes()) {
        if (auto* value = dynamic_cast<VxBaseAttributeFundamental<float>*>(attribute)) {
            value->setValue(f, true);
            value->setVariableValue(0.5f, true);
            if (!curved) {
                auto* curve = new VxAnimationCurve();
                curve->addPoint(0.5f, 0.0f, false);
                curve->addPoint(2.25f, 1.5f, false);
                value->setAnimation(curve, 1, true);
                curved = true;
            }
        } else if (auto* value = dynamic_cast<VxBaseAttributeFundamental<std::int32_t>*>(attribute)) {
            value->setValue(-2 - n % 3, true);
        } else if (auto* value = dynamic_cast<VxBaseAttributeFundamental<std::uint32_t>*>(attribute)) {
            value->setValue(3 + n % 5, true);
        } else if (auto* value = dynamic_cast<VxBaseAttributeFundamental<bool>*>(attribute)) {
            value->setValue(!value->value(), true);
        } else if (auto* value = dynamic_cast<VxBaseAttributeFundamental<double>*>(attribute)) {
            value->setValue(f * 2.0, true);
        } else if (auto* value = dynamic_cast<VxBaseAttributePoint*>(attribute)) {
            value->setValue(engine::Vec2(f, -f), true);
        } else if (auto* value = dynamic_cast<VxBaseAttributeVector3D*>(attribute)) {
            value->setValue(engine::Vec3(f, 0.75f, -f), true);
        } else if (auto* value = dynamic_cast<VxAttributeSize*>(attribute)) {
            value->value() = engine::Size(f * 10, 20);
        } else if (auto* value = dynamic_cast<VxAttributeRect*>(attribute)) {
            value->value() = engine::Rect(1, 2, f, 4);
        } else if (auto* value = dynamic_cast<VxBaseAttributeColor*>(attribute)) {
            value->value() = engine::Color4F(0.25f, 0.5f, f, 1);
        } else if (auto* value = dynamic_cast<VxAttributeString*>(attribute)) {
            if (attribute->name() == "Name") {
                value->setValue("Model " + std::to_string(model.id()), true);
            } else if (value->value().empty()) {
                value->setValue(std::to_string(n), true);
            }
        }
    }
}

// Whether the attribute now refers to a model: it writes "value" with its
// connections.
bool refersToAModel(VxBaseAttribute& attribute)
{
    msgpack::zone zone;
    VxPackContext links(&zone);
    attribute.packConnections(links);
    return links.find("value") != nullptr;
}

// Points the reference attributes of the model at the last earlier model
// they accept (references only ever go to earlier models: no cycle of
// owners), and connects each output to an input of an earlier model.
void linkToEarlier(VxModel& model, const std::vector<std::shared_ptr<VxModel>>& earlier)
{
    for (VxBaseAttribute* attribute : model.storedAttributes()) {
        if (attribute->connectionType() == kConnectionOutput) {
            for (auto other = earlier.rbegin(); other != earlier.rend(); ++other) {
                auto input = std::find_if((*other)->storedAttributes().begin(), (*other)->storedAttributes().end(),
                                          [](VxBaseAttribute* a) { return a->connectionType() == kConnectionInput; });
                if (input != (*other)->storedAttributes().end()) {
                    attribute->connect(*input, true);
                    break;
                }
            }
            continue;
        }
        for (auto other = earlier.rbegin(); other != earlier.rend(); ++other) {
            msgpack::zone zone;
            VxPackContext record(&zone);
            record.put("value", (*other)->id());
            attribute->unpackConnections(VxPackContext::fromObject(record.toObject()));
            if (refersToAModel(*attribute)) {
                break;
            }
        }
    }
}

// Writes a game that holds one model of every registered class, each with
// values of its own, linked to earlier models, the odd ones with the model
// before them as a child.
void writeGameOfEveryClass(const std::string& folder)
{
    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    std::vector<std::string> classes;
    for (const auto& entry : store->classFactory) {
        classes.push_back(entry.first);
    }
    std::sort(classes.begin(), classes.end());
    std::vector<std::shared_ptr<VxModel>> models;
    for (const std::string& className : classes) {
        std::shared_ptr<VxModel> model = store->classFactory[className]();
        store->addModel(model, -1);
        models.push_back(model);
    }
    VxGameWriter::installKeyNamesOf(models);
    for (std::size_t i = 0; i < models.size(); ++i) {
        setValues(*models[i], static_cast<int>(i));
        const std::vector<std::shared_ptr<VxModel>> earlier(models.begin(), models.begin() + i);
        linkToEarlier(*models[i], earlier);
        if (i % 2 == 1) {
            models[i]->addChild(models[i - 1], true);
        }
    }
    VxGameWriter writer;
    for (const std::shared_ptr<VxModel>& model : models) {
        writer.addModel(model);
    }
    VxGameWriter::writeLoose(writer.build(), folder + "data");
    store->clearAllModels();
}

// Where two dump lines part: the start of the expected line (its model)
// and both lines from a little before the first difference.
std::string difference(const std::string& expected, const std::string& actual)
{
    const auto parting = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const std::size_t at = static_cast<std::size_t>(parting.first - expected.begin());
    const std::size_t from = at > 60 ? at - 60 : 0;
    return expected.substr(0, 60) + "…\n  expected: …" + expected.substr(from, 200) + "\n  actual:   …" +
           actual.substr(from, 200);
}

class DictionaryToolsTest : public testing::Test {
protected:
    ToolRun dump(const std::string& options, const std::string& game)
    {
        return runTool("vxdump", options + " " + quoted(game), scratch.path());
    }
    ToolRun packDictionary(const std::string& lines, const std::string& output)
    {
        EXPECT_TRUE(testsupport::writeFile(scratch.path() + "game.json", lines));
        return runTool("vxpack",
                       "--dictionary " + quoted(scratch.path() + "game.json") + " " + quoted(scratch.path() + output),
                       scratch.path());
    }

    // The game's dump, its dictionary dump read back into a new game, and
    // that game's dump.
    void expectRoundTrip(const std::string& game)
    {
        const ToolRun original = dump("", game);
        ASSERT_EQ(original.status, 0) << original.log;
        const ToolRun lines = dump("--dictionary", game);
        ASSERT_EQ(lines.status, 0) << lines.log;
        // The option may follow the folder too.
        EXPECT_EQ(runTool("vxdump", quoted(game) + " --dictionary", scratch.path()).output, lines.output);
        const ToolRun packed = packDictionary(lines.output, "again");
        ASSERT_EQ(packed.status, 0) << packed.log;
        const ToolRun again = dump("", scratch.path() + "again");
        ASSERT_EQ(again.status, 0) << again.log;

        std::istringstream before(original.output);
        std::istringstream after(again.output);
        std::string expected;
        std::string actual;
        std::size_t count = 0;
        while (std::getline(before, expected)) {
            ASSERT_TRUE(std::getline(after, actual)) << "missing: " << expected;
            EXPECT_TRUE(actual == expected) << difference(expected, actual);
            ++count;
        }
        EXPECT_FALSE(std::getline(after, actual)) << "extra: " << actual;
        EXPECT_GT(count, 0u);
    }

    testsupport::TempFolder scratch;
};

} // namespace

TEST_F(DictionaryToolsTest, TheSampleGameComesBackWhole)
{
    // The dictionary form holds neither a script component's text nor the
    // attributes it declares, so the sample's scripts go without their
    // text, their input ports and the links to them.
    nlohmann::json game =
        nlohmann::json::parse(testsupport::readFile(testsupport::sourceDir() + "/games/sample/game.json"));
    std::map<int, std::vector<std::string>> ports;
    for (nlohmann::json& model : game["models"]) {
        if (model["class"] == "VxModelComponentScript" && model.contains("fields")) {
            for (const nlohmann::json& port : model["fields"]["attributes"]) {
                ports[model["id"].get<int>()].push_back(port["$strings"]["name"]);
            }
            model.erase("fields");
        }
    }
    for (nlohmann::json& model : game["models"]) {
        if (!model.contains("connections")) {
            continue;
        }
        for (auto link = model["connections"].begin(); link != model["connections"].end();) {
            const nlohmann::json& to = link.value()[0];
            const std::vector<std::string>& declared = ports[to["model"].get<int>()];
            if (std::find(declared.begin(), declared.end(), to["attribute"].get<std::string>()) != declared.end()) {
                link = model["connections"].erase(link);
            } else {
                ++link;
            }
        }
    }
    for (nlohmann::json& resource : game["resources"]) {
        resource["source"] = testsupport::sourceDir() + "/games/sample/" + resource["source"].get<std::string>();
    }
    ASSERT_TRUE(testsupport::writeFile(scratch.path() + "sample.json", game.dump()));
    const ToolRun packed = runTool(
        "vxpack", "--package " + quoted(scratch.path() + "sample.json") + " " + quoted(scratch.path() + "sample"),
        scratch.path());
    ASSERT_EQ(packed.status, 0) << packed.log;
    expectRoundTrip(scratch.path() + "sample");
}

TEST_F(DictionaryToolsTest, AGameOfEveryRegisteredClassComesBackWhole)
{
    testsupport::TempFolder game;
    writeGameOfEveryClass(game.path());
    expectRoundTrip(game.path());
}

namespace {

// A model line: a path with the given entries after its id and class.
std::string pathLine(const std::string& id, const std::string& entries)
{
    return R"({"id":")" + id + R"(","className":"VxModelObjectPath")" + (entries.empty() ? "" : "," + entries) + "}";
}

// A model line whose dictionaries nest that many levels (the model's own
// included), the inner ones under "Name".
std::string nestedLine(std::size_t levels)
{
    std::string line = pathLine("5", "");
    line.pop_back();
    line += R"(,"Name":)";
    for (std::size_t i = 2; i < levels; ++i) {
        line += R"({"a":)";
    }
    line += "{}" + std::string(levels - 2, '}') + "}";
    return line;
}

} // namespace

TEST_F(DictionaryToolsTest, TextsThatHoldNoNumberLeaveTheirFields)
{
    // Speed, radius and force are not numbers; of the points only {1,2} is
    // one; the id of the child names no model.
    const std::string line = pathLine("5", R"("Speed":{"value":"fast"},"Search Radius":{"value":"nan"},)"
                                           R"("Attraction Force":{"value":"inf","variableValue":"1e999"},)"
                                           R"("points":["{1,2}","{x,y}","{inf,1}",""],"children":["99","-"],)"
                                           R"("Keep Velocity":{"value":""},"Name":{"value":"Route"})");
    for (const std::string& lines : {line + "\n", "[" + line + "]"}) {
        const ToolRun packed = packDictionary(lines, "hostile");
        ASSERT_EQ(packed.status, 0) << packed.log;
        const ToolRun dumped = dump("--dictionary", scratch.path() + "hostile");
        ASSERT_EQ(dumped.status, 0) << dumped.log;
        const nlohmann::json path = nlohmann::json::parse(dumped.output.substr(dumped.output.find("{\"id\":\"5\"")));
        EXPECT_EQ(path["Name"]["value"], "Route");
        EXPECT_EQ(path["Speed"]["value"], "50.000000");
        EXPECT_EQ(path["Search Radius"]["value"], "50.000000");
        EXPECT_EQ(path["Attraction Force"]["value"], "50.000000");
        EXPECT_EQ(path["Attraction Force"]["variableValue"], "0.000000");
        EXPECT_EQ(path["Keep Velocity"]["value"], "1");
        EXPECT_EQ(path["points"], nlohmann::json::parse(R"(["{1.000,2.000}"])"));
        EXPECT_FALSE(path.contains("children"));
    }
}

TEST_F(DictionaryToolsTest, UnusableFilesEndWithOneErrorLine)
{
    const std::string game = scratch.path() + "game.json";
    const struct {
        std::string lines;
        std::string error;
    } cases[] = {
        {pathLine("5", R"("Speed":{"value":3})"),
         game +
             ": model 1/\"Speed\"/\"value\": number where the dictionary form holds only objects, arrays and strings"},
        {pathLine("5", R"("points":[null])"),
         game + ": model 1/\"points\"/0: null where the dictionary form holds only objects, arrays and strings"},
        {pathLine("5", R"("Keep Velocity":{"value":true})"),
         game + ": model 1/\"Keep Velocity\"/\"value\": boolean where the dictionary form holds only objects, arrays "
                "and strings"},
        {R"({"id":5,"className":"VxModelObjectPath"})",
         game + ": model 1: every model needs an \"id\" text from 1 to 4294967295"},
        {pathLine("0", ""), game + ": model 1: every model needs an \"id\" text from 1 to 4294967295"},
        {pathLine("4294967296", ""), game + ": model 1: every model needs an \"id\" text from 1 to 4294967295"},
        {R"({"id":"5","className":"VxNoSuchModel"})", game + ": model 1: no model class \"VxNoSuchModel\""},
        {R"({"id":"5"})", game + ": model 1: no model class \"\""},
        {pathLine("5", "") + "\n\n" + pathLine("5", ""), game + ": model 2: two models with the id 5"},
        {R"({"id":"1","className":"VxModelGeneralSettings"})"
         "\n"
         R"({"id":"2","className":"VxModelGeneralSettings"})",
         game + ": model 2: a game has one general settings model"},
        {"[1]", game + ": model 1: every model is an object"},
        {pathLine("5", "") + "\n" + R"({"id":"6",)", game + ": line 2: "},
        {"[" + pathLine("5", ""), game + ": "},
        {nestedLine(257), game + ": line 1: dictionaries and arrays nested deeper than 256 levels"},
        {"[" + nestedLine(257) + "]", game + ": dictionaries and arrays nested deeper than 256 levels"},
        {nestedLine(200000), game + ": line 1: dictionaries and arrays nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.substr(0, 120));
        const ToolRun packed = packDictionary(c.lines, "bad");
        EXPECT_EQ(packed.status, 1);
        EXPECT_EQ(packed.log.rfind("vxpack: " + c.error, 0), 0u) << packed.log;
        EXPECT_EQ(std::count(packed.log.begin(), packed.log.end(), '\n'), 1) << packed.log;
        EXPECT_FALSE(std::filesystem::exists(scratch.path() + "bad/data"));
    }

    // The deepest nesting allowed is read, in either form.
    for (const std::string& lines : {nestedLine(256), "[" + nestedLine(256) + "]"}) {
        const ToolRun deepest = packDictionary(lines, "deep");
        EXPECT_EQ(deepest.status, 0) << deepest.log;
    }
}

TEST_F(DictionaryToolsTest, UsageErrors)
{
    EXPECT_EQ(runTool("vxdump", "--dictionary a b", scratch.path()).status, 2);
    EXPECT_EQ(runTool("vxdump", "--other", scratch.path()).status, 2);
    EXPECT_EQ(runTool("vxpack", "--dictionary only-one", scratch.path()).status, 2);
    const ToolRun missing =
        runTool("vxpack", "--dictionary " + quoted(scratch.path() + "none.json") + " out", scratch.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.log, "vxpack: cannot read " + scratch.path() + "none.json: No such file or directory\n");
}

TEST_F(DictionaryToolsTest, AModelTakesTheIdOfThePolygonAnEarlierModelMadeForItself)
{
    // Made first, the jump registers a polygon of its own under the next
    // free id, which the file gives to another polygon; that one replaces
    // it, as it would on loading, and the jump names it.
    const std::string lines = R"({"id":"1","className":"VxModelComponentIsoJump","Collision Shape":{"value":"3"}})"
                              "\n"
                              R"({"id":"2","className":"VxModelPolygon","points":["{1,2}"]})"
                              "\n"
                              R"({"id":"3","className":"VxModelCircle","points":["{0,0}","{5,0}"]})";
    const ToolRun packed = packDictionary(lines, "jump");
    ASSERT_EQ(packed.status, 0) << packed.log;
    const ToolRun dumped = dump("--dictionary", scratch.path() + "jump");
    ASSERT_EQ(dumped.status, 0) << dumped.log;
    std::istringstream models(dumped.output);
    std::vector<nlohmann::json> found;
    for (std::string line; std::getline(models, line);) {
        found.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]["Collision Shape"]["value"], "3");
    EXPECT_EQ(found[1]["className"], "VxModelPolygon");
    EXPECT_EQ(found[1]["points"], nlohmann::json::parse(R"(["{1.000000,2.000000}"])"));
    EXPECT_EQ(found[2]["className"], "VxModelCircle");
}

namespace {

// Models that hold each other in cycles: an asset whose child object names
// the asset; an animation whose child is a screen, whose child is a power-up
// object, whose asset's idle animation is the animation.
const char* const kCycles = R"({"models": [
    {"class": "VxModelGeneralSettings", "id": 1, "attributes": {"Application Name": "Cycles"}},
    {"class": "VxModelAnimation", "id": 10, "name": "Spin", "children": [20]},
    {"class": "VxModelScreen", "id": 20, "name": "Level", "children": [30]},
    {"class": "VxModelObjectAssetPowerup", "id": 30, "name": "Star", "references": {"Asset": 40}},
    {"class": "VxModelAssetPowerup", "id": 40, "name": "Power", "references": {"Idle Animation": 10}},
    {"class": "VxModelAssetCharacter", "id": 50, "name": "Hero", "children": [51]},
    {"class": "VxModelObjectAsset", "id": 51, "name": "Hero Object", "references": {"Asset": 50}}]})";

// Each model of the dump by id: its children and the models its "Asset" and
// "Idle Animation" name.
std::map<int, std::string> linksOf(const std::string& dump)
{
    std::map<int, std::string> links;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json model = nlohmann::json::parse(line);
        std::string text = model["children"].dump();
        for (const nlohmann::json& attribute : model["attributes"]) {
            if (attribute["name"] == "Asset" || attribute["name"] == "Idle Animation") {
                text += " " + attribute["name"].get<std::string>() + " " +
                        attribute.value("value", nlohmann::json()).dump();
            }
        }
        links[model["id"].get<int>()] = text;
    }
    return links;
}

} // namespace

// vxpack clears the store once the game is written: models it made that hold
// each other are freed then, which a build with LeakSanitizer checks.
TEST_F(DictionaryToolsTest, ModelsThatHoldEachOtherAreWrittenAndFreedByBothReaders)
{
#if defined(__SANITIZE_ADDRESS__)
    // The suite runs without leak detection (the graphics driver's own
    // memory); here it is on.
    const char* saved = std::getenv("ASAN_OPTIONS");
    const std::string savedOptions = saved != nullptr ? saved : "";
    setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
#endif
    ASSERT_TRUE(testsupport::writeFile(scratch.path() + "cycles.json", kCycles));
    const ToolRun fromDescription = runTool(
        "vxpack", quoted(scratch.path() + "cycles.json") + " " + quoted(scratch.path() + "described"), scratch.path());
    const ToolRun lines = dump("--dictionary", scratch.path() + "described");
    ASSERT_TRUE(testsupport::writeFile(scratch.path() + "cycles.dict", lines.output));
    const ToolRun fromDictionary = runTool(
        "vxpack", "--dictionary " + quoted(scratch.path() + "cycles.dict") + " " + quoted(scratch.path() + "read back"),
        scratch.path());
#if defined(__SANITIZE_ADDRESS__)
    setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
#endif
    for (const ToolRun* run : {&fromDescription, &lines, &fromDictionary}) {
        EXPECT_EQ(run->status, 0) << run->log;
        EXPECT_EQ(run->log.find("LeakSanitizer"), std::string::npos) << run->log;
    }
    const std::map<int, std::string> expected = {
        {1, "[]"},    {10, "[20]"},        {20, "[30]"}, {30, "[] Asset 40"}, {40, "[] Idle Animation 10"},
        {50, "[51]"}, {51, "[] Asset 50"},
    };
    for (const std::string game : {"described", "read back"}) {
        const ToolRun dumped = dump("", scratch.path() + game);
        ASSERT_EQ(dumped.status, 0) << dumped.log;
        EXPECT_EQ(linksOf(dumped.output), expected) << game;
    }
}
