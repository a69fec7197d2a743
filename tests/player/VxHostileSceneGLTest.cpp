// Plays hostile 3D scenes in the real player, one game a row: sub-scenes
// that contain themselves, scripts and behaviour graphs that make entities
// without end, level paths with far too many rings or too few borders,
// numbers the physics cannot use, scripts that hoard memory or never return,
// scenes far larger than a scene holds. Each scene also holds a crate over
// a ground: the player must not abort, must log what it refused, the crate
// must still fall (the rest of the scene plays), the player must stay
// within its memory and end with 0 within a second of SIGTERM.

#include "support/MeshPackWriter.h"

// Last: it brings Xlib's macros.
#include "VxNumberStandIns.h"
#include "VxPlayerProcess.h"

#include <cmath>
#include <functional>
#include <limits>

using nlohmann::json;

namespace {

using playertest::Clock;
using playertest::kInfinity;
using playertest::kNotANumber;
using playertest::kSanitized;
using playertest::kSlowdown;
using playertest::replaceStandIns;

constexpr std::uint64_t kMebibyte = 1024 * 1024;
constexpr std::uint64_t kMemoryLimit = 1024 * kMebibyte;

const char* const kCrateFell = "JS Log: [hostile] crate fell ";

// The scene "Arena": a camera, a sun, a ground and a crate (a cube mesh with
// a dynamic body) that falls onto the ground and says so once.
json arena()
{
    const char* const watch = "var startY = null;\nvar told = false;\n"
                              "function update(dt) {\n"
                              "    if (told) { return; }\n"
                              "    var y = component.entity().position().y;\n"
                              "    if (startY === null) { startY = y; return; }\n"
                              "    if (y < startY - 0.5) { told = true; log('[hostile] crate fell'); }\n"
                              "}\n";
    return {
        {"models",
         {{{"class", "VxModelGeneralSettings"},
           {"id", 1},
           {"attributes", {{"Application Name", "Hostile 3D"}, {"Orientation", 1}, {"Design Size", {1136, 640}}}}},
          {{"class", "VxModelScreenStart"},
           {"id", 2},
           {"name", "Start"},
           {"connections", {{"Load", {{{"model", 20}, {"attribute", "Load"}}}}}}},
          {{"class", "VxModelScene"},
           {"id", 20},
           {"name", "Arena"},
           {"attributes", {{"Background Color", {40, 60, 200, 255}}, {"Gravity", {0, -9.8, 0}}}},
           {"children", {21, 22, 23, 24}}},
          {{"class", "VxModelCamera"},
           {"id", 21},
           {"name", "Camera"},
           {"attributes",
            {{"Projection", "kPerspective"},
             {"Field Of View", 60},
             {"Position", {0, 3, 6}},
             {"Rotation", {-26.57, 0, 0}}}}},
          {{"class", "VxModelLightSun"}, {"id", 22}, {"name", "Sun"}, {"attributes", {{"Rotation", {-60, 30, 0}}}}},
          {{"class", "VxModelEntityGround"},
           {"id", 23},
           {"name", "Ground"},
           {"attributes",
            {{"Ground Type", "kNoTexture"}, {"Color", {60, 170, 60, 255}}, {"Width", 20}, {"Length", 20}}}},
          {{"class", "VxModelEntityAsset"},
           {"id", 24},
           {"name", "Crate"},
           {"attributes", {{"Position", {2, 3, -3}}}},
           {"references", {{"Asset", 41}}}},
          {{"class", "VxModelMesh"}, {"id", 40}, {"name", "Cube"}, {"attributes", {{"Extension", "pack_mesh"}}}},
          {{"class", "VxModelAsset"}, {"id", 41}, {"name", "Crate"}, {"children", {42, 43, 44}}},
          {{"class", "VxModelComponentAnimation3D"},
           {"id", 42},
           {"name", "Crate Model"},
           {"attributes", {{"Material", "kDefault"}, {"Color", {220, 30, 30, 255}}, {"Enabled", true}}},
           {"references", {{"Mesh", 40}}}},
          {{"class", "VxModelComponentPhysics3D"},
           {"id", 43},
           {"name", "Crate Body"},
           {"attributes",
            {{"Object Type", "kDynamic"}, {"Collision Shape", "kCubeShape"}, {"Scale", {0.5, 0.5, 0.5}}, {"Mass", 1}}}},
          {{"class", "VxModelComponentScript"}, {"id", 44}, {"name", "Crate Watch"}, {"fields", {{"script", watch}}}}}},
        {"resources", {{{"source", "cube.pack_mesh"}, {"target", "data/meshes/VxModelMesh_ID40.pack_mesh"}}}}};
}

json& model(json& game, std::uint32_t id)
{
    for (json& entry : game["models"]) {
        if (entry["id"] == id) {
            return entry;
        }
    }
    throw std::runtime_error("no model " + std::to_string(id));
}

void add(json& game, json entry)
{
    game["models"].push_back(std::move(entry));
}

// An entity of the asset, a child of the scene.
void addEntity(json& game, std::uint32_t id, const char* name, std::uint32_t asset, json attributes = json::object())
{
    add(game, {{"class", "VxModelEntityAsset"},
               {"id", id},
               {"name", name},
               {"attributes", std::move(attributes)},
               {"references", {{"Asset", asset}}}});
    model(game, 20)["children"].push_back(id);
}

// An asset of the class whose only component is a script.
void addScriptedAsset(json& game, const char* className, std::uint32_t id, const char* name, const char* script)
{
    add(game, {{"class", className}, {"id", id}, {"name", name}, {"children", {id + 1}}});
    add(game, {{"class", "VxModelComponentScript"},
               {"id", id + 1},
               {"name", std::string(name) + " Script"},
               {"fields", {{"script", script}}}});
}

std::function<void(json&)> setAttribute(std::uint32_t id, const char* attribute, json value)
{
    return [=](json& game) { model(game, id)["attributes"][attribute] = value; };
}

// A box entity of the crate's asset whose attribute is hostile (the crate
// itself still falls).
std::function<void(json&)> hostileBox(const char* attribute, json value)
{
    return [=](json& game) { addEntity(game, 210, "Box", 41, {{attribute, value}}); };
}

// A level section of borders at those z (model units) along the path, its
// level path of that shape, a child of the scene.
void addSection(json& game, std::uint32_t id, const char* name, const std::vector<float>& borders,
                const char* shape = "kStrip")
{
    json children = json::array();
    for (std::size_t i = 0; i < borders.size(); ++i) {
        const std::uint32_t border = id + 1 + static_cast<std::uint32_t>(i);
        const int type = i == 0 ? 0 : (i + 1 == borders.size() ? 1 : 2);
        add(game, {{"class", "VxModelLevelBorder"},
                   {"id", border},
                   {"name", "Border"},
                   {"attributes",
                    {{"Position", {0, 0, borders[i]}},
                     {"Border Type", type},
                     {"Border Index", static_cast<int>(i)},
                     {"Draw Shape", "kInherited"}}}});
        children.push_back(border);
    }
    const std::uint32_t path = id + 1 + static_cast<std::uint32_t>(borders.size());
    add(game, {{"class", "VxModelLevelPath"},
               {"id", path},
               {"name", std::string(name) + " Road"},
               {"attributes", {{"Shape", shape}, {"Physics", true}}}});
    children.push_back(path);
    add(game, {{"class", "VxModelLevelSection"}, {"id", id}, {"name", name}, {"children", children}});
    model(game, 20)["children"].push_back(id);
}

// The number of log lines that hold the text.
int countLines(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// One hostile scene: how it differs from the arena, a text its log must
// hold, and what else its log must show once the crate has fallen.
struct HostileScene {
    const char* name;
    std::function<void(json&)> change;
    const char* expected;
    std::function<void(const std::vector<std::string>&)> check = nullptr;
    // Stopped while the scene builds, without waiting for the crate.
    bool stopWhileBuilding = false;
};

const char* const kHeld = "refused: the scene holds 20000 entities, the most it keeps";

std::string mended(const char* className, std::uint32_t id, const char* name, const char* attribute)
{
    return std::string("[VxPhysicsGuard3D] ") + className + " " + std::to_string(id) + " \"" + name + "\": \"" +
           attribute + "\" is not a usable number; its default is used instead";
}

const std::string kTimeWarpLine = mended("VxModelScene", 20, "Arena", "Time Warp");
const std::string kGravityLine = mended("VxModelScene", 20, "Arena", "Gravity");
const std::string kMassLine = mended("VxModelComponentPhysics3D", 43, "Crate Body", "Mass");
const std::string kShapeLine = mended("VxModelComponentPhysics3D", 43, "Crate Body", "Scale");
const std::string kGroundLine = mended("VxModelEntityGround", 23, "Ground", "Width");
const std::string kBoxPositionLine = mended("VxModelEntityAsset", 210, "Box", "Position");
const std::string kBoxRotationLine = mended("VxModelEntityAsset", 210, "Box", "Rotation");
const std::string kBoxScaleLine = mended("VxModelEntityAsset", 210, "Box", "Scale");

// A seed: a unit actor whose timer (every frame) feeds a spawner of its own
// asset, so the seeds double every frame; with a body, every new one lands
// at the same place.
void addSeeds(json& game, bool withBodies)
{
    add(game, {{"class", "VxModelAssetUnitActor"}, {"id", 140}, {"name", "Seed"}, {"children", {141, 142}}});
    add(game, {{"class", "VxModelComponentTimer"},
               {"id", 141},
               {"name", "Tick"},
               {"connections", {{"Timeout", {{{"model", 142}, {"attribute", "Enabled"}}}}}}});
    add(game, {{"class", "VxModelComponentSpawner"},
               {"id", 142},
               {"name", "Sprout"},
               {"attributes", {{"Spawn Asset", "140"}}}});
    if (withBodies) {
        model(game, 140)["children"].push_back(144);
        add(game, {{"class", "VxModelComponentPhysics3D"},
                   {"id", 144},
                   {"name", "Seed Body"},
                   {"attributes",
                    {{"Object Type", "kDynamic"}, {"Collision Shape", "kCubeShape"}, {"Scale", {0.2, 0.2, 0.2}}}}});
    }
    addEntity(game, 143, "Seed", 140, {{"Position", {-3, 1, -3}}});
}

// Many plain entities of an asset without components.
std::function<void(json&)> plainEntities(int count)
{
    return [count](json& game) {
        add(game, {{"class", "VxModelAsset"}, {"id", 300}, {"name", "Pebble"}});
        for (int i = 0; i < count; ++i) {
            addEntity(game, 100000 + static_cast<std::uint32_t>(i), "Pebble", 300,
                      {{"Position", {(i % 100) * 0.2 - 10, 0.1, -(i / 100) * 0.2}}});
        }
    };
}

void noScriptLimits(const std::vector<std::string>& lines)
{
    EXPECT_EQ(countLines(lines, "out of memory"), 0);
    EXPECT_EQ(countLines(lines, "timed out"), 0);
}

// A script that adds 50 components a frame to its own entity.
void componentsEveryFrame(json& game)
{
    addScriptedAsset(game, "VxModelAsset", 250, "Adder",
                     "var made = 0;\nvar told = false;\n"
                     "function update(dt) {\n"
                     "    var entity = component.entity();\n"
                     "    for (var i = 0; i < 50; i++) {\n"
                     "        var kind = i % 2 === 0 ? '3D Model' : 'Animation';\n"
                     "        if (entity.createComponent(kind, 'Piece') !== null) { made++; }\n"
                     "        else if (!told) { told = true; log('[hostile] null after ' + made); }\n"
                     "    }\n"
                     "}\n");
    addEntity(game, 252, "Adder", 250);
}

// A script that makes five entities a frame and adds 250 components to each.
void componentsAcrossEntities(json& game)
{
    add(game, {{"class", "VxModelAssetUnitActor"}, {"id", 255}, {"name", "Chip"}});
    addScriptedAsset(game, "VxModelAsset", 256, "Chipper",
                     "var told = false;\n"
                     "function update(dt) {\n"
                     "    for (var e = 0; e < 5; e++) {\n"
                     "        var chip = component.scene().create('Chip');\n"
                     "        if (chip === null) { return; }\n"
                     "        for (var i = 0; i < 250; i++) {\n"
                     "            if (chip.createComponent('3D Model', 'Piece') === null && !told) {\n"
                     "                told = true; log('[hostile] the scene refused a component');\n"
                     "            }\n"
                     "        }\n"
                     "    }\n"
                     "}\n");
    addEntity(game, 258, "Chipper", 256);
}

// A second crate of a dynamic body whose script gives it a shape beyond the
// bounds: first 1e38, then 1e6 at twice the entity's scale.
void crateShapeBeyondTheBounds(json& game)
{
    addScriptedAsset(game, "VxModelAsset", 260, "Big Crate",
                     "function start() {\n"
                     "    var body = component.entity().physics();\n"
                     "    body.setShapeScale(1e38, 1e38, 1e38);\n"
                     "    body.rebuildShape();\n"
                     "    if (body.shapeScale().x === 0.5) { log('[hostile] shape kept'); }\n"
                     "    body.setShapeScale(1e6, 1e6, 1e6);\n"
                     "    component.entity().setScale(2, 2, 2);\n"
                     "    body.rebuildShape();\n"
                     "}\n");
    model(game, 260)["children"].push_back(262);
    add(game,
        {{"class", "VxModelComponentPhysics3D"},
         {"id", 262},
         {"name", "Big Crate Body"},
         {"attributes", {{"Object Type", "kDynamic"}, {"Collision Shape", "kCubeShape"}, {"Scale", {0.5, 0.5, 0.5}}}}});
    addEntity(game, 263, "Big Crate", 260, {{"Position", {-2, 3, -3}}});
}

// A body of restitution 1e6 dropped on the ground; every frame its script
// reads back what a game may ask of it: nothing beyond the bounds may come
// back.
void restitutionThrowsABodyOut(json& game)
{
    addScriptedAsset(game, "VxModelAsset", 270, "Bouncer",
                     "var told = false;\nvar out = false;\n"
                     "function start() { component.entity().physics().setRestitution(1e6); }\n"
                     "function update(dt) {\n"
                     "    var entity = component.entity();\n"
                     "    var body = entity.physics();\n"
                     "    var values = [entity.position(), entity.worldPosition(), body.linearVelocity(),\n"
                     "                  body.angularVelocity(), body.predictedPosition(dt)];\n"
                     "    for (var i = 0; i < values.length; i++) {\n"
                     "        var v = values[i];\n"
                     "        var m = Math.max(Math.abs(v.x), Math.abs(v.y), Math.abs(v.z));\n"
                     "        if (!(m <= 1e6) && !told) { told = true; log('[hostile] beyond the bounds: ' + m); }\n"
                     "    }\n"
                     "    if (!body.isPhysics() && !out) { out = true; log('[hostile] bouncer out'); }\n"
                     "}\n");
    model(game, 270)["children"].push_back(272);
    add(game,
        {{"class", "VxModelComponentPhysics3D"},
         {"id", 272},
         {"name", "Bouncer Body"},
         {"attributes",
          {{"Object Type", "kDynamic"}, {"Collision Shape", "kCubeShape"}, {"Scale", {0.5, 0.5, 0.5}}, {"Mass", 1}}}});
    addEntity(game, 273, "Bouncer", 270, {{"Position", {-2, 1, -3}}});
}

void componentBoundChecks(const std::vector<std::string>& lines)
{
    EXPECT_EQ(countLines(lines, "JS Log: [hostile] null after 256 "), 1);
    noScriptLimits(lines);
}

void sceneComponentBoundChecks(const std::vector<std::string>& lines)
{
    EXPECT_EQ(countLines(lines, "JS Log: [hostile] the scene refused a component"), 1);
    noScriptLimits(lines);
}

void shapeBoundChecks(const std::vector<std::string>& lines)
{
    EXPECT_EQ(countLines(lines, "JS Log: [hostile] shape kept"), 1);
    EXPECT_EQ(countLines(lines, "[VxPhysicsGuard3D] VxModelComponentPhysics3D 262 \"Big Crate Body\": rebuildShape "
                                "refused: a number that is not finite or beyond the physics bounds"),
              1);
}

void takenOutChecks(const std::vector<std::string>& lines)
{
    EXPECT_EQ(countLines(lines, "JS Log: [hostile] bouncer out"), 1);
    EXPECT_EQ(countLines(lines, "JS Log: [hostile] beyond the bounds"), 0);
    EXPECT_EQ(countLines(lines, "taken out of the simulation"), 1);
}

const char* const kComponentsHeld = "[VxCompound] component \"3D Model\" \"Piece\" of VxModelEntityAsset 252 \"Adder\" "
                                    "refused: it holds 256 components that scripts added, the most one keeps";
const char* const kSceneComponentsHeld =
    "refused: the scene holds 20000 components that scripts added, the most it keeps";
const char* const kShapeRefused = "[VxPhysicsGuard3D] VxModelComponentPhysics3D 262 \"Big Crate Body\": "
                                  "setShapeScale refused: a number that is not finite or beyond the physics bounds";
const char* const kTakenOut = "[VxDiscreteDynamicsWorld] body of VxModelComponentPhysics3D 272 \"Bouncer Body\" "
                              "(entity VxModelEntityAsset 273 \"Bouncer\") taken out of the simulation: it left the "
                              "physics bounds";

const HostileScene kScenes[] = {
    {"SubSceneContainsItself",
     [](json& game) {
         add(game, {{"class", "VxModelAsset"}, {"id", 100}, {"name", "Nest"}, {"children", {101}}});
         add(game, {{"class", "VxModelComponentSubScene"},
                    {"id", 101},
                    {"name", "Nest Scene"},
                    {"attributes", {{"Enabled", true}}},
                    {"references", {{"Scene", 102}}}});
         add(game, {{"class", "VxModelSubScene"}, {"id", 102}, {"name", "Loop"}, {"children", {103}}});
         add(game, {{"class", "VxModelEntityAsset"}, {"id", 103}, {"name", "Inner"}, {"references", {{"Asset", 100}}}});
         addEntity(game, 104, "Nest", 100);
     },
     "[VxComponentSubScene] VxModelComponentSubScene 101 \"Nest Scene\" refused VxModelSubScene 102 \"Loop\": that "
     "sub-scene is already being built on this path (it contains itself)"},
    {"SubScenesContainEachOther",
     [](json& game) {
         add(game, {{"class", "VxModelAsset"}, {"id", 100}, {"name", "Outer"}, {"children", {101}}});
         add(game, {{"class", "VxModelComponentSubScene"},
                    {"id", 101},
                    {"name", "Outer Scene"},
                    {"attributes", {{"Enabled", true}}},
                    {"references", {{"Scene", 102}}}});
         add(game, {{"class", "VxModelSubScene"}, {"id", 102}, {"name", "First"}, {"children", {103}}});
         add(game,
             {{"class", "VxModelEntityAsset"}, {"id", 103}, {"name", "In First"}, {"references", {{"Asset", 110}}}});
         add(game, {{"class", "VxModelAsset"}, {"id", 110}, {"name", "Inner"}, {"children", {111}}});
         add(game, {{"class", "VxModelComponentSubScene"},
                    {"id", 111},
                    {"name", "Inner Scene"},
                    {"attributes", {{"Enabled", true}}},
                    {"references", {{"Scene", 112}}}});
         add(game, {{"class", "VxModelSubScene"}, {"id", 112}, {"name", "Second"}, {"children", {113}}});
         add(game,
             {{"class", "VxModelEntityAsset"}, {"id", 113}, {"name", "In Second"}, {"references", {{"Asset", 100}}}});
         addEntity(game, 104, "Outer", 100);
     },
     "[VxComponentSubScene] VxModelComponentSubScene 101 \"Outer Scene\" refused VxModelSubScene 102 \"First\""},
    {"ScriptCreatesWithoutEnd",
     [](json& game) {
         add(game, {{"class", "VxModelAssetUnitActor"}, {"id", 120}, {"name", "Token"}});
         addScriptedAsset(game, "VxModelAsset", 130, "Maker",
                          "var told = false;\n"
                          "function update(dt) {\n"
                          "    for (var i = 0; i < 3000; i++) {\n"
                          "        if (component.scene().create('Token') === null && !told) {\n"
                          "            told = true; log('[hostile] create gave null');\n"
                          "        }\n"
                          "    }\n"
                          "}\n");
         addEntity(game, 132, "Maker", 130);
     },
     kHeld,
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "JS Log: [hostile] create gave null"), 1);
         noScriptLimits(lines);
     }},
    {"TimerFeedsASpawnerOfItsOwnAsset", [](json& game) { addSeeds(game, false); }, kHeld},
    {"TimerFeedsASpawnerOfBodiesPiledAtOnePlace", [](json& game) { addSeeds(game, true); },
     "[VxDiscreteDynamicsWorld] body of VxModelComponentPhysics3D 144 \"Seed Body\" refused: the world moves 3000 "
     "bodies, the most it takes",
     [](const std::vector<std::string>& lines) { EXPECT_GE(countLines(lines, "[VxOverlapFilterCallback]"), 1); }},
    {"ScriptClonesItsOwnEntity",
     [](json& game) {
         addScriptedAsset(game, "VxModelAssetUnitActor", 150, "Twin",
                          "function update(dt) { component.scene().clone(component.entity()); }\n");
         addEntity(game, 152, "Twin", 150);
     },
     kHeld, noScriptLimits},
    {"ScriptHoardsMemory",
     [](json& game) {
         addScriptedAsset(game, "VxModelAsset", 160, "Hoarder",
                          "function update(dt) {\n"
                          "    var hoard = [];\n"
                          "    for (;;) { hoard.push(new Float64Array(1 << 16)); }\n"
                          "}\n");
         addEntity(game, 162, "Hoarder", 160);
     },
     "JS Error [asset: Hoarder, component: Hoarder Script, line: 0] - out of memory",
     [](const std::vector<std::string>& lines) { EXPECT_EQ(countLines(lines, "out of memory"), 1); }},
    {"ScriptNeverReturns",
     [](json& game) {
         addScriptedAsset(game, "VxModelAsset", 170, "Spinner", "function update(dt) { while (true) {} }\n");
         addEntity(game, 172, "Spinner", 170);
     },
     "E: script timed out after 10 s [asset: Spinner, component: Spinner Script, function: update]"},
    {"LevelPathOfTooManyRings",
     [](json& game) {
         addSection(game, 180, "Long", {0, -100000, -200000}, "kCubeInside");
     },
     "[VxEntityLevelPathCc] level path 184 \"Long Road\" coarsened"},
    {"SectionOfOneBorder",
     [](json& game) {
         model(game, 20)["attributes"]["Adding Threshold"] = 1000;
         addSection(game, 190, "Lone", {0});
         addSection(game, 195, "Next", {0, -4});
     },
     "[VxScenePath] level section 190 \"Lone\" refused: 1 border(s), a section needs two to make a path",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 190"), 1);
         EXPECT_EQ(countLines(lines, "adding level section withID: 190 "), 0);
     }},
    {"PathWhollyPurgedIsNotLaidAgain",
     [](json& game) {
         // In order: A, then B, then nothing more.
         model(game, 1)["attributes"]["Scenes Randomized"] = false;
         json& attributes = model(game, 20)["attributes"];
         attributes["Adding Threshold"] = 250;
         attributes["Deletion Threshold"] = 0;
         // The path runs on, 50 units a frame.
         model(game, 41)["children"].push_back(45);
         add(game, {{"class", "VxModelComponentScript"},
                    {"id", 45},
                    {"name", "Crate Run"},
                    {"fields", {{"script", "function start() { component.scene().setSpeed(50); }\n"}}}});
         addSection(game, 200, "A", {0, -2});
         addSection(game, 205, "B", {0, -2});
     },
     "adding level section withID: 205 ",
     [](const std::vector<std::string>& lines) {
         EXPECT_GE(countLines(lines, "Sector Advanced"), 1);
         EXPECT_EQ(countLines(lines, "adding level section withID: 200 "), 1);
     }},
    {"TimeWarpHuge", setAttribute(20, "Time Warp", 1e30), kTimeWarpLine.c_str()},
    {"GravityHuge", setAttribute(20, "Gravity", {0, -3e38, 0}), kGravityLine.c_str()},
    {"GravityNotANumber", setAttribute(20, "Gravity", {0, kNotANumber, 0}), kGravityLine.c_str()},
    {"CrateMassHuge", setAttribute(43, "Mass", 3e38), kMassLine.c_str()},
    {"CrateShapeSizeNotANumber", setAttribute(43, "Scale", {kNotANumber, 0.5, 0.5}), kShapeLine.c_str()},
    {"GroundWidthNotANumber", setAttribute(23, "Width", kNotANumber), kGroundLine.c_str()},
    {"BoxPositionNotANumber", hostileBox("Position", {kNotANumber, 4, 0}), kBoxPositionLine.c_str()},
    {"BoxRotationNotANumber", hostileBox("Rotation", {0, kNotANumber, 0}), kBoxRotationLine.c_str()},
    {"BoxScaleInfinite", hostileBox("Scale", {1, kInfinity, 1}), kBoxScaleLine.c_str()},
    {"ScriptSetsHugeVelocityAndGravity",
     [](json& game) {
         model(game, 41)["children"].push_back(45);
         add(game, {{"class", "VxModelComponentScript"},
                    {"id", 45},
                    {"name", "Crate Push"},
                    {"fields",
                     {{"script", "function start() {\n"
                                 "    component.entity().physics().setLinearVelocity(3e38, 0, 0);\n"
                                 "    component.scene().setGravity(0, -3e38, 0);\n"
                                 "}\n"}}}});
     },
     "[VxComponentPhysics3D] linear velocity refused: not a finite number within the physics bounds (Crate Body)",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxDiscreteDynamicsWorld] gravity refused"), 1);
     }},
    {"HullOfManyPoints",
     [](json& game) {
         add(game,
             {{"class", "VxModelMesh"}, {"id", 230}, {"name", "Ball"}, {"attributes", {{"Extension", "pack_mesh"}}}});
         game["resources"].push_back(
             {{"source", "ball.pack_mesh"}, {"target", "data/meshes/VxModelMesh_ID230.pack_mesh"}});
         add(game, {{"class", "VxModelAsset"}, {"id", 231}, {"name", "Ball"}, {"children", {232}}});
         add(game, {{"class", "VxModelComponentPhysics3D"},
                    {"id", 232},
                    {"name", "Ball Body"},
                    {"attributes", {{"Object Type", "kDynamic"}, {"Collision Shape", "kHullShape"}, {"Mass", 1}}},
                    {"references", {{"Collision Mesh", 230}}}});
         addEntity(game, 233, "Ball", 231, {{"Position", {-2, 3, -3}}});
     },
     "[VxCollisionShape] mesh 230 \"Ball\": a hull of 9000 points, more than 4096: simplified to its outline"},
    {"TwentyFiveThousandEntities", plainEntities(25000), kHeld},
    {"StoppedWhileBuildingFortyThousandEntities", plainEntities(40000), nullptr, nullptr, true},
    {"ScriptAddsFiftyComponentsAFrame", componentsEveryFrame, kComponentsHeld, componentBoundChecks},
    {"ScriptsAddComponentsAcrossManyEntities", componentsAcrossEntities, kSceneComponentsHeld,
     sceneComponentBoundChecks},
    {"ScriptScalesACrateShapeBeyondTheBounds", crateShapeBeyondTheBounds, kShapeRefused, shapeBoundChecks},
    {"RestitutionThrowsABodyOut", restitutionThrowsABodyOut, kTakenOut, takenOutChecks},
};

