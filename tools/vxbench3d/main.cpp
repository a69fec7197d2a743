// vxbench3d: measures how fast the player plays a 3D scene.
//
//   vxbench3d [--shadows on|off|both] [--scene anchor|grid] [--ground-body] [--plain] [--warmup S] [--seconds S]
//             [--seed X] [--shortcuts LIST] [--raw] [--scripts] [--shot FILE] N
//
// Builds, as models in memory, a 3D scene and plays it through the player's
// own code (the navigation controller opens it as a real VxScreenScene3D with
// its entities, Bullet world and render passes) in a 1136 x 640 window, as
// fast as the machine goes: no frame cap, one fixed physics step of 1/60 s per
// frame as always. The scene: a perspective camera over a 40 x 40 ground (the
// ground entity, or a static box asset while the entity table has no ground
// kind; with --ground-body always that box, whose static body is a physics
// component's and so hears every box resting on it), one sun (its shadows on
// or off) with an ambient light, and N dynamic
// boxes of side 1 in four lit colours, laid out in a grid. --scene anchor (the
// default) is the scene other engines are measured on: the camera at (0, 16,
// 28) looking at the ground's centre with a field of view of 70 degrees, the
// boxes dropped from 2 to 12 m at random orientations; --scene grid the
// earlier one: the camera at (0, 20, 36) looking down 30 degrees (field of
// view 60), the boxes upright, dropped from 3 to 20 m. --plain draws every
// frame without the render passes' shortcuts (VxRenderOptions::plain), the
// way to measure what they save; --shortcuts takes only those named (depth,
// receivers, culling, variants, order, lights, ground), to measure each one
// alone. The boxes' mesh is a mesh pack the tool writes into a temporary
// folder. --raw then draws the frame the player's first run ended with by a
// minimal OpenGL program of the tool's own (VxRawScene) and measures it the
// same way, run for run: the yardstick of what the renderer allows.
//
// After a warm-up of S seconds (default 2) it measures S seconds (default 10),
// both in the scene's own time: 60 frames a second, each one physics step,
// so every run plays and measures the same frames of the same pile whatever
// the machine's speed (the raw pass draws as many frames). It prints, per run: the frames and the mean frames per
// second, the mean, 95th and 99th percentile frame times, the processor time per frame of the whole process (the
// driver's rasterizer threads too) and of the main thread (steadier than the clock on a busy machine), the draw calls
// per frame, the share of the frame time spent in the Bullet step, in the rest of the scene's update (components,
// entities, contacts, shadow fit) and in drawing (queueing and executing the render passes, then presenting a frame:
// with the present shortcut the frame before, once this one's update has run), the Bullet step's own largest parts, and
// the load average of the machine before and after the run. --shadows both (the default) plays the scene twice, with
// the same boxes: shadows on, then off. --shot writes one more frame, drawn
// after the measurement of the run with shadows (of the run without when
// only that one plays), as a binary PPM picture.
//
// --scripts measures what the scripts cost instead: N entities without a
// look or a body, each with a script component and nothing else, played
// three times with the same entities: a script whose
// update reads its entity's position and adds it to a counter, a script
// with an empty update, and no script. Shadows are off unless --shadows
// says otherwise. After the runs it prints the scripts' main-thread cost per
// entity per frame ((scripted - unscripted main-thread ms per frame) / N)
// and checks that every script's update ran in every frame measured.
//
// Exit status: 0 when every run played, 1 when the window or the scene could
// not be made, the start-up scripts or shaders beside the program cannot be
// read (one line naming them, as the player's), a picture of --shot cannot
// be written ("vxbench3d: cannot write <file>: <reason>", told before the
// runs) or a script's update did not run in every frame measured, 2 for a
// usage error.

#include "VxRawScene.h"
#include "bindings/VxComponentScript.h"
#include "core/VxModel.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/components/VxModelComponentScript.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelMesh.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/entities/VxEntityGroundCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/rendering/VxMaterial.h"
#include "scene3d/rendering/VxRenderOptions.h"
#include "script/VxScriptController.h"

#include <GL/glew.h>
#include <LinearMath/btQuickprof.h>
#include <js/RootingAPI.h>
#include <js/Value.h>
#include <js/ValueArray.h>
#include <msgpack.hpp>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kWidth = 1136.0f;
constexpr float kHeight = 640.0f;
constexpr float kGroundSize = 40.0f;
constexpr std::uint32_t kMeshId = 1;
constexpr float kAmbient = 90.0f;
const engine::Color4F kBackground(120.0f, 170.0f, 230.0f, 255.0f);
const engine::Color4F kGroundColour(110.0f, 160.0f, 90.0f, 255.0f);
const engine::Color4F kBoxColours[4] = {
    {220.0f, 60.0f, 50.0f, 255.0f},
    {60.0f, 180.0f, 80.0f, 255.0f},
    {60.0f, 100.0f, 220.0f, 255.0f},
    {230.0f, 200.0f, 50.0f, 255.0f},
};

