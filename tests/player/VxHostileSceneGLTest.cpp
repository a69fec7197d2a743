// Plays hostile 3D scenes in the real player, one game a row: sub-scenes
// that contain themselves, scripts and behaviour graphs that make entities
// without end, level paths with far too many rings or too few borders,
// numbers the physics cannot use, scripts that hoard memory or never return,
// scenes far larger than a scene holds. Each scene also holds a crate over
// a ground: the player must not abort, must log what it refused, the crate
// must still fall (the rest of the scene plays), the player must stay
// within its memory and end with 0 within a second of SIGTERM. At every end
// the scene's scripts call their "onRemove" before the progress is saved.
// A button's script callback runs under the limits of every script call.

#include "support/AnimationPackWriter.h"
#include "support/MeshPackWriter.h"

// Last: it brings Xlib's macros.
#include "VxNumberStandIns.h"
#include "VxPlayerProcess.h"

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>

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
    // Stopped once the log holds this line (the scene opened, or its first
    // frame begun), without waiting for the crate.
    const char* stopAfter = nullptr;
    // Stopped by closing the window instead of by SIGTERM.
    bool closesWindow = false;
};

void PrintTo(const HostileScene& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kOpened = "[VxNavigationController] open 3D scene: Arena";
const char* const kFirstFrame = "JS Log: [hostile] first frame";
const char* const kSecondFrame = "JS Log: [hostile] second frame";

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

// A timer (every frame) that feeds a spawner of the asset.
void addTimedSpawner(json& game, std::uint32_t timer, std::uint32_t spawner, const char* name, std::uint32_t asset)
{
    add(game, {{"class", "VxModelComponentTimer"},
               {"id", timer},
               {"name", "Tick"},
               {"connections", {{"Timeout", {{{"model", spawner}, {"attribute", "Enabled"}}}}}}});
    add(game, {{"class", "VxModelComponentSpawner"},
               {"id", spawner},
               {"name", name},
               {"attributes", {{"Spawn Asset", std::to_string(asset)}}}});
}

// An enabled component of the sub-scene.
void addSubSceneComponent(json& game, std::uint32_t id, const std::string& name, std::uint32_t scene)
{
    add(game, {{"class", "VxModelComponentSubScene"},
               {"id", id},
               {"name", name},
               {"attributes", {{"Enabled", true}}},
               {"references", {{"Scene", scene}}}});
}

// A seed: a unit actor whose timer (every frame) feeds a spawner of its own
// asset, so the seeds double every frame; with a body, every new one lands
// at the same place.
void addSeeds(json& game, bool withBodies)
{
    add(game, {{"class", "VxModelAssetUnitActor"}, {"id", 140}, {"name", "Seed"}, {"children", {141, 142}}});
    addTimedSpawner(game, 141, 142, "Sprout", 140);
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

// Many entities each drawing the cube, scaled by the model's attributes
// (casting a shadow under the arena's sun, as a 3D model does by default).
std::function<void(json&)> drawnEntities(int count, json attributes = json::object())
{
    return [count, attributes](json& game) {
        plainEntities(count)(game);
        model(game, 300)["children"] = {301};
        json own = attributes;
        own["Material"] = "kDefault";
        own["Enabled"] = true;
        add(game, {{"class", "VxModelComponentAnimation3D"},
                   {"id", 301},
                   {"name", "Pebble Model"},
                   {"attributes", std::move(own)},
                   {"references", {{"Mesh", 40}}}});
    };
}

// Forty thousand entities drawn as cubes, and among the last of the 20,000
// the scene keeps a clock that says when the first frame's update reaches
// it: the frame's drawing of every entity follows.
void drawnEntitiesClockedLast(json& game)
{
    drawnEntities(40000)(game);
    addScriptedAsset(game, "VxModelAsset", 290, "Clock",
                     "var told = false;\n"
                     "function update(dt) { if (!told) { told = true; log('[hostile] first frame'); } }\n");
    addEntity(game, 292, "Clock", 290);
    // Moved to follow the first 19,990 of the others.
    json& children = model(game, 20)["children"];
    children.erase(children.end() - 1);
    children.insert(children.begin() + 4 + 19990, 292);
}

// Twenty thousand entities of five cubes each that cast shadows under the
// sun (the scene keeps 19,995 of them beside the arena's and the clock),
// in a grid in view, and a clock that says when the second frame's update
// comes: the first frame has drawn every cube.
void fiveCubeEntitiesClockedAtTheSecondFrame(json& game)
{
    add(game, {{"class", "VxModelAsset"}, {"id", 300}, {"name", "Quintet"}, {"children", json::array()}});
    for (std::uint32_t cube = 0; cube < 5; ++cube) {
        add(game, {{"class", "VxModelComponentAnimation3D"},
                   {"id", 301 + cube},
                   {"name", "Quintet Cube " + std::to_string(cube)},
                   {"attributes",
                    {{"Material", "kDefault"},
                     {"Enabled", true},
                     {"Cast Shadow", true},
                     {"Receive Shadow", true},
                     {"Position", {cube * 0.04 - 0.08, 0, 0}},
                     {"Scale", {0.02, 0.02, 0.02}}}},
                   {"references", {{"Mesh", 40}}}});
        model(game, 300)["children"].push_back(301 + cube);
    }
    addScriptedAsset(game, "VxModelAsset", 290, "Clock",
                     "var frames = 0;\n"
                     "function update(dt) { if (++frames === 2) { log('[hostile] second frame'); } }\n");
    addEntity(game, 292, "Clock", 290);
    for (int i = 0; i < 20000; ++i) {
        addEntity(game, 100000 + static_cast<std::uint32_t>(i), "Quintet", 300,
                  {{"Position", {(i % 200) * 0.05 - 5, 0.1, -(i / 200) * 0.1}}});
    }
}

// Ten sub-scenes, each of one entity whose asset holds four sub-scene
// components of the next: building the first would make 349,525 entities,
// 4^9 of them in the last. An entity of the scene holds the first.
void addNestedSubScenes(json& game)
{
    constexpr int kLevels = 10;
    for (int level = 0; level < kLevels; ++level) {
        const std::uint32_t scene = 1000 + 10 * static_cast<std::uint32_t>(level);
        const std::string name = "Level " + std::to_string(level);
        json parts = json::array();
        for (std::uint32_t part = 0; part < 4 && level + 1 < kLevels; ++part) {
            addSubSceneComponent(game, scene + 3 + part, name + " Part " + std::to_string(part), scene + 10);
            parts.push_back(scene + 3 + part);
        }
        add(game, {{"class", "VxModelAsset"}, {"id", scene + 2}, {"name", name}, {"children", parts}});
        add(game, {{"class", "VxModelEntityAsset"},
                   {"id", scene + 1},
                   {"name", name},
                   {"references", {{"Asset", scene + 2}}}});
        add(game, {{"class", "VxModelSubScene"}, {"id", scene}, {"name", name}, {"children", {scene + 1}}});
    }
    add(game, {{"class", "VxModelAsset"}, {"id", 990}, {"name", "Holder"}, {"children", {991}}});
    addSubSceneComponent(game, 991, "Holder Scene", 1000);
    addEntity(game, 992, "Holder", 990);
}

// A sub-scene of that many entities (a root with four children, each with
// four, and so on), held by a unit actor that a timer feeds to a spawner every
// frame: one sub-scene a frame, until the scene is full.
std::function<void(json&)> spawnedSubScenes(std::uint32_t entities)
{
    return [entities](json& game) {
        add(game, {{"class", "VxModelAsset"}, {"id", 300}, {"name", "Pebble"}});
        constexpr std::uint32_t kFirst = 10000;
        for (std::uint32_t i = 0; i < entities; ++i) {
            json children = json::array();
            for (std::uint32_t child = 4 * i + 1; child <= 4 * i + 4 && child < entities; ++child) {
                children.push_back(kFirst + child);
            }
            add(game, {{"class", "VxModelEntityAsset"},
                       {"id", kFirst + i},
                       {"name", "Swarm Pebble"},
                       {"attributes", {{"Position", {0.01 * (i % 20), 0.0, 0.0}}}},
                       {"children", children},
                       {"references", {{"Asset", 300}}}});
        }
        add(game, {{"class", "VxModelSubScene"}, {"id", 2400}, {"name", "Swarm"}, {"children", {kFirst}}});
        add(game, {{"class", "VxModelAssetUnitActor"}, {"id", 2401}, {"name", "Carrier"}, {"children", {2402}}});
        addSubSceneComponent(game, 2402, "Carrier Swarm", 2400);
        add(game, {{"class", "VxModelAsset"}, {"id", 2403}, {"name", "Launcher"}, {"children", {2404, 2405}}});
        addTimedSpawner(game, 2404, 2405, "Launch", 2401);
        addEntity(game, 2406, "Launcher", 2403, {{"Position", {-3, 1, -3}}});
    };
}

// The line that refuses the spawned sub-scene of that many entities.
std::function<void(const std::vector<std::string>&)> swarmRefused(std::uint32_t entities)
{
    return [entities](const std::vector<std::string>& lines) {
        EXPECT_GE(countLines(lines, "[VxComponentSubScene] VxModelComponentSubScene 2402 \"Carrier Swarm\" refused "
                                    "VxModelSubScene 2400 \"Swarm\": it would make " +
                                        std::to_string(entities) + " entities, and with the "),
                  1);
    };
}

// A sub-scene of 19,000 entities (a root and its children), held by an entity
// of the scene: built while the scene is set up.
void addLargeSubScene(json& game)
{
    add(game, {{"class", "VxModelAsset"}, {"id", 300}, {"name", "Pebble"}});
    json children = json::array();
    for (std::uint32_t i = 1; i < 19000; ++i) {
        add(game, {{"class", "VxModelEntityAsset"},
                   {"id", 3000 + i},
                   {"name", "Field Pebble"},
                   {"references", {{"Asset", 300}}}});
        children.push_back(3000 + i);
    }
    add(game, {{"class", "VxModelEntityAsset"},
               {"id", 3000},
               {"name", "Field Root"},
               {"children", children},
               {"references", {{"Asset", 300}}}});
    add(game, {{"class", "VxModelSubScene"}, {"id", 2900}, {"name", "Field"}, {"children", {3000}}});
    add(game, {{"class", "VxModelAsset"}, {"id", 2901}, {"name", "Field Holder"}, {"children", {2902}}});
    addSubSceneComponent(game, 2902, "Field Scene", 2900);
    addEntity(game, 2903, "Field Holder", 2901);
}

// A unit actor whose only component draws the mesh (the component's id
// follows the actor's).
void addDrawnUnitActor(json& game, std::uint32_t id, const char* name, std::uint32_t mesh, json attributes = {})
{
    attributes["Material"] = "kDefault";
    attributes["Enabled"] = true;
    add(game, {{"class", "VxModelAssetUnitActor"}, {"id", id}, {"name", name}, {"children", {id + 1}}});
    add(game, {{"class", "VxModelComponentAnimation3D"},
               {"id", id + 1},
               {"name", std::string(name) + " Model"},
               {"attributes", std::move(attributes)},
               {"references", {{"Mesh", mesh}}}});
}

// A unit actor "Heap" that shows a mesh of a million triangles, made by a
// script once the crate has had time to fall: every frame from then on
// draws it.
void addHeap(json& game)
{
    add(game, {{"class", "VxModelMesh"}, {"id", 252}, {"name", "Heap"}, {"attributes", {{"Extension", "pack_mesh"}}}});
    game["resources"].push_back({{"source", "heap.pack_mesh"}, {"target", "data/meshes/VxModelMesh_ID252.pack_mesh"}});
    addDrawnUnitActor(game, 250, "Heap", 252, {{"Color", {200, 200, 60, 255}}});
    addScriptedAsset(game, "VxModelAsset", 260, "Heaper",
                     "var frames = 0;\n"
                     "function update(dt) {\n"
                     "    if (++frames === 40 && component.scene().create('Heap') !== null) {\n"
                     "        log('[hostile] heap made');\n"
                     "    }\n"
                     "}\n");
    addEntity(game, 262, "Heaper", 260);
}

// A boulder: an entity whose dynamic body takes its shape from a ball of a
// million triangles (3,096,768 triangle points), as a hull or as a mesh, for
// which a hull stands in on a moving body. The shape is made in the scene's
// first frame, after the start screen has left.
std::function<void(json&)> boulder(const char* shape)
{
    return [shape](json& game) {
        add(game,
            {{"class", "VxModelMesh"}, {"id", 560}, {"name", "Boulder"}, {"attributes", {{"Extension", "pack_mesh"}}}});
        game["resources"].push_back(
            {{"source", "boulder.pack_mesh"}, {"target", "data/meshes/VxModelMesh_ID560.pack_mesh"}});
        add(game, {{"class", "VxModelAsset"}, {"id", 561}, {"name", "Boulder"}, {"children", {562}}});
        add(game, {{"class", "VxModelComponentPhysics3D"},
                   {"id", 562},
                   {"name", "Boulder Body"},
                   {"attributes", {{"Object Type", "kDynamic"}, {"Collision Shape", shape}, {"Mass", 1}}},
                   {"references", {{"Collision Mesh", 560}}}});
        addEntity(game, 563, "Boulder", 561, {{"Position", {-2, 3, -3}}});
    };
}

const char* const kStartScreenLeft = "[VxServices] Screen On Exit: Start";

// Three hundred thousand asset models no entity uses, and a clock that says
// when the scene's first frame comes.
void unusedModelsClocked(json& game)
{
    for (std::uint32_t i = 0; i < 300000; ++i) {
        add(game, {{"class", "VxModelAsset"}, {"id", 100000 + i}, {"name", "Unused"}});
    }
    addScriptedAsset(game, "VxModelAsset", 290, "Clock",
                     "var told = false;\n"
                     "function update(dt) { if (!told) { told = true; log('[hostile] first frame'); } }\n");
    addEntity(game, 292, "Clock", 290);
}

void noScriptLimits(const std::vector<std::string>& lines)
{
    EXPECT_EQ(countLines(lines, "out of memory"), 0);
    EXPECT_EQ(countLines(lines, "timed out"), 0);
}

// An asset whose particles component plays the effect script `text`, kept
// in the game's "files" and named by its resources.
void addEffectAsset(json& game, std::uint32_t id, const char* name, const std::string& text)
{
    add(game, {{"class", "VxModelAsset"}, {"id", id}, {"name", name}, {"children", {id + 1}}});
    add(game, {{"class", "VxModelComponentParticles"},
               {"id", id + 1},
               {"name", std::string(name) + " Effect"},
               {"attributes", {{"Enabled", true}}}});
    const std::string source = std::string(name) + ".pu";
    game["files"][source] = text;
    game["resources"].push_back(
        {{"source", source}, {"target", "data/effects/VxModelComponentParticles_ID" + std::to_string(id + 1) + ".pu"}});
}

// One technique of tiny particles that live long: as many as the quota and
// the emission rate allow, `statements` added to it.
std::string crowdedEffect(const std::string& statements)
{
    return "system crowd\n{\n    technique\n    {\n        visual_particle_quota 10000\n"
           "        default_particle_width 0.01\n        default_particle_height 0.01\n"
           "        emitter Box\n        {\n            emission_rate 10000\n            time_to_live 1000\n"
           "            velocity 0\n        }\n" +
           statements + "    }\n}\n";
}

// 26,880 affectors of every kind that is read.
std::string manyAffectors()
{
    const char* const kinds[] = {"Scale { xyz_scale 0 }", "LinearForce { force_vector 0 0 0 }", "Gravity { gravity 0 }",
                                 "TextureRotator { rotation_speed 0 }", "Colour { time_colour 0 1 1 1 1 }"};
    std::string statements;
    for (int i = 0; i < 26880; ++i) {
        statements += std::string("affector ") + kinds[i % 5] + "\n";
    }
    return statements;
}

// A mebibyte of lines that are no statements of an effect: words never seen
// before, values that are no numbers, stray and unclosed braces.
std::string junkEffect()
{
    std::string junk = "system junk\n{\n";
    std::uint32_t seed = 92;
    for (int i = 0; junk.size() < 1024 * 1024 - 64; ++i) {
        seed = seed * 1664525u + 1013904223u;
        switch (seed >> 29) {
        case 0:
            junk += "}\n";
            break;
        case 1:
            junk += "technique {\n";
            break;
        case 2:
            junk += "velocity " + std::to_string(seed % 1000) + "e99x\n";
            break;
        default:
            junk += "j" + std::to_string(seed % 100000) + " " + std::to_string(i) + "\n";
        }
    }
    return junk;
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
    {"HundredThousandEntities", plainEntities(100000), kHeld},
    {"SubScenesFourEachTenDeep", addNestedSubScenes,
     "[VxComponentSubScene] VxModelComponentSubScene 991 \"Holder Scene\" refused VxModelSubScene 1000 \"Level 0\": it "
     "would make more than 20000 entities",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxComponentSubScene]"), 1);
         EXPECT_EQ(countLines(lines, "the scene holds that passes 20000, the most a scene keeps"), 1);
     }},
    {"SpawnerOfSubScenes", spawnedSubScenes(341), kHeld, swarmRefused(341)},
    // One sub-scene of 999 entities a frame stays within the memory bound
    // until the scene is full.
    {"SpawnerOfThousandEntitySubScenes", spawnedSubScenes(999), kHeld, swarmRefused(999)},
    {"MillionTrianglesDrawnEveryFrame", addHeap, "JS Log: [hostile] heap made"},
    {"StoppedWhileBuildingALargeSubScene", addLargeSubScene, nullptr, nullptr, kOpened},
    {"StoppedWhileBuildingFortyThousandEntities", plainEntities(40000), nullptr, nullptr, kOpened},
    {"StoppedInTheFirstFrameOfFortyThousandEntities", drawnEntitiesClockedLast, nullptr, nullptr, kFirstFrame},
    // A hundred thousand cubes drawn stay within the memory bound, and the
    // end after their first frame leaves them to the process's end.
    {"StoppedAfterTheFirstFrameOfHundredThousandCubes", fiveCubeEntitiesClockedAtTheSecondFrame, nullptr, nullptr,
     kSecondFrame},
    // Closing the window ends the player as fast as SIGTERM does, whatever
    // the work under way: the build of the scene's entities (seconds for
    // a hundred thousand cubes), a sub-scene's, the first frame's drawing.
    {"ClosedAfterTheFirstFrameOfHundredThousandCubes", fiveCubeEntitiesClockedAtTheSecondFrame, nullptr, nullptr,
     kSecondFrame, true},
    {"ClosedWhileBuildingHundredThousandCubes", fiveCubeEntitiesClockedAtTheSecondFrame, nullptr, nullptr, kOpened,
     true},
    {"ClosedWhileBuildingALargeSubScene", addLargeSubScene, nullptr, nullptr, kOpened, true},
    {"ClosedWhileBuildingFortyThousandEntities", plainEntities(40000), nullptr, nullptr, kOpened, true},
    // The making of a body's shape gives way to the stop and to the close.
    {"StoppedWhileAHullOfThreeMillionPointsIsMade", boulder("kHullShape"), nullptr, nullptr, kStartScreenLeft},
    {"StoppedWhileAMovingMeshOfAMillionTrianglesIsMade", boulder("kMeshShape"), nullptr, nullptr, kStartScreenLeft},
    {"ClosedWhileAHullOfThreeMillionPointsIsMade", boulder("kHullShape"), nullptr, nullptr, kStartScreenLeft, true},
    {"ClosedWhileAMovingMeshOfAMillionTrianglesIsMade", boulder("kMeshShape"), nullptr, nullptr, kStartScreenLeft,
     true},
    {"StoppedAfterTheFirstFrameAmongThreeHundredThousandModels", unusedModelsClocked, nullptr, nullptr, kFirstFrame},
    // A close while a script's call runs long ends the call, as a stop does.
    {"ClosedDuringAnEndlessUpdate",
     [](json& game) {
         addScriptedAsset(game, "VxModelAsset", 170, "Spinner",
                          "var frames = 0;\n"
                          "function update(dt) {\n"
                          "    if (++frames < 30) { return; }\n"
                          "    log('[hostile] spinning');\n"
                          "    for (;;) {}\n"
                          "}\n");
         addEntity(game, 172, "Spinner", 170);
     },
     nullptr, nullptr, "JS Log: [hostile] spinning", true},
    // So does a close while the call loops over a native that swallows each
    // stop (bezierPoint gives null when its JSVec3's setter is cut).
    {"ClosedDuringAnEndlessLoopOverANativeThatSwallowsTheStop",
     [](json& game) {
         addScriptedAsset(game, "VxModelAsset", 170, "Swallower",
                          "var frames = 0;\n"
                          "function update(dt) {\n"
                          "    if (++frames < 30) { return; }\n"
                          "    Object.defineProperty(JSVec3.prototype, 'x', { set: function (v) { for (;;) {} } });\n"
                          "    var p = { x: 0, y: 1, z: 0 };\n"
                          "    log('[hostile] swallowing');\n"
                          "    while (true) { bezierPoint(0.5, p, p, p, p); }\n"
                          "}\n");
         addEntity(game, 172, "Swallower", 170);
     },
     nullptr, nullptr, "JS Log: [hostile] swallowing", true},
    // Scripts at the heap's edge: each keeps what it makes, so every call
    // fills the heap again and is stopped, and the end comes while one runs.
    {"ScriptsKeepWhatTheyAllocate",
     [](json& game) {
         addScriptedAsset(game, "VxModelAsset", 240, "Keeper",
                          "var kept = [];\n"
                          "function update(dt) {\n"
                          "    for (;;) { var block = new Array(1 << 16); block.fill(dt); kept.push(block); }\n"
                          "}\n");
         for (std::uint32_t i = 0; i < 8; ++i) {
             addEntity(game, 250 + i, "Keeper", 240);
         }
     },
     "JS Error [asset: Keeper, component: Keeper Script, line: 0] - out of memory",
     [](const std::vector<std::string>& lines) {
         std::string told;
         for (const std::string& line : lines) {
             told += line.find("out of memory") != std::string::npos ? line + "\n" : std::string();
         }
         // Once for the component, however many of its entities fill the heap.
         EXPECT_EQ(countLines(lines, "JS Error [asset: Keeper, component: Keeper Script, line: 0] - out of memory"), 1)
             << told;
     }},
    // Sections, paths and values read from game data that the player
    // refuses or mends, each with its line.
    {"SectionsWhoseBordersMakeNoPath",
     [](json& game) {
         model(game, 1)["attributes"]["Scenes Randomized"] = false;
         model(game, 20)["attributes"]["Adding Threshold"] = 1000;
         addSection(game, 400, "Road", {0, -4});
         addSection(game, 410, "Point", {-2, -2, -2});
         addSection(game, 420, "Unknown", {0, kNotANumber});
         addSection(game, 430, "Remote", {0, 1e38f});
         addSection(game, 440, "Endless", {0, kInfinity});
         addSection(game, 450, "Speck", {0, -0.001f});
     },
     "[VxScenePath] level section 410 \"Point\" refused on the path of scene 20 \"Arena\": its borders all lie at one "
     "place, so they make no path",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "adding level section withID: 400 "), 1);
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 420 \"Unknown\" refused on the path of scene 20 "
                                     "\"Arena\": border 422 \"Border\" lies beyond 1e6 or is not a number"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 430 \"Remote\" refused on the path of scene 20 "
                                     "\"Arena\": border 432 \"Border\" lies beyond 1e6 or is not a number"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 440 \"Endless\" refused"), 1);
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 450 \"Speck\" refused on the path of scene 20 "
                                     "\"Arena\": its borders make a path 0.05 long, not a finite length of at least 1"),
                   1);
         for (const char* id : {"410", "420", "430", "440", "450"}) {
             EXPECT_EQ(countLines(lines, std::string("adding level section withID: ") + id + " "), 0) << id;
             EXPECT_EQ(countLines(lines, std::string("[VxScenePath] level section ") + id + " "), 1) << id;
         }
     }},
    {"PathSpeedAndPositionNotNumbers",
     [](json& game) {
         addSection(game, 400, "Road", {0, -4});
         addScriptedAsset(game, "VxModelAsset", 460, "Pilot",
                          "var frames = 0;\n"
                          "function update(dt) {\n"
                          "    frames += 1;\n"
                          "    if (frames === 2) { component.scene().setSpeed(NaN); }\n"
                          "    if (frames === 4) { component.scene().path().setPathPosition(Infinity); }\n"
                          "    if (frames === 6) { component.scene().setSpeed(1e38); }\n"
                          "}\n");
         addEntity(game, 462, "Pilot", 460);
     },
     "refused: not a finite number within 1e+06; the path stands still while it lasts",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxScenePath] path speed "), 1);
         EXPECT_EQ(countLines(lines, "[VxScenePath] path position inf refused: not a finite number; it stays at 0"), 1);
         EXPECT_EQ(countLines(lines, "adding level section withID: 400 "), 1);
     }},
    {"DeletionThresholdReachesPastEverySection",
     [](json& game) {
         model(game, 1)["attributes"]["Scenes Randomized"] = true;
         json& attributes = model(game, 20)["attributes"];
         attributes["Adding Threshold"] = 1000;
         attributes["Deletion Threshold"] = -1000000;
         addSection(game, 400, "A", {0, -4});
         addSection(game, 405, "B", {0, -4});
     },
     "[VxScenePath] level section 405 \"B\" refused on the path of scene 20 \"Arena\": the path drops it before "
     "reaching it (\"Deletion Threshold\" -1e+06 reaches past its every border at once)",
     [](const std::vector<std::string>& lines) {
         // A is where the path begins; B, laid ahead, is dropped before the
         // path reaches it (once more while the first B is being dropped).
         EXPECT_EQ(countLines(lines, "adding level section withID: 400 "), 1);
         EXPECT_EQ(countLines(lines, "adding level section withID: 405 "), 2);
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 405 "), 1);
         EXPECT_EQ(countLines(lines, "[VxScenePath] level section 400 "), 0);
     }},
    {"AddingThresholdBeyondEverySection",
     [](json& game) {
         model(game, 1)["attributes"]["Scenes Randomized"] = true;
         model(game, 20)["attributes"]["Adding Threshold"] = 2000000000;
         addSection(game, 400, "A", {0, -1});
         addSection(game, 405, "B", {0, -1});
     },
     "[VxScenePath] no more level sections laid ahead: the path holds 256, the most it keeps, short of its \"Adding "
     "Threshold\" 2e+09",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "adding level section withID: "), 256);
         EXPECT_EQ(countLines(lines, "[VxScenePath] no more level sections"), 1);
     }},
    {"CameraClipPlanesUnusable",
     [](json& game) {
         json& attributes = model(game, 21)["attributes"];
         attributes["Near Render Distance"] = 0;
         attributes["Render Distance"] = 1e38;
         attributes["Field Of View"] = kNotANumber;
         attributes["Orthographic Scale"] = 0;
     },
     "[VxEntityCameraCc] VxModelCamera 21 \"Camera\": \"Near Render Distance\" is no number above 0 and up to 5000; "
     "its default 1 is used instead",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxEntityCameraCc] VxModelCamera 21 \"Camera\": \"Render Distance\" is no number "
                                     "above 0 and up to 100000; its default 4000 is used instead"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxEntityCameraCc] VxModelCamera 21 \"Camera\": \"Field Of View\" is no number "
                                     "between 0 and 180; its default 60 is used instead"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxEntityCameraCc] VxModelCamera 21 \"Camera\": \"Orthographic Scale\" is no "
                                     "number other than 0 within 1e6; its default 1 is used instead"),
                   1);
         EXPECT_EQ(countLines(lines, "projection not applied"), 0);
     }},
    {"CameraFarBelowNearAndFollowNotNumbers",
     [](json& game) {
         json& attributes = model(game, 21)["attributes"];
         attributes["Near Render Distance"] = 200;
         attributes["Render Distance"] = 150;
         attributes["Follow Force"] = {kNotANumber, 1, 1};
         attributes["Follow Offset"] = {0, kInfinity, 0};
         attributes["Follow Threshold"] = {0, 0, kNotANumber};
     },
     "[VxEntityCameraCc] VxModelCamera 21 \"Camera\": \"Render Distance\" lies not beyond the \"Near Render "
     "Distance\"; the defaults 1 and 4000 are used instead",
     [](const std::vector<std::string>& lines) {
         for (const char* attribute : {"Follow Force", "Follow Offset", "Follow Threshold"}) {
             EXPECT_EQ(countLines(lines, std::string("[VxEntityCameraCc] VxModelCamera 21 \"Camera\": \"") + attribute +
                                             "\" is not a usable number; its default is used instead"),
                       1)
                 << attribute;
         }
     }},
    {"TimerAndDelayNotNumbers",
     [](json& game) {
         add(game, {{"class", "VxModelAsset"}, {"id", 470}, {"name", "Clock"}, {"children", {471, 472, 473}}});
         add(game, {{"class", "VxModelComponentTimer"},
                    {"id", 471},
                    {"name", "Broken Tick"},
                    {"attributes", {{"Timer", kNotANumber}}}});
         add(game, {{"class", "VxModelComponentTimer"},
                    {"id", 472},
                    {"name", "Tick"},
                    {"attributes", {{"Timer", 0.1}}},
                    {"connections", {{"Timeout", {{{"model", 473}, {"attribute", "In"}}}}}}});
         add(game, {{"class", "VxModelComponentDelay"},
                    {"id", 473},
                    {"name", "Wait"},
                    {"attributes", {{"Delay", kNotANumber}}}});
         addEntity(game, 474, "Clock", 470);
     },
     "[VxComponentTimer] VxModelComponentTimer 471 \"Broken Tick\": \"Timer\" is not a usable number (with its "
     "variance); the timer never runs out",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxComponentDelay] VxModelComponentDelay 473 \"Wait\": \"Delay\" is not a usable "
                                     "number; its default is used instead"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxComponentTimer] VxModelComponentTimer 471 "), 1);
     }},
    {"BodiesOfUnusableShapes",
     [](json& game) {
         auto body = [&game](std::uint32_t id, const char* name, json attributes, json references = json::object()) {
             add(game, {{"class", "VxModelAsset"}, {"id", id}, {"name", name}, {"children", {id + 1}}});
             attributes["Object Type"] = "kDynamic";
             add(game, {{"class", "VxModelComponentPhysics3D"},
                        {"id", id + 1},
                        {"name", std::string(name) + " Body"},
                        {"attributes", std::move(attributes)},
                        {"references", std::move(references)}});
             addEntity(game, id + 2, name, id, {{"Position", {-2, 3, -3}}});
         };
         body(480, "Ghost", {{"Collision Shape", "kCubeShape"}, {"Mass", -5}});
         body(483, "Flat", {{"Collision Shape", "kCubeShape"}, {"Scale", {0, 0.5, 0.5}}});
         body(486, "Odd", {{"Collision Shape", "kBlobShape"}});
         add(game,
             {{"class", "VxModelMesh"}, {"id", 492}, {"name", "Hollow"}, {"attributes", {{"Extension", "pack_mesh"}}}});
         game["resources"].push_back(
             {{"source", "hollow.pack_mesh"}, {"target", "data/meshes/VxModelMesh_ID492.pack_mesh"}});
         body(489, "Hull", {{"Collision Shape", "kHullShape"}}, {{"Collision Mesh", 492}});
     },
     "[VxComponentPhysics3D] VxModelComponentPhysics3D 481 \"Ghost Body\": \"Mass\" is below 0, its minimum; 0 is used "
     "instead (the body does not fall)",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxShapeSettings] VxModelComponentPhysics3D 484 \"Flat Body\": \"Scale\" has a "
                                     "part of 0; its default (1, 1, 1) is used instead"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxShapeSettings] VxModelComponentPhysics3D 487 \"Odd Body\": \"Collision "
                                     "Shape\" names no shape kind the player knows (\"kBlobShape\")"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxShapeSettings] VxModelComponentPhysics3D 490 \"Hull Body\": \"Collision "
                                     "Mesh\" holds no triangles"),
                   1);
     }},
    {"SunAndSceneValuesNotNumbers",
     [](json& game) {
         json& sun = model(game, 22)["attributes"];
         sun["Shadow Distance"] = kNotANumber;
         sun["Shadow Intensity"] = kInfinity;
         json& scene = model(game, 20)["attributes"];
         scene["Fog"] = true;
         scene["Fog Start Distance"] = kNotANumber;
         scene["Path Rotation"] = {0, kNotANumber, 0};
         scene["Background Color"] = {40, kNotANumber, 200, 255};
     },
     "[VxEntityLightSunCc] VxModelLightSun 22 \"Sun\": \"Shadow Distance\" is no number above 1 and up to 100000; its "
     "default 2500 is used instead",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxEntityLightSunCc] VxModelLightSun 22 \"Sun\": \"Shadow Intensity\" is no "
                                     "number from 0 to 3; its default 0.65 is used instead"),
                   1);
         EXPECT_EQ(countLines(lines, "[VxScreenScene3D] VxModelScene 20 \"Arena\": \"Fog Start Distance\" is no number "
                                     "from 0 to 1e7 with the end beyond the start"),
                   1);
         EXPECT_EQ(countLines(lines, mended("VxModelScene", 20, "Arena", "Path Rotation")), 1);
         EXPECT_EQ(countLines(lines, "[VxScreenScene3D] VxModelScene 20 \"Arena\": \"Background Color\" has a channel "
                                     "that is no number from 0 to 255; its default is used instead"),
                   1);
     }},
    {"MeshesOfManyBones",
     [](json& game) {
         auto drawn = [&game](std::uint32_t id, const char* name, const char* file) {
             add(game,
                 {{"class", "VxModelMesh"}, {"id", id}, {"name", name}, {"attributes", {{"Extension", "pack_mesh"}}}});
             game["resources"].push_back(
                 {{"source", file}, {"target", "data/meshes/VxModelMesh_ID" + std::to_string(id) + ".pack_mesh"}});
             add(game, {{"class", "VxModelAsset"}, {"id", id + 1}, {"name", name}, {"children", {id + 2}}});
             add(game, {{"class", "VxModelComponentAnimation3D"},
                        {"id", id + 2},
                        {"name", std::string(name) + " Model"},
                        {"attributes", {{"Material", "kDefault"}, {"Enabled", true}}},
                        {"references", {{"Mesh", id}}}});
             addEntity(game, id + 3, name, id + 1, {{"Position", {-2, 1, -3}}});
         };
         drawn(500, "Skeleton", "bones-nan.pack_mesh");
         drawn(505, "Crowd", "bones-many.pack_mesh");
     },
     "[VxSprite3D] mesh pack refused: data/meshes/VxModelMesh_ID500.pack_mesh: the \"transform\" of bone 0 is not "
     "finite",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines,
                              "[VxSprite3D] VxModelMesh 505 \"Crowd\": \"data/meshes/VxModelMesh_ID505.pack_mesh\" "
                              "holds 100000 bones, more than 60 a skin moves: the first 60 are kept"),
                   1);
     }},
    {"MissingTextures",
     [](json& game) {
         add(game, {{"class", "VxModelSpriteContainer"}, {"id", 510}, {"name", "Bricks"}, {"children", {511}}});
         add(game, {{"class", "VxModelSprite"}, {"id", 511}, {"name", "Bricks"}});
         model(game, 42)["references"]["Texture"] = 510;
         model(game, 23)["attributes"]["Ground Type"] = "kTexture";
         model(game, 23)["references"]["Texture"] = 510;
     },
     "[VxComponentAnimation3D] VxModelComponentAnimation3D 42 \"Crate Model\": \"Texture\" names "
     "VxModelSpriteContainer 510 \"Bricks\", whose image ",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxEntityGroundCc] VxModelEntityGround 23 \"Ground\": \"Texture\" names "
                                     "VxModelSpriteContainer 510 \"Bricks\", whose image "),
                   1);
         // Each line names the file that is missing.
         EXPECT_EQ(countLines(lines, "/images/VxModelSprite_ID511.png is missing or cannot be read; drawn without it"),
                   2);
     }},
    {"TexturesNamingNoModel",
     [](json& game) {
         // The container the ground and the crate's mesh name is left out of the written game.
         add(game, {{"class", "VxModelSpriteContainer"}, {"id", 515}, {"name", "Gone"}});
         model(game, 42)["references"]["Texture"] = 515;
         model(game, 23)["attributes"]["Ground Type"] = "kTexture";
         model(game, 23)["references"]["Texture"] = 515;
         game["removedClasses"] = {"VxModelSpriteContainer"};
     },
     "[VxComponentAnimation3D] VxModelComponentAnimation3D 42 \"Crate Model\": \"Texture\" names 515, which is no "
     "sprite container of the game; drawn without it",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxEntityGroundCc] VxModelEntityGround 23 \"Ground\": \"Texture\" names 515, "
                                     "which is no sprite container of the game; drawn without it"),
                   1);
         EXPECT_EQ(countLines(lines, "\"Texture\" names 515"), 2);
     }},
    {"EntityAssetNamesItselfAsItsAsset",
     [](json& game) {
         add(game,
             {{"class", "VxModelEntityAsset"}, {"id", 530}, {"name", "Mirror"}, {"references", {{"Asset", 530}}}});
         model(game, 20)["children"].push_back(530);
     },
     "[VxEntityAssetCc] VxModelEntityAsset 530 \"Mirror\": \"Asset\" names no asset (nothing, or a model that is no "
     "asset); the entity has no components"},
    {"KeyframesNotNumbersAndCutShort",
     [](json& game) {
         add(game, {{"class", "VxModelAsset"}, {"id", 520}, {"name", "Dancer"}, {"children", {521, 522, 523, 524}}});
         add(game, {{"class", "VxModelComponentSubScene"},
                    {"id", 521},
                    {"name", "Stage"},
                    {"attributes", {{"Enabled", true}}},
                    {"references", {{"Scene", 525}}}});
         add(game,
             {{"class", "VxModelComponentTimer"},
              {"id", 522},
              {"name", "Cue"},
              {"attributes", {{"Timer", 0.1}}},
              {"connections",
               {{"Timeout", {{{"model", 523}, {"attribute", "Play"}}, {{"model", 524}, {"attribute", "Play"}}}}}}});
         for (std::uint32_t id : {523U, 524U}) {
             add(game, {{"class", "VxModelComponentKeyframeAnimation"},
                        {"id", id},
                        {"name", id == 523 ? "Sway" : "Hop"},
                        {"references", {{"Animation", id + 4}}},
                        {"connections", {{"Self", {{{"model", 521}, {"attribute", "Animation"}}}}}}});
         }
         add(game, {{"class", "VxModelSubScene"}, {"id", 525}, {"name", "Floor"}});
         add(game,
             {{"class", "VxModelKeyframeAnimation"}, {"id", 527}, {"name", "Sway"}, {"attributes", {{"Duration", 1}}}});
         add(game,
             {{"class", "VxModelKeyframeAnimation"}, {"id", 528}, {"name", "Hop"}, {"attributes", {{"Duration", 1}}}});
         game["resources"].push_back({{"source", "sway.pack_animation"},
                                      {"target", "data/animations/VxModelKeyframeAnimation_ID527.pack_animation"}});
         game["resources"].push_back({{"source", "hop.pack_animation"},
                                      {"target", "data/animations/VxModelKeyframeAnimation_ID528.pack_animation"}});
         addEntity(game, 529, "Dancer", 520);
     },
     "[VxAnimation3D] VxModelKeyframeAnimation 527 \"Sway\": "
     "\"data/animations/VxModelKeyframeAnimation_ID527.pack_animation\" "
     "is refused (\"position\" holds a number that is not finite); the animation plays no keyframes",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "[VxAnimation3D] VxModelKeyframeAnimation 528 \"Hop\": "
                                     "\"data/animations/VxModelKeyframeAnimation_ID528.pack_animation\" is refused ("),
                   1);
     }},
    // 3D particle effects.
    {"TwoThousandEffectsOfTenThousandParticles",
     [](json& game) {
         addEffectAsset(game, 320, "Fountain", crowdedEffect(""));
         for (int i = 0; i < 2000; ++i) {
             addEntity(game, 120000 + static_cast<std::uint32_t>(i), "Fountain", 320,
                       {{"Position", {(i % 50) * 0.4 - 10, 0.5, -(i / 50) * 0.4 - 4}}});
         }
     },
     "VxModelComponentParticles_ID321.pu: emission waits: 200000 particles live in all effects, the most the scene "
     "keeps",
     [](const std::vector<std::string>& lines) { EXPECT_EQ(countLines(lines, "emission waits"), 1); }},
    {"EffectOfTwentySixThousandAffectors",
     [](json& game) {
         addEffectAsset(game, 330, "Swarm", crowdedEffect(manyAffectors()));
         addEntity(game, 332, "Swarm", 330, {{"Position", {-2, 1, -3}}});
     },
     "affector skipped: an effect file holds at most 64 affectors (26816 times in the file)",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "affector skipped"), 1);
         EXPECT_LE(countLines(lines, "[PUParticleSystem3D]"), 4);
     }},
    {"EffectFileOfJunk",
     [](json& game) {
         addEffectAsset(game, 340, "Junk", junkEffect());
         addEntity(game, 342, "Junk", 340, {{"Position", {-2, 1, -3}}});
     },
     "more statements skipped or mended, of kinds past the first 32, not told",
     [](const std::vector<std::string>& lines) {
         EXPECT_EQ(countLines(lines, "more statements skipped or mended, of kinds past the first 32, not told"), 1);
         EXPECT_LE(countLines(lines, "[PUParticleSystem3D]"), 36);
     }},
    {"ScriptAddsFiftyComponentsAFrame", componentsEveryFrame, kComponentsHeld, componentBoundChecks},
    {"ScriptsAddComponentsAcrossManyEntities", componentsAcrossEntities, kSceneComponentsHeld,
     sceneComponentBoundChecks},
    {"ScriptScalesACrateShapeBeyondTheBounds", crateShapeBeyondTheBounds, kShapeRefused, shapeBoundChecks},
    {"RestitutionThrowsABodyOut", restitutionThrowsABodyOut, kTakenOut, takenOutChecks},
};