// A ball of 9,000 triangle points: 3,000 triangles between points on a
// sphere, each point its own vertex.
testsupport::MeshPack ballPack()
{
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    constexpr int kTriangles = 3000;
    for (int i = 0; i < kTriangles * 3; ++i) {
        const double t = i * 2.399963;
        const double y = 1.0 - 2.0 * (i + 0.5) / (kTriangles * 3);
        const double r = std::sqrt(1.0 - y * y);
        const float x = static_cast<float>(r * std::cos(t) * 0.5);
        const float z = static_cast<float>(r * std::sin(t) * 0.5);
        vertices.insert(vertices.end(), {x, static_cast<float>(y * 0.5), z, x, static_cast<float>(y), z, 0, 0});
        indices.push_back(static_cast<unsigned>(i));
    }
    return testsupport::litPack(vertices, indices);
}

class VxHostileScene : public playertest::VxPlayerProcess, public testing::WithParamInterface<HostileScene> {
protected:
    // SIGTERM, then the player's exit: 0 within a second.
    void stopAndExpectExitWithinASecond()
    {
        RecordProperty("peak_mebibytes", static_cast<int>(peakMemory() / kMebibyte));
        const auto signalled = Clock::now();
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::seconds(5 * kSlowdown)), 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
        RecordProperty("milliseconds_to_end", static_cast<int>(took.count()));
        EXPECT_LE(took.count(), 1000 * kSlowdown) << "the player took " << took.count() << " ms to end";
    }
};

} // namespace