// A colour of 0..255 channels as 0..1.
engine::Vec4 rgba(const engine::Color4F& colour)
{
    return engine::Vec4(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

struct Options {
    int boxes = 0;
    bool shadowsOn = true;
    bool shadowsOff = true;
    double warmup = 2.0;
    double seconds = 10.0;
    unsigned seed = 1;
    std::string shot;
    bool anchorScene = true;
    // The ground a static box asset with a physics component, not the ground entity.
    bool groundBody = false;
    bool plain = false;
    bool raw = false;
    // The scripts' runs instead of the falling boxes.
    bool scripts = false;
    bool shadowsGiven = false;
    VxRenderOptions render;
    // The window's frame presented after the next frame's update (GLView::setPresentLater).
    bool presentLater = true;
};

// The render passes' shortcuts by name, with the letter a run's line shows for each; `present`
// (the letter p) is the window's, not the passes'.
struct Shortcut {
    const char* name;
    char letter;
    bool VxRenderOptions::*member;
};
const Shortcut kShortcuts[] = {
    {"depth", 'd', &VxRenderOptions::depthOnlyCasters},
    {"receivers", 'r', &VxRenderOptions::receiversOutOfShadowMap},
    {"culling", 'c', &VxRenderOptions::viewCulling},
    {"variants", 'v', &VxRenderOptions::litVariants},
    {"order", 'o', &VxRenderOptions::frontToBack},
    {"counts", 'n', &VxRenderOptions::lightCountVariants},
    {"ground", 'g', &VxRenderOptions::groundShadowsFollowScene},
    {"state", 's', &VxRenderOptions::stateCache},
    {"instancing", 'i', &VxRenderOptions::instancing},
    {"lights", 'l', &VxRenderOptions::lightsOnce},
};
const char kPresentShortcut[] = "present";

// Whether no shortcut is on.
bool noShortcut(const VxRenderOptions& options, bool presentLater)
{
    return !presentLater && std::none_of(std::begin(kShortcuts), std::end(kShortcuts),
                                         [&options](const Shortcut& each) { return options.*each.member; });
}

// The letters of the shortcuts that are on.
std::string shortcutLetters(const VxRenderOptions& options, bool presentLater)
{
    std::string letters;
    for (const Shortcut& each : kShortcuts) {
        if (options.*each.member) {
            letters += each.letter;
        }
    }
    return presentLater ? letters + "p" : letters;
}

// The shortcuts of the list ("all", "none", or names joined by commas) on, the others off.
bool parseShortcuts(const std::string& list, VxRenderOptions& options, bool& presentLater)
{
    options = VxRenderOptions::plain();
    presentLater = false;
    if (list == "all") {
        options = VxRenderOptions();
        presentLater = true;
        return true;
    }
    if (list == "none") {
        return true;
    }
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        const auto found = std::find_if(std::begin(kShortcuts), std::end(kShortcuts),
                                        [&name](const Shortcut& each) { return name == each.name; });
        if (found != std::end(kShortcuts)) {
            options.*found->member = true;
        } else if (name == kPresentShortcut) {
            presentLater = true;
        } else {
            return false;
        }
        start = end + 1;
    }
    return true;
}

const char kUsage[] = "usage: vxbench3d [--shadows on|off|both] [--scene anchor|grid] [--ground-body] [--plain] "
                      "[--shortcuts LIST] [--raw] [--scripts] [--warmup S] [--seconds S] [--seed X] [--shot FILE] "
                      "N\n";
const char kHelp[] = "Plays a 3D scene of N falling boxes of side 1 on a 40 x 40 ground in a 1136 x 640 window,\n"
                     "without a frame cap, and prints how fast it runs and where the frame time goes.\n"
                     "  --shadows on|off|both  the sun's shadows (default both: a run with, then one without)\n"
                     "  --scene anchor|grid    anchor (default): camera at (0, 16, 28), field of view 70, boxes\n"
                     "                         dropped from 2 to 12 m at random orientations; grid: camera at\n"
                     "                         (0, 20, 36) looking down 30 degrees, upright boxes from 3 to 20 m\n"
                     "  --ground-body          the ground a static box with a physics component (every box on\n"
                     "                         it a contact it hears) instead of the ground entity\n"
                     "  --plain                draws without the render passes' shortcuts (to measure them)\n"
                     "  --shortcuts LIST       only these shortcuts: all (default), none, or names joined by\n"
                     "                         commas: depth (depth-only casters in the shadow map), receivers\n"
                     "                         (the ground out of the map), culling (view volumes), variants\n"
                     "                         (lit programs compiled for what a draw uses), order (opaque\n"
                     "                         meshes nearest first), counts (lit programs compiled for the\n"
                     "                         number of lights too, with variants), ground (the ground does\n"
                     "                         not read the shadow map while shadows are off), state (OpenGL\n"
                     "                         state sent only where it differs from the draw before),\n"
                     "                         instancing (opaque meshes differing only in transform and\n"
                     "                         colour in one instanced draw), lights (the scene's lights\n"
                     "                         listed and picked once per pass), present (a frame presented\n"
                     "                         after the next one's update, drawn while the update runs)\n"
                     "  --raw                  then draws the frames the player ended with by a minimal OpenGL\n"
                     "                         program of the tool's own (the same boxes, ground, sun, 2048 x 2048\n"
                     "                         depth map, 3 x 3 taps; one lit program, a draw per box) and\n"
                     "                         measures it the same way: what the renderer allows\n"
                     "  --scripts              plays N entities (no look, no body) with a script component each,\n"
                     "                         three times: an update that reads its entity's position and adds\n"
                     "                         to a counter, an empty update, no script (shadows off unless\n"
                     "                         --shadows says so); then prints the scripts' main-thread cost per\n"
                     "                         entity per frame\n"
                     "  --warmup S             seconds played before measuring (default 2)\n"
                     "  --seconds S            seconds measured (default 10); both in the scene's own\n"
                     "                         time, 60 frames a second\n"
                     "  --seed X               the boxes' heights and turns (default 1)\n"
                     "  --shot FILE            writes a frame drawn after the run with shadows (else the run\n"
                     "                         without) as a PPM picture, with --raw the raw pass's as\n"
                     "                         FILE.raw.ppm\n"
                     "  --help                 this text\n"
                     "Exit status: 0 when every run played, 1 when the scene could not be played, 2 for a usage "
                     "error.\n";

bool parseSeconds(const char* text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(seconds) && seconds >= 0.0 && seconds <= 3600.0;
}

// Frames of the scene's own time: one fixed physics step of 1/60 s a frame.
int framesOf(double seconds)
{
    return static_cast<int>(std::lround(seconds * 60.0));
}

// What was wrong with the arguments, empty when nothing was.
std::string parseOptions(int argc, char** argv, Options& options)
{
    bool haveCount = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--shadows" || argument == "--scene" || argument == "--shortcuts" ||
                                argument == "--warmup" || argument == "--seconds" || argument == "--seed" ||
                                argument == "--shot";
        if (takesValue && i + 1 >= argc) {
            return argument + " needs a value";
        }
        const std::string value = takesValue ? argv[++i] : std::string();
        const std::string wrongValue = argument + " takes ";
        if (argument == "--shadows") {
            if (value != "on" && value != "off" && value != "both") {
                return wrongValue + "on, off or both, not \"" + value + "\"";
            }
            options.shadowsOn = value != "off";
            options.shadowsOff = value != "on";
            options.shadowsGiven = true;
        } else if (argument == "--scene") {
            if (value != "anchor" && value != "grid") {
                return wrongValue + "anchor or grid, not \"" + value + "\"";
            }
            options.anchorScene = value == "anchor";
        } else if (argument == "--raw") {
            options.raw = true;
        } else if (argument == "--scripts") {
            options.scripts = true;
        } else if (argument == "--ground-body") {
            options.groundBody = true;
        } else if (argument == "--plain") {
            options.plain = true;
            options.render = VxRenderOptions::plain();
            options.presentLater = false;
        } else if (argument == "--shortcuts") {
            if (!parseShortcuts(value.c_str(), options.render, options.presentLater)) {
                std::string names;
                for (const Shortcut& each : kShortcuts) {
                    names += std::string(each.name) + ", ";
                }
                return wrongValue + "all, none or names from " + names + "and " + kPresentShortcut +
                       " joined by commas, not \"" + value + "\"";
            }
            options.plain = noShortcut(options.render, options.presentLater);
        } else if (argument == "--warmup") {
            if (!parseSeconds(value.c_str(), options.warmup)) {
                return wrongValue + "seconds from 0 to 3600, not \"" + value + "\"";
            }
        } else if (argument == "--seconds") {
            if (!parseSeconds(value.c_str(), options.seconds) || options.seconds <= 0.0) {
                return wrongValue + "seconds above 0, at most 3600, not \"" + value + "\"";
            }
        } else if (argument == "--seed") {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || value[0] == '-' || *end != '\0' || seed > UINT_MAX) {
                return wrongValue + "a whole number from 0 to " + std::to_string(UINT_MAX) + ", not \"" + value + "\"";
            }
            options.seed = static_cast<unsigned>(seed);
        } else if (argument == "--shot") {
            options.shot = value;
        } else if (!argument.empty() && argument[0] == '-') {
            return "no option " + argument;
        } else if (haveCount) {
            return "one N only, not also " + argument;
        } else {
            char* end = nullptr;
            const long count = std::strtol(argument.c_str(), &end, 10);
            if (end == argument.c_str() || *end != '\0' || count < 1 || count > 20000) {
                return "N is a whole number of boxes from 1 to 20000, not \"" + argument + "\"";
            }
            options.boxes = static_cast<int>(count);
            haveCount = true;
        }
    }
    if (options.scripts && options.raw) {
        return "--raw draws the boxes' scene, not the scripts' (--scripts)";
    }
    if (options.scripts && !options.shadowsGiven) {
        options.shadowsOn = false;
        options.shadowsOff = true;
    }
    return haveCount ? std::string() : "N, the number of boxes, is needed";
}