// The triangles of a grid of side × side vertices, row by row, eight times
// over.
std::vector<unsigned> gridTrianglesEightTimes(unsigned side)
{
    std::vector<unsigned> indices;
    for (int copy = 0; copy < 8; ++copy) {
        for (unsigned row = 0; row + 1 < side; ++row) {
            for (unsigned column = 0; column + 1 < side; ++column) {
                const unsigned corner = row * side + column;
                indices.insert(indices.end(),
                               {corner, corner + 1, corner + side + 1, corner, corner + side + 1, corner + side});
            }
        }
    }
    return indices;
}

// A grid of 256 × 256 vertices facing +z, its 130,050 triangles eight times
// over: 1,040,400 triangles within 16-bit indices.
testsupport::MeshPack millionTrianglePack()
{
    constexpr unsigned kSide = 256;
    std::vector<float> vertices;
    for (unsigned row = 0; row < kSide; ++row) {
        for (unsigned column = 0; column < kSide; ++column) {
            const float u = static_cast<float>(column) / (kSide - 1);
            const float v = static_cast<float>(row) / (kSide - 1);
            vertices.insert(vertices.end(), {u * 2 - 1, v * 2, 0, 0, 0, 1, u, v});
        }
    }
    return testsupport::litPack(vertices, gridTrianglesEightTimes(kSide));
}