TEST_P(VxHostileScene, RefusesWhatItCannotPlayAndPlaysTheRest)
{
    const HostileScene& row = GetParam();
    json game = arena();
    row.change(game);
    writeFile("cube.pack_mesh", testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    writeFile("ball.pack_mesh", testsupport::meshPackBytes(ballPack()));
    writeGame(game);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(workFolder + "/data")) {
        if (!entry.is_regular_file() || entry.path().extension() == ".pack_mesh") {
            continue;
        }
        std::string bytes = testsupport::readFile(entry.path().string());
        replaceStandIns(bytes);
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    start();
    ASSERT_TRUE(
        waitForLogLine("[VxNavigationController] open 3D scene: Arena", false, std::chrono::seconds(30 * kSlowdown)));
    if (row.stopWhileBuilding) {
        stopAndExpectExitWithinASecond();
        return;
    }
    ASSERT_TRUE(waitForLogLine(kCrateFell, false, std::chrono::seconds(60 * kSlowdown))) << logText().substr(0, 20000);
    const auto deadline = Clock::now() + std::chrono::seconds(10 * kSlowdown);
    while (logText().find(row.expected) == std::string::npos && Clock::now() < deadline && !hasExited()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A moment more for what must not repeat.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_FALSE(hasExited()) << "status " << status << "\n" << logText().substr(0, 20000);
    EXPECT_NE(logText().find(row.expected), std::string::npos) << logText().substr(0, 20000);
    if (row.check) {
        row.check(logLines());
    }
    if (!kSanitized) {
        EXPECT_LT(peakMemory(), kMemoryLimit);
    }
    stopAndExpectExitWithinASecond();
    EXPECT_EQ(logText().find("ERROR: AddressSanitizer"), std::string::npos) << logText().substr(0, 20000);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxHostileScene, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<HostileScene>& info) { return info.param.name; });