// ---------------------------------------------------------------------------
// The box mesh

void appendFloat(std::string& bytes, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((bits >> shift) & 0xffu));
    }
}

// A cube of side 1 centred on the origin as a mesh pack (the raw pass's cube).
std::string cubeMeshPack()
{
    std::vector<float> cubeVertices;
    std::vector<std::uint16_t> cubeIndices;
    VxRawScene::cube(cubeVertices, cubeIndices);
    std::string vertices;
    std::string indices;
    for (float value : cubeVertices) {
        appendFloat(vertices, value);
    }
    for (std::uint16_t index : cubeIndices) {
        indices.push_back(static_cast<char>(index & 0xff));
        indices.push_back(static_cast<char>(index >> 8));
    }

    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_map(2);
    packer.pack(std::string("buffers"));
    packer.pack_array(2);
    for (const std::string* bytes : {&vertices, &indices}) {
        packer.pack_map(1);
        packer.pack(std::string("data"));
        packer.pack_bin(static_cast<std::uint32_t>(bytes->size()));
        packer.pack_bin_body(bytes->data(), static_cast<std::uint32_t>(bytes->size()));
    }
    packer.pack(std::string("attributes"));
    packer.pack_array(4);
    const std::pair<const char*, int> attributes[] = {
        {"vertexPosition", 3}, {"vertexNormal", 3}, {"vertexTexCoord", 2}};
    for (const auto& [name, size] : attributes) {
        packer.pack_map(4);
        packer.pack(std::string("type"));
        packer.pack(0);
        packer.pack(std::string("buffer"));
        packer.pack(0);
        packer.pack(std::string("name"));
        packer.pack(std::string(name));
        packer.pack(std::string("vertexSize"));
        packer.pack(size);
    }
    packer.pack_map(2);
    packer.pack(std::string("type"));
    packer.pack(1);
    packer.pack(std::string("buffer"));
    packer.pack(1);
    return std::string(buffer.data(), buffer.size());
}

// ---------------------------------------------------------------------------
// The scene

template <typename T>
std::shared_ptr<T> make(const std::string& name)
{
    return std::static_pointer_cast<T>(adoptModel(new T(name)));
}