// A grid of 255 × 255 vertices (a mesh pack holds at most 65,535) wrapped
// round into a ball of radius 1, its 129,032 triangles eight times over:
// 1,032,256 triangles, 3,096,768 triangle points.
testsupport::MeshPack millionTriangleBallPack()
{
    constexpr unsigned kSide = 255;
    std::vector<float> vertices;
    for (unsigned row = 0; row < kSide; ++row) {
        for (unsigned column = 0; column < kSide; ++column) {
            const double around = 2 * M_PI * column / (kSide - 1);
            const double down = M_PI * row / (kSide - 1);
            const auto x = static_cast<float>(std::sin(down) * std::cos(around));
            const auto y = static_cast<float>(std::cos(down));
            const auto z = static_cast<float>(std::sin(down) * std::sin(around));
            vertices.insert(vertices.end(), {x, y, z, x, y, z, 0, 0});
        }
    }
    return testsupport::litPack(vertices, gridTrianglesEightTimes(kSide));
}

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

// The files made for the rows that name them among their resources: meshes
// of 100,000 bones (not numbers, or more than a skin moves), a mesh of
// vertices without indices, keyframe packs holding a number that is not
// one and cut short.
std::map<std::string, std::function<std::string()>> madeFiles()
{
    auto bones = [](double value) {
        testsupport::MeshPack pack = testsupport::cubePack(1.0f);
        pack.hasBones = true;
        for (int i = 0; i < 100000; ++i) {
            std::vector<double> transform(16, 0.0);
            for (int k = 0; k < 16; k += 5) {
                transform[static_cast<std::size_t>(k)] = value;
            }
            pack.bones.push_back({"bone" + std::to_string(i), transform});
        }
        return testsupport::meshPackBytes(pack);
    };
    auto keyframes = [](double x) {
        return testsupport::animationPackBytes(testsupport::AnimationPack({testsupport::AnimationPackNode(
            "root", {testsupport::AnimationPackFrame(0.0, {0, 0, 0}), testsupport::AnimationPackFrame(0.5, {x, 0, 0}),
                     testsupport::AnimationPackFrame(1.0, {0, 0, 0})})}));
    };
    return {
        {"heap.pack_mesh", [] { return testsupport::meshPackBytes(millionTrianglePack()); }},
        {"boulder.pack_mesh", [] { return testsupport::meshPackBytes(millionTriangleBallPack()); }},
        {"bones-nan.pack_mesh", [bones] { return bones(std::numeric_limits<double>::quiet_NaN()); }},
        {"bones-many.pack_mesh", [bones] { return bones(1.0); }},
        {"hollow.pack_mesh",
         [] {
             testsupport::MeshPack pack = testsupport::cubePack(1.0f);
             pack.buffers[1].clear();
             return testsupport::meshPackBytes(pack);
         }},
        {"sway.pack_animation", [keyframes] { return keyframes(std::numeric_limits<double>::quiet_NaN()); }},
        {"hop.pack_animation",
         [keyframes] {
             const std::string whole = keyframes(1.0);
             return whole.substr(0, whole.size() / 2);
         }},
    };
}

class VxHostileScene : public playertest::VxPlayerProcess, public testing::WithParamInterface<HostileScene> {
protected:
    // The made files the game's resources name.
    void writeMadeFiles(const json& game)
    {
        const auto made = madeFiles();
        for (const json& resource : game["resources"]) {
            const auto found = made.find(resource["source"].get<std::string>());
            if (found != made.end()) {
                writeFile(found->first, found->second());
            }
        }
    }
};

} // namespace

TEST_P(VxHostileScene, RefusesWhatItCannotPlayAndPlaysTheRest)
{
    const HostileScene& row = GetParam();
    json game = arena();
    row.change(game);
    // Files a row's resources name, written beside the description.
    if (game.contains("files")) {
        for (const auto& [name, text] : game["files"].items()) {
            writeFile(name, text.get<std::string>());
        }
        game.erase("files");
    }
    writeFile("cube.pack_mesh", testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    writeFile("ball.pack_mesh", testsupport::meshPackBytes(ballPack()));
    writeMadeFiles(game);
    // Classes whose model files a row leaves out of the written game.
    const json removedClasses = game.value("removedClasses", json::array());
    game.erase("removedClasses");
    writeGame(game);
    for (const json& className : removedClasses) {
        for (const char* kind : {".0.attributes.pack", ".0.connections.pack"}) {
            ASSERT_TRUE(std::filesystem::remove(workFolder + "/data/" + className.get<std::string>() + kind));
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(workFolder + "/data")) {
        if (!entry.is_regular_file() || entry.path().extension() == ".pack_mesh") {
            continue;
        }
        std::string bytes = testsupport::readFile(entry.path().string());
        replaceStandIns(bytes);
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    start();
    ASSERT_TRUE(waitForLogLine(kOpened, false, std::chrono::seconds(30 * kSlowdown)));
    if (row.stopAfter != nullptr) {
        ASSERT_TRUE(waitForLogLine(row.stopAfter, true, std::chrono::seconds(30 * kSlowdown)));
        if (!kSanitized) {
            EXPECT_LT(peakMemory(), kMemoryLimit);
        }
        stopAndExpectExitWithinASecond(row.closesWindow ? waitForWindow("Hostile 3D") : 0);
        // The progress is saved at this end as at every other.
        const std::vector<std::string> lines = logLines();
        EXPECT_GE(find(lines, "[VxPSettingsController] - save", find(lines, row.stopAfter, 0, true)), 0) << logText();
        return;
    }
    // The waits are far beyond what the rows take (their frames may be long:
    // scripts filling the heap on every call take 45 s for the crate to fall
    // on an idle machine), so that a busy machine, which makes every frame
    // longer, does not fail them.
    ASSERT_TRUE(waitForLogLine(kCrateFell, false, std::chrono::seconds(300 * kSlowdown))) << logText().substr(0, 20000);
    const auto deadline = Clock::now() + std::chrono::seconds(60 * kSlowdown);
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

namespace {

// A scene of the arena and that many entities drawing a small cube that
// casts a shadow under the sun, whose script, from its ninety-first frame
// on, makes one entity a frame, 200 of them, each drawing the cube.
class VxRunTimeEntities : public playertest::VxPlayerProcess {
protected:
    static constexpr int kMade = 200;

    // The growth of the player's peak resident memory, in bytes, for each
    // entity the script makes. The peak, not the resident figure of the
    // moment: a frame of a large scene takes and frees megabytes at the top
    // of the heap (the software renderer's binned commands), which the
    // allocator gives back and takes again, so that two readings of the
    // resident figure differ by as much whenever they are taken.
    double growthPerEntity(int drawn)
    {
        json game = arena();
        drawnEntities(drawn, {{"Scale", {0.1, 0.1, 0.1}}})(game);
        addDrawnUnitActor(game, 120, "Token", 40);
        addScriptedAsset(game, "VxModelAsset", 130, "Maker",
                         "var frames = 0;\nvar made = 0;\n"
                         "function update(dt) {\n"
                         "    if (++frames === 60) { log('[hostile] making'); }\n"
                         "    if (frames > 90 && made < 200 && component.scene().create('Token') !== null) {\n"
                         "        if (++made === 200) { log('[hostile] made 200'); }\n"
                         "    }\n"
                         "}\n");
        addEntity(game, 132, "Maker", 130);
        writeFile("cube.pack_mesh", testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
        writeGame(game);
        // Mesa's software renderer draws in the player's own thread: with
        // drawing threads it bins the next frame while they draw the last
        // one, and the memory of that second frame (about 28 MB at 15,000
        // cubes) is first taken whenever a busy machine lets the player run
        // ahead, which may be inside the measured frames.
        environment = {{"LP_NUM_THREADS", "0"}};
        start();
        EXPECT_TRUE(waitForLogLine("JS Log: [hostile] making", true, std::chrono::seconds(60 * kSlowdown)));
        const std::uint64_t before = peakMemory();
        EXPECT_TRUE(waitForLogLine("JS Log: [hostile] made 200", true, std::chrono::seconds(120 * kSlowdown)));
        const std::uint64_t after = peakMemory();
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::seconds(5 * kSlowdown)), 0);
        return (static_cast<double>(after) - static_cast<double>(before)) / kMade;
    }
};

} // namespace

// What an entity made at run time costs does not grow with the entities the
// scene holds already: the storage a frame needs for what it draws (draw
// commands, shadow casters, instances) is kept from frame to frame, so the
// long-lived allocations of a new entity leave no holes that the next,
// larger frame cannot use.
TEST_F(VxRunTimeEntities, CostAsMuchInALargeSceneAsInASmallOne)
{
    if (kSanitized) {
        GTEST_SKIP() << "a sanitized player keeps freed memory in quarantine";
    }
    const double small = growthPerEntity(1000);
    const double large = growthPerEntity(15000);
    RecordProperty("kibibytes_per_entity_of_1000", static_cast<int>(small / 1024));
    RecordProperty("kibibytes_per_entity_of_15000", static_cast<int>(large / 1024));
    std::cout << "per entity: " << small / 1024 << " KiB in 1000, " << large / 1024 << " KiB in 15000\n";
    EXPECT_LE(large, 2 * std::max(small, 64.0 * 1024));
}

namespace {

// How a row ends the player.
enum class End { kClose, kSigterm, kExitAction };

// The arena with that many scripted entities, ended one way.
struct SceneEnd {
    const char* name;
    int entities;
    End end;
    // The first entity's "onRemove" never returns once it has said so.
    bool hangs = false;
    // "K2"'s "onRemove" moves "K3" under "K0", whose "onRemove" has run.
    bool moves = false;
};

void PrintTo(const SceneEnd& row, std::ostream* os)
{
    *os << row.name;
}

// Entities "K0", "K1", ... of the asset "Keeper", whose script names its
// entity by its place at its start and, at its "onRemove", says so and
// counts itself into the progress the scripts give at the end
// ("SettingsToJSON", which the scene's own script defines); "K1" holds a
// child entity of the same asset. The scene's script says "[end] scene
// removed" at its "onRemove" and "[end] ready" at its thirtieth frame,
// when, given `exits`, it also presses the exit button ("Quit") of the
// scene's "UI" screen. Given `hangs`, the first entity's "onRemove" never
// returns once it has said so; given `moves`, "K2"'s moves "K3" under "K0"
// (each entity keeps its twin in the global object at its start).
void addKeepers(json& game, int entities, bool exits, bool hangs, bool moves)
{
    std::string sceneScript = std::string("globalThis.hangs = ") + (hangs ? "true" : "false") + ";\n";
    sceneScript += std::string("globalThis.moves = ") + (moves ? "true" : "false") + ";\n";
    sceneScript += "globalThis.all = {};\n";
    sceneScript += "var frames = 0;\n"
                   "globalThis.removed = 0;\n"
                   "globalThis.SettingsToJSON = function () {\n"
                   "    return JSON.stringify({removed: globalThis.removed});\n"
                   "};\n"
                   "function update(dt) {\n"
                   "    if (++frames !== 30) { return; }\n"
                   "    log('[end] ready');\n";
    sceneScript += exits ? "    component.ui().find('Quit')[0].activate();\n" : "";
    sceneScript += "}\n"
                   "function onRemove() { log('[end] scene removed'); }\n";
    add(game, {{"class", "VxModelComponentScript"},
               {"id", 30},
               {"name", "Scene Keeper"},
               {"fields", {{"script", sceneScript}}}});
    model(game, 20)["children"].push_back(30);
    model(game, 20)["connections"]["UI"] = {{{"model", 60}, {"attribute", "Load"}}};
    add(game, {{"class", "VxModelScreen"},
               {"id", 60},
               {"name", "Pad"},
               {"attributes", {{"Key", "Pad"}}},
               {"children", {61}}});
    add(game, {{"class", "VxModelObjectButton"},
               {"id", 61},
               {"name", "Quit"},
               {"attributes", {{"Action", "kExitButton"}, {"Position", {100, 100}}}}});
    addScriptedAsset(
        game, "VxModelAsset", 50, "Keeper",
        "var me = '';\n"
        "function start() {\n"
        "    var p = component.entity().position();\n"
        "    me = p.y > 0.5 ? 'K1 Child' : 'K' + (Math.round((p.x + 5) / 0.2) + 50 * Math.round(-p.z / 0.2));\n"
        "    globalThis.all[me] = component.entity();\n"
        "}\n"
        "function onRemove() {\n"
        "    globalThis.removed += 1;\n"
        "    log('[end] removed ' + me);\n"
        "    while (globalThis.hangs) {}\n"
        "    if (globalThis.moves && me === 'K2') { globalThis.all.K0.addChild(globalThis.all.K3); }\n"
        "}\n");
    for (int i = 0; i < entities; ++i) {
        addEntity(game, 1000 + static_cast<std::uint32_t>(i), "Keeper", 50,
                  {{"Position", {(i % 50) * 0.2 - 5, 0, -(i / 50) * 0.2}}});
    }
    add(game, {{"class", "VxModelEntityAsset"},
               {"id", 999},
               {"name", "Keeper"},
               {"attributes", {{"Position", {0, 1, 0}}}},
               {"references", {{"Asset", 50}}}});
    model(game, 1001)["children"] = {999};
}

class VxSceneEnd : public playertest::VxPlayerProcess, public testing::WithParamInterface<SceneEnd> {};

const SceneEnd kEnds[] = {
    {"ClosedWithFifteenHundredEntities", 1500, End::kClose},
    {"StoppedWithFifteenHundredEntities", 1500, End::kSigterm},
    {"ExitedWithFifteenHundredEntities", 1500, End::kExitAction},
    {"ClosedWithFiveHundredEntities", 500, End::kClose},
    {"StoppedWithFiveHundredEntities", 500, End::kSigterm},
    {"ExitedWithFiveHundredEntities", 500, End::kExitAction},
    // A script whose "onRemove" never returns is stopped at the limit of
    // the calls at the end, and the end makes no further call.
    {"ClosedWhileAnOnRemoveNeverReturns", 1500, End::kClose, true},
    // An entity that an "onRemove" moves under one the walk has passed is
    // told after the others, at a stop as at a close (the scene left to
    // the process's end, and the smaller scene that its destructor ends).
    {"StoppedWhileAnOnRemoveMovesAnEntityBehindTheWalk", 500, End::kSigterm, false, true},
    {"ClosedWhileAnOnRemoveMovesAnEntityBehindTheWalk", 1500, End::kClose, false, true},
};

} // namespace

// Whatever ends the player (the window's close, SIGTERM, the game's exit
// action), each script says its "onRemove" once, in the order of the
// scene's teardown: the scene's own first, then its entities in order, a
// child right after its parent, and one that an "onRemove" moved where the
// order had passed after them; all before the progress is saved with what
// they kept there. A scene of more than a thousand entities, left to the
// process's end, ends as fast as before.
TEST_P(VxSceneEnd, CallsEveryScriptsOnRemoveInTheTeardownsOrderBeforeTheSave)
{
    const SceneEnd& row = GetParam();
    json game = arena();
    addKeepers(game, row.entities, row.end == End::kExitAction, row.hangs, row.moves);
    writeFile("cube.pack_mesh", testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    writeGame(game);
    start();
    ASSERT_TRUE(waitForLogLine("JS Log: [end] ready", true, std::chrono::seconds(60 * kSlowdown)));
    if (row.hangs) {
        const Window window = waitForWindow("Hostile 3D");
        const auto closed = Clock::now();
        closeWindow(window);
        EXPECT_EQ(waitForExit(std::chrono::seconds(10 * kSlowdown)), 0);
        // The limit of the calls at the end is 2 s.
        EXPECT_LT(Clock::now() - closed, std::chrono::seconds(3 * kSlowdown));
        EXPECT_EQ(countLines(logLines(), "E: script timed out after 2 s [asset: Keeper, component: Keeper Script, "
                                         "function: onRemove]"),
                  1)
            << logText().substr(0, 20000);
    } else if (row.end == End::kExitAction) {
        EXPECT_EQ(waitForExit(std::chrono::seconds(5 * kSlowdown)), 0);
    } else {
        stopAndExpectExitWithinASecond(row.end == End::kClose ? waitForWindow("Hostile 3D") : 0);
    }
    const std::vector<std::string> lines = logLines();
    std::vector<std::string> expected = {"JS Log: [end] scene removed"};
    for (int i = 0; i < (row.hangs ? 1 : row.entities); ++i) {
        if (!row.moves || i != 3) {
            expected.push_back("JS Log: [end] removed K" + std::to_string(i));
        }
        if (i == 1) {
            expected.push_back("JS Log: [end] removed K1 Child");
        }
    }
    if (row.moves) {
        expected.push_back("JS Log: [end] removed K3");
    }
    // A script's log line ends with a space.
    std::vector<std::string> told;
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].rfind("JS Log: [end] removed", 0) == 0 || lines[i].rfind("JS Log: [end] scene removed", 0) == 0) {
            told.push_back(lines[i].substr(0, lines[i].find_last_not_of(' ') + 1));
            last = i;
        }
    }
    EXPECT_EQ(told, expected) << logText().substr(0, 20000);
    const int saved = find(lines, "save: {\"removed\":" + std::to_string(expected.size() - 1) + "}");
    EXPECT_GE(saved, 0) << logText().substr(0, 20000);
    EXPECT_GT(saved, last);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxSceneEnd, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<SceneEnd>& info) { return info.param.name; });