template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    auto* attribute = dynamic_cast<A*>(model->attribute(name));
    if (attribute == nullptr) {
        std::fprintf(stderr, "vxbench3d: the model %s has no attribute \"%s\" of the expected kind\n",
                     model->name().c_str(), name);
        std::exit(1);
    }
    return attribute;
}

void setText(const std::shared_ptr<VxModel>& model, const char* name, const std::string& value)
{
    attributeOf<VxAttributeString>(model, name)->setValue(value, true);
}

void setVector(const std::shared_ptr<VxModel>& model, const char* name, const engine::Vec3& value)
{
    attributeOf<VxAttributeVector3D>(model, name)->setValue(value, true);
}

void setFlag(const std::shared_ptr<VxModel>& model, const char* name, bool value)
{
    attributeOf<VxAttributeBool>(model, name)->setValue(value, true);
}

void setColour(const std::shared_ptr<VxModel>& model, const char* name, const engine::Color4F& value)
{
    attributeOf<VxAttributeColor>(model, name)->value() = value;
}

// An asset of one lit 3D model of the mesh at the scale and a Bullet body of
// the type shaped as a box of the half size (model units).
std::shared_ptr<VxModelAsset> boxAsset(const std::string& name, const std::shared_ptr<VxModelMesh>& mesh,
                                       const engine::Color4F& colour, const engine::Vec3& size,
                                       const std::string& bodyType, bool castShadow)
{
    auto look = make<VxModelComponentAnimation3D>(name + " model");
    setText(look, "Material", "kDefault");
    attributeOf<VxAttributeMesh>(look, "Mesh")->setValue(mesh, true);
    setVector(look, "Scale", size);
    setColour(look, "Color", colour);
    setFlag(look, "Enabled", true);
    setFlag(look, "Cast Shadow", castShadow);
    auto body = make<VxModelComponentPhysics3D>(name + " body");
    setText(body, "Collision Shape", "kCubeShape");
    setVector(body, "Scale", size * 0.5f);
    setText(body, "Object Type", bodyType);
    setText(body, "Affected Asset", "kAll");
    auto asset = make<VxModelAsset>(name);
    asset->addChild(look, true);
    asset->addChild(body, true);
    return asset;
}

void placeEntity(const std::shared_ptr<VxModel>& scene, const std::string& name,
                 const std::shared_ptr<VxModelAsset>& asset, const engine::Vec3& position,
                 const engine::Vec3& rotation = engine::Vec3())
{
    auto entity = make<VxModelEntityAsset>(name);
    entity->setAsset(asset);
    entity->setPosition(position);
    entity->setRotation(rotation);
    scene->addChild(entity, true);
}

// What the entities of a run of --scripts carry.
enum class ScriptKind { kReading, kEmpty, kNone };

const char* scriptKindName(ScriptKind kind)
{
    switch (kind) {
    case ScriptKind::kReading:
        return "scripts reading positions";
    case ScriptKind::kEmpty:
        return "empty updates";
    case ScriptKind::kNone:
        break;
    }
    return "no scripts";
}

// The script of the kind: the working one reads its entity's position and
// adds it to a total, counting its calls (read back by "calls").
std::string scriptText(ScriptKind kind)
{
    if (kind == ScriptKind::kEmpty) {
        return "function update(dt) {\n}\n";
    }
    return "var entity = null;\n"
           "var total = 0;\n"
           "var calls = 0;\n"
           "function start() {\n"
           "    entity = component.entity();\n"
           "}\n"
           "function update(dt) {\n"
           "    var position = entity.position();\n"
           "    total += position.x + position.y + position.z;\n"
           "    calls++;\n"
           "}\n"
           "component.calls = function () { return calls; };\n";
}

// The entities of --scripts: entities of one asset, in a square grid a
// metre above the ground, whose asset holds a script component of the kind
// and nothing else (nothing at all for kNone): what they cost is the
// entity's and its script's, not the drawing's.
void placeScriptedEntities(const std::shared_ptr<VxModelScene>& scene, const Options& options, ScriptKind kind)
{
    auto asset = make<VxModelAsset>("Scripted");
    if (kind != ScriptKind::kNone) {
        auto script = make<VxModelComponentScript>("Script");
        // Compiled once per id.
        script->setId(static_cast<std::uint32_t>(100 + static_cast<int>(kind)));
        script->setScript(scriptText(kind));
        asset->addChild(script, true);
    }
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(options.boxes))));
    const float spacing = std::min(2.0f, (kGroundSize - 4.0f) / static_cast<float>(columns));
    const float first = -0.5f * spacing * static_cast<float>(columns - 1);
    for (int index = 0; index < options.boxes; ++index) {
        const float x = first + spacing * static_cast<float>(index % columns);
        const float z = first + spacing * static_cast<float>(index / columns);
        placeEntity(scene, "Entity " + std::to_string(index), asset, engine::Vec3(x, 1.0f, z));
    }
}

// The scene of the benchmark; the same boxes for the same seed.
std::shared_ptr<VxModelScene> buildScene(const Options& options, const std::shared_ptr<VxModelMesh>& mesh,
                                         ScriptKind kind)
{
    const int boxes = options.boxes;
    auto scene = make<VxModelScene>("Bench");
    setColour(scene, "Background Color", kBackground);

    auto camera = make<VxModelCamera>("Camera");
    setText(camera, "Projection", "kPerspective");
    if (options.anchorScene) {
        // At (0, 16, 28), looking at the ground's centre.
        camera->setPosition(engine::Vec3(0.0f, 16.0f, 28.0f));
        const float pitch = std::atan2(16.0f, 28.0f) * 180.0f / static_cast<float>(M_PI);
        camera->setRotation(engine::Vec3(-pitch, 0.0f, 0.0f));
        attributeOf<VxAttributeFloat>(camera, "Field Of View")->setValue(70.0f, true);
    } else {
        camera->setPosition(engine::Vec3(0.0f, 20.0f, 36.0f));
        camera->setRotation(engine::Vec3(-30.0f, 0.0f, 0.0f));
    }
    scene->addChild(camera, true);

    auto sun = make<VxModelLightSun>("Sun");
    sun->setRotation(engine::Vec3(-60.0f, 30.0f, 0.0f));
    setColour(sun, "Ambient Color", engine::Color4F(kAmbient, kAmbient, kAmbient, 255.0f));
    scene->addChild(sun, true);

    // The ground: the player's ground entity, untextured, when the entity
    // table has that kind and no ground body is asked for; else a static box
    // asset with a physics component whose top is the plane y = 0.
    const engine::Color4F& groundColour = kGroundColour;
    if (!options.groundBody && entityCreator(VxModelEntityGround::staticTypeHash()) != nullptr) {
        auto ground = make<VxModelEntityGround>("Ground");
        setText(ground, "Ground Type", "kNoTexture");
        setColour(ground, "Color", groundColour);
        attributeOf<VxAttributeFloat>(ground, "Width")->setValue(0.5f * kGroundSize, true);
        attributeOf<VxAttributeFloat>(ground, "Length")->setValue(0.5f * kGroundSize, true);
        scene->addChild(ground, true);
    } else {
        placeEntity(
            scene, "Ground",
            boxAsset("Ground", mesh, groundColour, engine::Vec3(kGroundSize, 1.0f, kGroundSize), "kStatic", false),
            engine::Vec3(0.0f, -0.5f, 0.0f));
    }

    if (options.scripts) {
        placeScriptedEntities(scene, options, kind);
        return scene;
    }
    std::vector<std::shared_ptr<VxModelAsset>> assets;
    for (int index = 0; index < 4; ++index) {
        assets.push_back(boxAsset("Box " + std::to_string(index), mesh, kBoxColours[index],
                                  engine::Vec3(1.0f, 1.0f, 1.0f), "kDynamic", true));
    }
    // A square grid over the ground's middle, at most 2 units apart.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    const float spacing = std::min(2.0f, (kGroundSize - 4.0f) / static_cast<float>(columns));
    const float first = -0.5f * spacing * static_cast<float>(columns - 1);
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<float> height(options.anchorScene ? 2.0f : 3.0f,
                                                 options.anchorScene ? 12.0f : 20.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    for (int index = 0; index < boxes; ++index) {
        const float x = first + spacing * static_cast<float>(index % columns);
        const float z = first + spacing * static_cast<float>(index / columns);
        const engine::Vec3 position(x, height(random), z);
        engine::Vec3 rotation;
        if (options.anchorScene) {
            rotation.x = angle(random);
            rotation.y = angle(random);
            rotation.z = angle(random);
        }
        placeEntity(scene, "Box " + std::to_string(index), assets[index % 4], position, rotation);
    }
    return scene;
}

// ---------------------------------------------------------------------------
// Measuring

// The Bullet step's time, from the library's own profile zones: the
// outermost zone (the world's step) in all, and every nested zone by name.
struct PhysicsClock {
    int depth = 0;
    std::vector<std::pair<const char*, Clock::time_point>> open;
    double stepSeconds = 0.0;
    std::map<std::string, double> zones;
};

PhysicsClock& physicsClock()
{
    static PhysicsClock clock;
    return clock;
}

void enterZone(const char* name)
{
    physicsClock().open.emplace_back(name, Clock::now());
}

void leaveZone()
{
    PhysicsClock& clock = physicsClock();
    if (clock.open.empty()) {
        return;
    }
    const auto [name, start] = clock.open.back();
    clock.open.pop_back();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (clock.open.empty()) {
        clock.stepSeconds += seconds;
    } else {
        clock.zones[name] += seconds;
    }
}

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The processor time used so far by the whole process (the driver's
// rasterizer threads too) and by the calling thread, in seconds.
struct ProcessorTime {
    double process = 0.0;
    double thread = 0.0;
};

ProcessorTime processorTime()
{
    ProcessorTime used;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        used.process = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    }
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
        used.thread = static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }
    return used;
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    file >> one >> five;
    return one.empty() ? std::string("?") : one + " " + five;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

// Why a picture cannot be written at the path: "cannot write <path>: <the
// system's reason>", empty when it can. Looked at before the runs, so that a
// wrong path is told at once; a file there is left as it was.
std::string whyShotUnwritable(const std::string& path)
{
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(path, error));
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return engine::FileUtils::cannotWrite(path, errno);
    }
    std::fclose(file);
    if (!existed) {
        fs::remove(path, error);
    }
    return std::string();
}

// Set when a picture could not be written after all: the exit status is 1.
bool s_shotUnwritten = false;

// The frame read back and written at the path as a binary PPM picture; on
// failure one line names the path and the system's reason.
void writeShot(const std::string& path)
{
    const int width = static_cast<int>(kWidth);
    const int height = static_cast<int>(kHeight);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int row = height - 1; row >= 0; --row) {
        out.write(reinterpret_cast<const char*>(pixels.data()) + static_cast<std::size_t>(row * width * 3), width * 3);
    }
    if (!out.flush()) {
        std::fprintf(stderr, "vxbench3d: %s\n", engine::FileUtils::cannotWrite(path, errno).c_str());
        s_shotUnwritten = true;
    }
}

struct Frame {
    double total = 0.0;
    double update = 0.0;
    double physics = 0.0;
    double draw = 0.0;
    double present = 0.0;
    unsigned drawCalls = 0;
};

// The marks the scheduler calls first and last in each frame's update.
Clock::time_point s_updateBegan;
Clock::time_point s_updateEnded;
int s_firstMark = 0;
int s_lastMark = 0;