namespace {

// What the onClick of a row's button does at every click, after it says so.
enum class OnClick { kLoops, kKeeps };

struct ButtonCallback {
    const char* name;
    OnClick onClick;
    // How the player is ended while the onClick loops; none: the row waits
    // for the time limit first.
    std::optional<End> end;
};

void PrintTo(const ButtonCallback& row, std::ostream* os)
{
    *os << row.name;
}

// The arena with a "Play" button at the middle of its "UI" screen, whose
// onClick the script of the entity "Clicker" sets at its second frame (then
// saying "[btn] ready" with the buttons it found): the onClick says "[btn]
// click N" and then loops for ever, or keeps sixty-four 1 MiB arrays more.
// Beside it the scripts "Bystander", which says "[bystander] frame N" every
// thirtieth frame, and "Probe", which keeps a little at every frame.
void addClicker(json& game, OnClick onClick)
{
    model(game, 20)["connections"]["UI"] = {{{"model", 60}, {"attribute", "Load"}}};
    add(game, {{"class", "VxModelScreen"},
               {"id", 60},
               {"name", "Pad"},
               {"attributes", {{"Key", "Pad"}}},
               {"children", {61}}});
    add(game,
        {{"class", "VxModelObjectButton"}, {"id", 61}, {"name", "Play"}, {"attributes", {{"Position", {568, 320}}}}});
    const std::string clicker =
        std::string("var frame = 0, held = [], clicks = 0;\n"
                    "function update(dt) {\n"
                    "    if (++frame !== 2) { return; }\n"
                    "    var found = component.ui().find('Play');\n"
                    "    found[0].onClick = function () {\n"
                    "        log('[btn] click ' + ++clicks);\n") +
        (onClick == OnClick::kLoops
             ? "        for (;;) {}\n"
             : "        for (var i = 0; i < 64; i++) { held.push(new Float64Array(131072)); }\n") +
        "    };\n"
        "    log('[btn] ready ' + found.length);\n"
        "}\n";
    addScriptedAsset(game, "VxModelAsset", 50, "Clicker", clicker.c_str());
    addEntity(game, 52, "Clicker", 50);
    addScriptedAsset(game, "VxModelAsset", 70, "Bystander",
                     "var frame = 0;\n"
                     "function update(dt) { if (++frame % 30 === 0) { log('[bystander] frame ' + frame); } }\n");
    addEntity(game, 72, "Bystander", 70);
    addScriptedAsset(game, "VxModelAsset", 80, "Probe", "var seen = [];\nfunction update(dt) { seen.push(dt); }\n");
    addEntity(game, 82, "Probe", 80);
}

class VxButtonCallback : public playertest::VxPlayerProcess, public testing::WithParamInterface<ButtonCallback> {};

const ButtonCallback kCallbacks[] = {
    {"EndlessOnClickCutAtTheTimeLimit", OnClick::kLoops, std::nullopt},
    {"EndlessOnClickClosed", OnClick::kLoops, End::kClose},
    {"EndlessOnClickStopped", OnClick::kLoops, End::kSigterm},
    {"OnClickThatKeepsMemory", OnClick::kKeeps, std::nullopt},
};

} // namespace