// The frame the player's scene shows now, for the raw pass: the boxes'
// poses and colours (by their number, as the scene gave them), the camera
// and the sun's shadow camera.
VxRawScene::Setup rawSetup(VxScreenScene3D* scene)
{
    VxRawScene::Setup setup;
    setup.width = static_cast<int>(kWidth);
    setup.height = static_cast<int>(kHeight);
    setup.groundHalfSize = 0.5f * kGroundSize;
    if (scene->ground() != nullptr) {
        setup.groundTransform = scene->ground()->getNodeToWorldTransform();
    } else {
        setup.groundTransform.scale(VxEntityCc::kNodeUnitsPerModelUnit);
    }
    setup.groundColour = rgba(kGroundColour);
    setup.background = rgba(kBackground);
    setup.sunColour = engine::Vec3(1.0f, 1.0f, 1.0f);
    setup.ambient = engine::Vec3(kAmbient / 255.0f, kAmbient / 255.0f, kAmbient / 255.0f);
    setup.viewProjection = scene->mainCamera()->getViewProjectionMatrix();
    setup.eye = scene->eyePosition();
    if (scene->sun() != nullptr && scene->sun()->shadowCamera() != nullptr) {
        setup.lightViewProjection = scene->sun()->shadowCamera()->getViewProjectionMatrix();
    }
    if (scene->sun() != nullptr && scene->sun()->light() != nullptr) {
        setup.lightDirection = scene->sun()->light()->worldDirection();
    }
    for (VxEntityCc* entity : scene->entities()) {
        const std::string name = entity->model() ? entity->model()->name() : std::string();
        if (name.rfind("Box ", 0) != 0) {
            continue;
        }
        const int number = std::atoi(name.c_str() + 4);
        std::vector<engine::Node*> nodes{entity};
        while (!nodes.empty()) {
            engine::Node* node = nodes.back();
            nodes.pop_back();
            if (dynamic_cast<engine::Sprite3D*>(node) != nullptr) {
                setup.boxes.push_back({node->getNodeToWorldTransform(), rgba(kBoxColours[number % 4])});
                break;
            }
            nodes.insert(nodes.end(), node->getChildren().begin(), node->getChildren().end());
        }
    }
    return setup;
}

struct RunTimes {
    std::vector<double> frames; // seconds
    double measured = 0.0;
    ProcessorTime before;
    ProcessorTime after;
};

// The frame rate, the frame times and the processor time per frame.
void printTimes(const RunTimes& run)
{
    double total = 0.0;
    std::vector<double> times;
    for (double frame : run.frames) {
        total += frame;
        times.push_back(frame * 1000.0);
    }
    const double count = std::max<double>(1.0, static_cast<double>(run.frames.size()));
    std::printf(": %zu frames in %.1f s, %.1f fps\n", run.frames.size(), run.measured,
                static_cast<double>(run.frames.size()) / run.measured);
    std::printf("  frame time: mean %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms\n",
                1000.0 * total / count, percentile(times, 0.95), percentile(times, 0.99));
    std::printf("  processor time per frame: %.2f ms in all threads, %.2f ms in the main thread\n",
                1000.0 * (run.after.process - run.before.process) / count,
                1000.0 * (run.after.thread - run.before.thread) / count);
}

// Draws the frame of the setup with the raw pass for the warm-up and the
// measured time, presenting each; false when the pass cannot be made.
bool playRawRun(const Options& options, VxRawScene& raw, bool shadows)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const std::string loadBefore = loadAverage();
    RunTimes run;
    const int warmupFrames = framesOf(options.warmup);
    const int measuredFrames = std::max(framesOf(options.seconds), 1);
    Clock::time_point measureStart = Clock::now();
    run.before = processorTime();
    for (int frameIndex = 0; frameIndex < warmupFrames + measuredFrames; ++frameIndex) {
        const Clock::time_point began = Clock::now();
        const bool measuring = frameIndex >= warmupFrames;
        if (frameIndex == warmupFrames) {
            measureStart = began;
            run.before = processorTime();
        }
        view->pollEvents();
        // Drawn into the window outside the director: the frame before first.
        view->presentPending();
        raw.draw(shadows);
        view->swapBuffers();
        if (measuring) {
            run.frames.push_back(secondsBetween(began, Clock::now()));
        }
    }
    run.measured = secondsBetween(measureStart, Clock::now());
    run.after = processorTime();
    if (!options.shot.empty() && shadows == options.shadowsOn) {
        view->presentPending();
        raw.draw(shadows);
        glFinish();
        writeShot(options.shot + ".raw.ppm");
        view->swapBuffers();
    }
    std::printf("raw pass, boxes %d, shadows %s", options.boxes, shadows ? "on" : "off");
    printTimes(run);
    std::printf("  draw calls per frame: %u\n", raw.drawCalls());
    std::printf("  load average (1 and 5 min): before %s, after %s\n", loadBefore.c_str(), loadAverage().c_str());
    std::fflush(stdout);
    return true;
}

// How many of the scene's script components have a "calls" function that
// counted fewer than `frames` calls of their update.
int scriptsBehind(VxScreenScene3D* scene, int frames)
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    int behind = 0;
    for (VxEntityCc* entity : scene->entities()) {
        auto* owner = dynamic_cast<VxEntityAssetCc*>(entity);
        if (owner == nullptr) {
            continue;
        }
        for (VxComponent* component : owner->components()) {
            auto* script = dynamic_cast<VxComponentScript*>(component);
            if (script == nullptr || script->jsObject() == nullptr) {
                continue;
            }
            JS::RootedObject twin(cx, script->jsObject());
            JS::RootedValue calls(cx);
            if (!host->callFunctionWithResult(twin, "calls", JS::HandleValueArray::empty(), &calls, true) ||
                !calls.isNumber() || calls.toNumber() < frames) {
                ++behind;
            }
        }
    }
    return behind;
}