// A button's onClick runs as every call into the scripts runs: the time
// limit cuts it with the line that names its script and the frames go on; a
// close or SIGTERM while it runs ends the player within a second; the
// script whose onClick takes the scripts past their memory limit is the one
// named and stopped, and its onClick is not run again.
TEST_P(VxButtonCallback, RunsUnderTheScriptHostsLimits)
{
    const ButtonCallback& row = GetParam();
    json game = arena();
    addClicker(game, row.onClick);
    writeFile("cube.pack_mesh", testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    writeGame(game);
    start();
    ASSERT_TRUE(waitForLogLine("JS Log: [btn] ready 1", true, std::chrono::seconds(60 * kSlowdown)));
    const Window window = waitForWindow("Hostile 3D");
    if (row.onClick == OnClick::kKeeps) {
        // Four clicks take the scripts past their 256 MiB.
        for (int i = 0; i < 16; ++i) {
            click(window, 480, 270);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::vector<std::string> lines = logLines();
        const int stopped =
            find(lines, "JS Error [asset: Clicker, component: Clicker Script, line: 0] - out of memory");
        EXPECT_GE(stopped, 0) << logText().substr(0, 20000);
        EXPECT_EQ(countLines(lines, "out of memory"), 1) << logText().substr(0, 20000);
        EXPECT_LT(find(lines, "JS Log: [btn] click", stopped + 1, true), 0) << logText().substr(0, 20000);
        EXPECT_GE(find(lines, "JS Log: [btn] click 4", 0, true), 0) << logText().substr(0, 20000);
        if (!kSanitized) {
            EXPECT_LT(peakMemory(), kMemoryLimit);
        }
        stopAndExpectExitWithinASecond();
        return;
    }
    click(window, 480, 270);
    ASSERT_TRUE(waitForLogLine("JS Log: [btn] click 1", true, std::chrono::seconds(10 * kSlowdown)));
    if (row.end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stopAndExpectExitWithinASecond(*row.end == End::kClose ? window : 0);
        EXPECT_LT(find(logLines(), "E: script timed out", 0, true), 0) << logText().substr(0, 20000);
        return;
    }
    const std::string timedOut =
        "E: script timed out after 10 s [asset: Clicker, component: Clicker Script, function: onClick]";
    ASSERT_TRUE(waitForLogLine(timedOut, false, std::chrono::seconds(20 * kSlowdown)));
    // The frames go on, and the onClick is not run again.
    const auto deadline = Clock::now() + std::chrono::seconds(10 * kSlowdown);
    while (find(logLines(), "JS Log: [bystander] frame", find(logLines(), timedOut), true) < 0 &&
           Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(find(logLines(), "JS Log: [bystander] frame", find(logLines(), timedOut), true), 0)
        << logText().substr(0, 20000);
    click(window, 480, 270);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(find(logLines(), "JS Log: [btn] click 2", 0, true), 0) << logText().substr(0, 20000);
    stopAndExpectExitWithinASecond();
}

INSTANTIATE_TEST_SUITE_P(Rows, VxButtonCallback, testing::ValuesIn(kCallbacks),
                         [](const testing::TestParamInfo<ButtonCallback>& info) { return info.param.name; });