// Plays the scene for the warm-up and the measured time; false when the
// scene could not be opened (or, for scripts reading positions, when one
// missed a frame). The main thread's processor ms per frame go to `mainMs`.
// With `capture`, the frame the scene ended with is kept there for the raw pass.
bool playRun(const Options& options, const std::shared_ptr<VxModelMesh>& mesh, bool shadows, ScriptKind kind,
             VxRawScene::Setup* capture, double* mainMs)
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    VxNavigationController::getInstance()->openScene3D(buildScene(options, mesh, kind));
    VxScreenScene3D* scene = VxNavigationController::getInstance()->scene3D();
    if (scene == nullptr || scene->mainCamera() == nullptr) {
        std::fprintf(stderr, "vxbench3d: the scene could not be opened\n");
        return false;
    }
    scene->setShadowsEnabled(shadows);
    engine::Scheduler* scheduler = director->getScheduler();
    scheduler->schedulePerFrame([](float) { s_updateBegan = Clock::now(); }, &s_firstMark,
                                engine::Scheduler::PRIORITY_NON_SYSTEM_MIN, false);
    scheduler->schedulePerFrame([](float) { s_updateEnded = Clock::now(); }, &s_lastMark, INT_MAX, false);

    const std::string loadBefore = loadAverage();
    std::vector<Frame> frames;
    const int warmupFrames = framesOf(options.warmup);
    const int measuredFrames = std::max(framesOf(options.seconds), 1);
    Clock::time_point measureStart = Clock::now();
    ProcessorTime usedBefore = processorTime();
    for (int frameIndex = 0; frameIndex < warmupFrames + measuredFrames; ++frameIndex) {
        const Clock::time_point began = Clock::now();
        const bool measuring = frameIndex >= warmupFrames;
        if (frameIndex == warmupFrames) {
            measureStart = began;
            usedBefore = processorTime();
        }
        physicsClock().stepSeconds = 0.0;
        s_updateBegan = s_updateEnded = began;
        view->takePresentSeconds();
        view->pollEvents();
        director->drawScene();
        const Clock::time_point drawn = Clock::now();
        // The frame before, when it was left to be presented once this one's update had run.
        const double presentedInDraw = view->takePresentSeconds();
        const unsigned drawCalls = director->getRenderer()->getDrawnBatches();
        view->swapBuffers();
        engine::AutoreleasePool::getCurrent()->clear();
        const Clock::time_point ended = Clock::now();
        if (measuring) {
            Frame frame;
            frame.total = secondsBetween(began, ended);
            frame.update = secondsBetween(s_updateBegan, s_updateEnded);
            frame.physics = physicsClock().stepSeconds;
            frame.draw = secondsBetween(began, drawn) - frame.update - presentedInDraw;
            frame.present = secondsBetween(drawn, ended) + presentedInDraw;
            frame.drawCalls = drawCalls;
            frames.push_back(frame);
        } else {
            physicsClock().zones.clear();
        }
    }
    const double measured = secondsBetween(measureStart, Clock::now());
    const ProcessorTime usedAfter = processorTime();
    const int behind = options.scripts && kind == ScriptKind::kReading ? scriptsBehind(scene, measuredFrames) : 0;
    // The picture shows the run with shadows when there is one (of the
    // scripts', the first).
    if (!options.shot.empty() && shadows == options.shadowsOn && (!options.scripts || kind == ScriptKind::kReading)) {
        // One more frame, not measured, read back before it is presented.
        director->drawScene();
        glFinish();
        writeShot(options.shot);
        view->swapBuffers();
        engine::AutoreleasePool::getCurrent()->clear();
    }
    scheduler->unscheduleUpdate(&s_firstMark);
    scheduler->unscheduleUpdate(&s_lastMark);
    if (capture != nullptr) {
        *capture = rawSetup(scene);
    }

    Frame sum;
    RunTimes run;
    run.measured = measured;
    run.before = usedBefore;
    run.after = usedAfter;
    for (const Frame& frame : frames) {
        sum.total += frame.total;
        sum.update += frame.update;
        sum.physics += frame.physics;
        sum.draw += frame.draw;
        sum.present += frame.present;
        sum.drawCalls += frame.drawCalls;
        run.frames.push_back(frame.total);
    }
    const double count = std::max<double>(1.0, static_cast<double>(frames.size()));
    const double total = std::max(sum.total, 1e-9);
    int awake = 0;
    if (VxDiscreteDynamicsWorld* world = scene->physicsWorld()) {
        for (int index = 0; index < world->getNumCollisionObjects(); ++index) {
            awake += world->getCollisionObjectArray()[index]->isActive() ? 1 : 0;
        }
    }
    if (options.scripts) {
        std::printf("entities %d, %s", options.boxes, scriptKindName(kind));
    } else {
        std::printf("boxes %d", options.boxes);
    }
    std::printf(", shadows %s, ground %s, scene %s, shortcuts %s", shadows ? "on" : "off",
                scene->ground() != nullptr ? "entity" : "box", options.anchorScene ? "anchor" : "grid",
                options.plain ? "none" : shortcutLetters(VxRenderOptions::current(), view->presentsLater()).c_str());
    printTimes(run);
    *mainMs = 1000.0 * (run.after.thread - run.before.thread) / count;
    std::printf("  draw calls per frame: %.0f; bodies awake at the end: %d\n",
                static_cast<double>(sum.drawCalls) / count, awake);
    std::printf("  share of the frame time: physics (Bullet step) %.1f %%, other scene update %.1f %%, "
                "drawing %.1f %% (queue and render %.1f %%, present %.1f %%)\n",
                100.0 * sum.physics / total, 100.0 * (sum.update - sum.physics) / total,
                100.0 * (sum.draw + sum.present) / total, 100.0 * sum.draw / total, 100.0 * sum.present / total);
    std::vector<std::pair<double, std::string>> zones;
    for (const auto& [name, seconds] : physicsClock().zones) {
        zones.emplace_back(seconds, name);
    }
    std::sort(zones.rbegin(), zones.rend());
    std::printf("  largest parts of the Bullet step (%% of the step):");
    for (std::size_t index = 0; index < std::min<std::size_t>(4, zones.size()); ++index) {
        std::printf("%s %s %.0f", index == 0 ? "" : ",", zones[index].second.c_str(),
                    100.0 * zones[index].first / std::max(sum.physics, 1e-9));
    }
    std::printf("\n  load average (1 and 5 min): before %s, after %s\n", loadBefore.c_str(), loadAverage().c_str());
    std::fflush(stdout);
    physicsClock().zones.clear();
    if (behind != 0) {
        std::fprintf(stderr, "vxbench3d: %d of the scripts did not update in every frame measured\n", behind);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    Options options;
    const std::string error = parseOptions(argc, argv, options);
    if (!error.empty()) {
        // The error line naming what was wrong, then the usage line.
        std::fprintf(stderr, "vxbench3d: %s\n", error.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    // As the player: without its start-up scripts or its shaders the scene
    // would play with errors and draw nothing worth measuring.
    for (const std::string& missing : {VxScriptController::missingStartupScripts(), missingShaders()}) {
        if (!missing.empty()) {
            std::fprintf(stderr, "vxbench3d: %s\n", missing.c_str());
            return 1;
        }
    }
    if (!options.shot.empty()) {
        for (const std::string& path : {options.shot, options.raw ? options.shot + ".raw.ppm" : std::string()}) {
            const std::string unwritable = path.empty() ? std::string() : whyShotUnwritable(path);
            if (!unwritable.empty()) {
                std::fprintf(stderr, "vxbench3d: %s\n", unwritable.c_str());
                return 1;
            }
        }
    }

    char folderTemplate[] = "/tmp/vxbench3d-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        std::fprintf(stderr, "vxbench3d: %s\n", engine::FileUtils::cannotWrite(folderTemplate, errno).c_str());
        return 1;
    }
    const std::string folder = std::string(folderTemplate) + "/";
    auto mesh = make<VxModelMesh>("Box mesh");
    mesh->setId(kMeshId);
    setText(mesh, "Extension", "pack_mesh");
    int status = 0;
    {
        std::error_code error;
        fs::create_directories(folder + "data/meshes", error);
        std::ofstream out(folder + mesh->filePath(), std::ios::binary);
        out << cubeMeshPack();
        if (error || !out.flush()) {
            std::fprintf(
                stderr, "vxbench3d: %s\n",
                engine::FileUtils::cannotWrite(folder + mesh->filePath(), error ? error.value() : errno).c_str());
            status = 1;
        }
    }
    engine::FileUtils::getInstance()->setSearchPaths({folder});
    VxRenderOptions::current() = options.render;

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view =
        status == 0
            ? engine::GLView::createWithRect("vxbench3d", engine::Rect(0.0f, 0.0f, kWidth, kHeight), 1.0f, false)
            : nullptr;
    if (status == 0 && view == nullptr) {
        std::fprintf(stderr, "vxbench3d: no OpenGL 3.3 window could be opened\n");
        status = 1;
    }
    if (view != nullptr) {
        director->setOpenGLView(view);
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::EXACT_FIT);
        view->setPresentLater(options.presentLater);
        std::printf("renderer: %s (%s); %ld processors\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), sysconf(_SC_NPROCESSORS_ONLN));
        btSetCustomEnterProfileZoneFunc(enterZone);
        btSetCustomLeaveProfileZoneFunc(leaveZone);
        std::vector<bool> runs;
        if (options.shadowsOn) {
            runs.push_back(true);
        }
        if (options.shadowsOff) {
            runs.push_back(false);
        }
        VxRawScene::Setup setup;
        const std::vector<ScriptKind> kinds =
            options.scripts ? std::vector<ScriptKind>{ScriptKind::kReading, ScriptKind::kEmpty, ScriptKind::kNone}
                            : std::vector<ScriptKind>{ScriptKind::kNone};
        for (std::size_t index = 0; index < runs.size() && status == 0; ++index) {
            std::vector<double> mainMs;
            for (ScriptKind kind : kinds) {
                double ms = 0.0;
                if (status == 0 &&
                    !playRun(options, mesh, runs[index], kind, options.raw && index == 0 ? &setup : nullptr, &ms)) {
                    status = 1;
                }
                mainMs.push_back(ms);
            }
            if (options.scripts && status == 0) {
                // Against the same entities without scripts, in this run.
                const double perEntity = 1000.0 / static_cast<double>(options.boxes);
                std::printf("scripts' cost per entity per frame (main thread, shadows %s): %s %.2f µs, %s %.2f µs\n",
                            runs[index] ? "on" : "off", scriptKindName(ScriptKind::kReading),
                            (mainMs[0] - mainMs[2]) * perEntity, scriptKindName(ScriptKind::kEmpty),
                            (mainMs[1] - mainMs[2]) * perEntity);
                std::fflush(stdout);
            }
        }
        if (options.raw && status == 0) {
            VxRawScene raw;
            if (!raw.init(setup)) {
                std::fprintf(stderr, "vxbench3d: %s\n", raw.error().c_str());
                status = 1;
            }
            for (std::size_t index = 0; index < runs.size() && status == 0; ++index) {
                playRawRun(options, raw, runs[index]);
            }
        }
        VxNavigationController::installInstance(nullptr);
        director->end();
        director->mainLoop();
    }
    std::error_code ignored;
    fs::remove_all(folderTemplate, ignored);
    return s_shotUnwritten ? 1 : status;
}
