/*
 * Turns a material kind into an OpenGL program and a state filled with starting uniform values.
 * Shader text is read under the shader root, has its include lines expanded and is compiled on
 * first request; failures are remembered, so a broken shader is not compiled for every draw.
 * createMaterial hands out states on the general programs, and surfaceVariant and
 * instancedSurfaceProgram later read such a state's values to pick a program compiled for them.
 * Programs, failures and settings are shared by the whole process, and building needs a current
 * OpenGL context.
 */
#include "scene3d/rendering/VxMaterial.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "engine/base/Color4F.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "models/entities/VxModelLightSun.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/rendering/VxRenderOptions.h"
#include "scene3d/rendering/VxRenderTextureDepth.h"
#include "scene3d/rendering/VxShadowmapPass.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using engine::GLProgram;
using engine::GLProgramState;

namespace {

const std::string kIncludeDirective = "#pragma include ";
const std::string kShaderFolder = "shaders/";
constexpr std::size_t kMaxIncludeDepth = 16;
constexpr std::size_t kMaxShaderText = 1 << 20;
constexpr int kShadowMapUnit = 4;
const char* const kInstancedDefine = "#define VX_INSTANCED\n";

std::string& rootFolderSetting()
{
    static std::string folder;
    return folder;
}

// The file under the shader root, or "" when it cannot be read.
std::string readShaderFile(const std::string& relative)
{
    // A file that cannot be opened gives a stream with nothing to read, so it looks the same as an
    // empty file to the callers.
    std::ifstream in(shaderRootFolder() + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces include lines by the text of the files they name, depth first. One expander serves one
// top-level file: m_open catches cycles and m_files saves reading a file twice.
class IncludeExpander {
public:
    // Works on its own copy of the text and calls itself for each included file. A directive that
    // is refused stays in the text, and the search goes on behind it.
    std::string expand(std::string text)
    {
        std::size_t p = text.find(kIncludeDirective);
        while (p != std::string::npos) {
            // A directive counts only at the very start of a line, so one behind a comment sign or
            // an indent is left alone.
            if (p != 0 && text[p - 1] != '\n') {
                p = text.find(kIncludeDirective, p + 1);
                continue;
            }
            std::size_t e = text.find('\n', p);
            if (e == std::string::npos) {
                e = text.size();
            } else if (text[e - 1] == '\r') {
                // The carriage return stays out of the name, which would otherwise not match a
                // file, and stays in the text after the replaced part.
                --e;
            }
            const std::size_t nameStart = p + kIncludeDirective.size();
            const std::string name = text.substr(nameStart, e - nameStart);
            const char* refusal = nullptr;
            if (!engine::FileUtils::isPlainRelativePath(name)) {
                refusal = "not a plain relative path";
            } else if (std::find(m_open.begin(), m_open.end(), name) != m_open.end()) {
                // m_open already holds the top-level file, so a chain may go 16 includes below it
                // before the next one is refused.
                refusal = "already being included";
            } else if (m_open.size() > kMaxIncludeDepth) {
                refusal = "nested too deep";
            }
            if (refusal == nullptr) {
                // A copy, so that the cache keeps the unexpanded text: what may be included
                // depends on the files open at that moment. A file included twice side by side is
                // inserted twice.
                std::string included = file(name);
                if (included.empty()) {
                    p = text.find(kIncludeDirective, p + 1);
                    continue;
                }
                m_open.push_back(name);
                included = expand(std::move(included));
                m_open.pop_back();
                // The size is worked out before the replacement. A text of 1000 bytes with a 30
                // byte directive and a 500 byte file would become 1470 bytes.
                if (text.size() - (e - p) + included.size() <= kMaxShaderText) {
                    text.replace(p, e - p, included);
                    // The search resumes behind the inserted text, which is already expanded.
                    // Looking into it again would retry the directives that were refused there,
                    // now with their own file no longer open.
                    p = text.find(kIncludeDirective, p + included.size());
                    continue;
                }
                refusal = "the text grows past 1 MiB";
            }
            log("[VxMaterial] shader include left in place: %s: %s", name.c_str(), refusal);
            p = text.find(kIncludeDirective, p + 1);
        }
        return text;
    }

    // The file being expanded first.
    void open(const std::string& name) { m_open.push_back(name); }

private:
    // Unreadable files are kept as empty texts too, so they are not looked for again. The
    // reference stays valid while more files are added, as a map does not move its entries.
    const std::string& file(const std::string& name)
    {
        auto found = m_files.find(name);
        if (found == m_files.end()) {
            found = m_files.emplace(name, readShaderFile(kShaderFolder + name)).first;
        }
        return found->second;
    }

    // The chain of files being expanded, outermost first, by their names relative to the shader
    // folder.
    std::vector<std::string> m_open;
    std::map<std::string, std::string> m_files;
};

std::string lowerCase(std::string text)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Programs whose sources did not build, by material name.
std::set<std::string>& failedPrograms()
{
    static std::set<std::string> failed;
    return failed;
}

// The one state of the shadow map material, shared by its users and holding a reference of its
// own; null until createMaterial makes it.
GLProgramState*& shadowmapProgramState()
{
    static GLProgramState* state = nullptr;
    return state;
}

// Set when the shadow map program did not build and not cleared again, so later requests return
// null without compiling.
bool& shadowmapFailed()
{
    static bool failed = false;
    return failed;
}

// Compiles without looking at the cache or the failed names; the callers do that. The defines
// reach both shaders as one header text, so the vertex and fragment sides agree on them.
GLProgram* buildProgram(const char* vertexPath, const char* fragmentPath, const std::string& defines = "")
{
    const std::string header = (usePcfShadows() ? "#define VX_PCF_SHADOWS\n" : "") + defines;
    const std::string vertex = loadShaderSource(vertexPath);
    const std::string fragment = loadShaderSource(fragmentPath);
    return GLProgram::createWithByteArrays(vertex.c_str(), fragment.c_str(), header, "");
}

// The name is the key in the program cache. The pointers are not copied, so they must point to
// text that lasts, such as literals.
struct MaterialSources {
    const char* name;
    const char* logName;
    const char* vertex;
    const char* fragment;
};

// The cached program of that name built from the sources with the defines, built on its first
// request (logged when `logName` is given); null when it does not build.
GLProgram* cachedProgram(const std::string& name, const MaterialSources& sources, const std::string& defines,
                         const char* logName = nullptr)
{
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    // The cache is asked before the failed names, so a program that was built costs one lookup.
    // The name alone decides, which means different defines need different names.
    if (GLProgram* program = cache->getGLProgram(name)) {
        return program;
    }
    if (failedPrograms().count(name) != 0) {
        return nullptr;
    }
    if (logName != nullptr) {
        log("Compiling Shader for: %s", logName);
    }
    GLProgram* program = buildProgram(sources.vertex, sources.fragment, defines);
    if (program == nullptr) {
        failedPrograms().insert(name);
        return nullptr;
    }
    cache->addGLProgram(program, name);
    return program;
}

// The cached program of the material, built on its first request; null when it does not build.
GLProgram* materialProgram(const MaterialSources& sources)
{
    return cachedProgram(sources.name, sources, "", sources.logName);
}

// The order matters: surfaceProgram takes the vertex path of the first row as the mark of an
// unskinned surface and the fragment path of the second as the mark of an unlit one. The names
// must equal those in createMaterial, as the programs are found in the cache by them.
const MaterialSources kSurfaceSources[] = {
    {"MaterialDefault", "MaterialDefault", "shaders/VxGenericPos.vsh", "shaders/VxTextureShadow.fsh"},
    {"MaterialUnlit", "MaterialUnlit", "shaders/VxGenericPos.vsh", "shaders/VxTextureUnlitShadow.fsh"},
    {"MaterialDefaultSkin", "MaterialDefaultSkin", "shaders/VxGenericPosSkin.vsh", "shaders/VxTextureShadow.fsh"},
    {"MaterialUnlitSkin", "MaterialUnlitSkin", "shaders/VxGenericPosSkin.vsh", "shaders/VxTextureUnlitShadow.fsh"},
    {"MaterialGround", "Ground", "shaders/VxTextureGround.vsh", "shaders/VxTextureGround.fsh"},
};

// The number a state holds for a uniform (ints as numbers); false when it holds none.
bool heldNumber(const GLProgramState::Value& value, float& number)
{
    // Only the first component is read. For an empty value, a texture or a callback the number is
    // left untouched, so callers must look at the result before using it.
    if (value.kind == GLProgramState::Value::Kind::INTS && !value.ints.empty()) {
        number = static_cast<float>(value.ints.front());
        return true;
    }
    if (value.kind == GLProgramState::Value::Kind::FLOATS && !value.floats.empty()) {
        number = value.floats.front();
        return true;
    }
    return false;
}

// The model of the scene's sun entity (wherever it sits in the scene's
// tree), or null for a scene without a sun.
std::shared_ptr<VxModelLightSun> sunOf(const VxScreenScene3D& scene)
{
    const VxEntityLightSunCc* sun = scene.sun();
    return sun != nullptr ? modelCast<VxModelLightSun>(sun->model()) : nullptr;
}

// Fills in what depends on the scene: ambient light, fog and shadows. Plain values are read once,
// here, so a later change of the model does not reach this state by itself; the callbacks ask the
// scene when they are called.
void setLitUniforms(GLProgramState* state, int kind, VxScreenScene3D* scene)
{
    const std::shared_ptr<VxModelScene>& model = scene->model();
    const std::shared_ptr<VxModelLightSun> sun = sunOf(*scene);
    // Without a sun, the values a new sun model has.
    const std::shared_ptr<VxModelLightSun> light = sun ? sun : modelCast<VxModelLightSun>(createVxModelLightSun());
    const engine::Color4F ambient = light->ambientColor();
    // The sun's components are on a 0 to 255 scale and the shader gets fractions: 51 becomes 0.2.
    state->setUniformVec3("lightAmbientColor", engine::Vec3(ambient.r / 255, ambient.g / 255, ambient.b / 255));
    state->setUniformInt("fogEnabled", model && model->fog() ? 1 : 0);
    if (kind != kMaterialUnlit) {
        state->setUniformFloat("fogStartDistance", scene->fogStartDistance());
        state->setUniformFloat("fogEndDistance", scene->fogEndDistance());
    }
    state->setUniformFloat("shadowFarPlane", VxEntityLightSunCc::shadowDistanceOf(*light));
    state->setUniformFloat("shadowIntensity", VxEntityLightSunCc::shadowIntensityOf(*light));
    // The scene's nodes alone draw with this state: it goes before the scene. Each callback only calls on
    // the object it is given with, so the states of a scene may share them.
    state->setUniformCallback(
        "fogColor",
        [scene](GLProgram* program, const GLProgram::Uniform* uniform) { scene->applyFogColor(program, uniform); },
        scene);
    state->setUniformCallback(
        "worldToLightViewportTexCoord",
        [scene](GLProgram* program, const GLProgram::Uniform* uniform) { scene->applyShadowMatrix(program, uniform); },
        scene);
    state->setUniformCallback(
        "eyePosition",
        [scene](GLProgram* program, const GLProgram::Uniform* uniform) { scene->applyEyePosition(program, uniform); },
        scene);
    const VxShadowmapPass* pass = scene->shadowPass();
    const VxRenderTextureDepth* target = pass != nullptr ? pass->depthTarget() : nullptr;
    // The callback keeps the bare target pointer, so the target must stay alive as long as this
    // state can draw.
    if (target != nullptr) {
        state->setUniformCallback(
            "shadowMapTexture",
            [target](GLProgram* program, const GLProgram::Uniform* uniform) {
                target->bindShadowMapUniform(program, uniform);
            },
            target);
        state->setUniformInt("hasShadowmapTexture", 1);
    } else {
        // No shadow pass: the sampler keeps its own unit, empty.
        state->setUniformTexture("shadowMapTexture", 0, kShadowMapUnit);
        state->setUniformInt("hasShadowmapTexture", 0);
    }
}

// Every state of a surface holds its own material values from the start: uniforms a state does
// not hold keep whatever another state of the same program sent last.
void setSurfaceDefaults(GLProgramState* state)
{
    state->setUniformInt("hasTexture", 0);
    state->setUniformVec2("textureScale", engine::Vec2(1, 1));
    state->setUniformVec2("textureOffset", engine::Vec2(0, 0));
    state->setUniformVec4("diffuseColor", engine::Vec4(1, 1, 1, 255));
    // A negative threshold means no alpha test, both for surfaceProgram and for writesDepthOnly.
    // The latter accepts only a float value, so this must not become an int.
    state->setUniformFloat("alphaTestThreshold", -1);
    state->setUniformInt("opacityState", 0);
    state->setUniformInt("multiplyAlpha", 0);
    state->setUniformInt("receiveShadows", 0);
    state->setUniformInt("is2dMode", 0);
    state->setUniformFloat("incandescence", 0);
    state->setUniformFloat("specularIntensity", 0);
    state->setUniformFloat("specularHardness", 0);
    state->setUniformInt("lightCount", 0);
}

// The counterpart of setLitUniforms for materials without a scene: no fog distances, no callbacks
// and no shadow map.
void setPlainUniforms(GLProgramState* state, int kind)
{
    if (kind != kMaterialUnlit) {
        state->setUniformInt("fogEnabled", 0);
    }
    state->setUniformVec3("eyePosition", engine::Vec3(0, 0, 0));
    // The shadow sampler always names its own unit: left on unit 0 beside CC_Texture0, a
    // sampler2DShadow would make OpenGL refuse the draw.
    state->setUniformTexture("shadowMapTexture", 0, kShadowMapUnit);
    state->setUniformInt("hasShadowmapTexture", 0);
}

// The surface's program compiled for what a draw with the state's values uses, or only for
// instanced draws; see `surfaceVariant` and `instancedSurfaceProgram`.
GLProgram* surfaceProgram(const GLProgramState* state, bool nearLights, bool specialised, bool instanced)
{
    if (state == nullptr) {
        return nullptr;
    }
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    const MaterialSources* sources = nullptr;
    for (const MaterialSources& candidate : kSurfaceSources) {
        // Compares program pointers, so only a state on one of the general programs is recognised.
        // One that was given a variant, or a post effect's, ends with null below.
        if (state->getGLProgram() == cache->getGLProgram(candidate.name)) {
            sources = &candidate;
            break;
        }
    }
    // Instanced draws take their transform per instance: not a skinned surface's.
    if (sources == nullptr || (instanced && std::string(sources->vertex) != kSurfaceSources[0].vertex)) {
        return nullptr;
    }
    // What the general program's conditions find in the state's values.
    enum Use { kTexture, kAlphaTest, kSpecular, kFog, kShadowMap, kReceives, kIn2D, kUseCount };
    // In the order of the Use enum, which indexes this table, the numbers and the held flags
    // alike.
    static const char* const kNames[kUseCount] = {"hasTexture", "alphaTestThreshold",  "specularIntensity",
                                                  "fogEnabled", "hasShadowmapTexture", "receiveShadows",
                                                  "is2dMode"};
    float numbers[kUseCount];
    bool held[kUseCount] = {};
    float lightCount = 0;
    bool heldLightCount = false;
    for (const GLProgramState::Value& value : state->getValues()) {
        if (!heldLightCount && value.name == "lightCount") {
            heldLightCount = heldNumber(value, lightCount);
        }
        for (int use = 0; use < kUseCount; ++use) {
            // The first usable value of a name wins. An entry of a kind that gives no number
            // leaves the flag unset, so a later one of the same name can still fill it.
            if (!held[use] && value.name == kNames[use]) {
                held[use] = heldNumber(value, numbers[use]);
            }
        }
    }
    // The lit surfaces hold specular values, the unlit ones not (nor use them).
    const bool lit = std::string(sources->fragment) != kSurfaceSources[1].fragment;
    if (!lit) {
        // Counted as held with the value 0, or the check below would turn down every unlit state
        // for a uniform it does not use.
        held[kSpecular] = true;
        numbers[kSpecular] = 0;
    }
    // A uniform the state does not hold keeps what another state sent last, so its value is
    // unknown here and no constant can stand for it. The caller gets null.
    for (bool each : held) {
        if (!each) {
            return nullptr;
        }
    }
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    const bool texture = numbers[kTexture] != 0;
    const bool alphaTest = numbers[kAlphaTest] >= 0;
    const bool specular = numbers[kSpecular] > 0;
    const bool fog = numbers[kFog] != 0;
    // Shadow code is compiled in only when there is a map, the surface receives shadows and it is
    // not drawn in 2D mode; any one of them missing switches it off.
    const bool shadow = numbers[kShadowMap] != 0 && numbers[kReceives] != 0 && numbers[kIn2D] == 0;
    const std::string instancedSuffix = instanced ? "I" : "";
    // Without specialising, the conditions stay in the shader and only the instancing define is
    // added, under a name such as "MaterialDefault/I".
    if (!specialised) {
        return cachedProgram(std::string(sources->name) + "/" + instancedSuffix, *sources,
                             instanced ? kInstancedDefine : "");
    }
    // The lit surfaces' light loop runs as many times as the draw has lights.
    const bool countedLights = lit && heldLightCount && VxRenderOptions::current().lightCountVariants;
    // Held to 0..7, so a count of 9 compiles the loop for 7 lights and a negative one for none.
    const int lights = std::min(7, std::max(0, static_cast<int>(lightCount)));
    // Spells out each choice the defines below make, because the cache tells programs apart by
    // name only. An instanced draw with texture, fog, near lights and 3 lights gives
    // "MaterialDefault/T--F-N3I". A new define needs its own mark here, or two variants would
    // share one program.
    const std::string name = std::string(sources->name) + "/" + (texture ? "T" : "-") + (alphaTest ? "A" : "-") +
                             (specular ? "S" : "-") + (fog ? "F" : "-") + (shadow ? "H" : "-") +
                             (nearLights ? "N" : "-") + (countedLights ? std::to_string(lights) : "") + instancedSuffix;
    const std::string defines = std::string("#define VX_SPECIALISED\n") + "#define VX_TEXTURE " + flag(texture) +
                                "\n#define VX_ALPHA_TEST " + flag(alphaTest) + "\n#define VX_SPECULAR " +
                                flag(specular) + "\n#define VX_FOG " + flag(fog) + "\n#define VX_SHADOW " +
                                flag(shadow) + "\n#define VX_NEAR_LIGHTS " + flag(nearLights) + "\n" +
                                (countedLights ? "#define VX_LIGHT_COUNT " + std::to_string(lights) + "\n" : "") +
                                (instanced ? kInstancedDefine : "");
    return cachedProgram(name, *sources, defines);
}

} // namespace

// Counts for files read from now on; programs already in the cache are not built again. An empty
// folder brings back the default, the executable's folder.
void setShaderRootFolder(const std::string& folder)
{
    rootFolderSetting() = folder;
}

std::string shaderRootFolder()
{
    return rootFolderSetting().empty() ? engine::FileUtils::executableFolder() : rootFolderSetting();
}

// Returns an empty string when all is there, otherwise a message about the first problem found.
// The path is made absolute, so the message does not depend on the reader knowing the working
// directory.
std::string missingShaders()
{
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(shaderRootFolder()) / "shaders").lexically_normal();
    const std::string start = "no shaders in " + folder.string() + ": ";
    // With an error code the directory calls report failure in their result instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return start + "the folder is missing";
    }
    // A folder that cannot be opened also gives the end iterator, so it is reported as empty too.
    if (std::filesystem::directory_iterator(folder, error) == std::filesystem::directory_iterator()) {
        return start + "the folder is empty";
    }
    // Every file the materials' programs read, the included ones too: without
    // one, a program does not compile.
    static const char* const kShaderFiles[] = {
        "VxGenericPos.vsh",
        "VxGenericPosSkin.vsh",
        "VxTextureShadow.fsh",
        "VxTextureUnlitShadow.fsh",
        "VxTextureGround.vsh",
        "VxTextureGround.fsh",
        "VxShadowmap.vsh",
        "VxShadowmap.fsh",
        "VxTextureOverlay.vsh",
        "VxTextureSimpleEffects.fsh",
        "VxTextureGaussianBlur.fsh",
        "VxVertexOutputs.inc",
        "VxSurface.inc",
        "VxLights.inc",
        "VxShadow.inc",
        "VxFog.inc",
    };
    for (const char* file : kShaderFiles) {
        const std::string noFile = engine::FileUtils::whyNoFileIn(folder.string(), file);
        if (!noFile.empty()) {
            return start + noFile;
        }
    }
    return std::string();
}

// The path includes the "shaders/" prefix, unlike the names in include lines. An unreadable file
// gives an empty text.
std::string loadShaderSource(const std::string& path)
{
    IncludeExpander expander;
    // The prefix is cut off so that the top-level file is listed in the form include lines use:
    // "shaders/VxFog.inc" becomes "VxFog.inc". Otherwise a file including itself would not be
    // noticed at the first level.
    expander.open(path.compare(0, kShaderFolder.size(), kShaderFolder) == 0 ? path.substr(kShaderFolder.size()) : path);
    return expander.expand(readShaderFile(path));
}

bool pcfShadowsFor(const std::string& vendor, const std::string& renderer)
{
    return lowerCase(vendor).find("intel") == std::string::npos ||
           lowerCase(renderer).find("nvs 3100m") == std::string::npos;
}

// Asks the driver once and remembers the answer for the process, so the first call has to come
// with the OpenGL context current.
bool usePcfShadows()
{
    static int state = 0; // 0 not yet asked, 1 on, -1 off
    if (state == 0) {
        const auto text = [](GLenum name) {
            const GLubyte* value = glGetString(name);
            // A null answer becomes an empty string, for which pcfShadowsFor says yes.
            return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        state = pcfShadowsFor(text(GL_VENDOR), text(GL_RENDERER)) ? 1 : -1;
    }
    return state == 1;
}

// Tells whether a draw with this state writes depth for every fragment, so that the shader's
// discard plays no part. In doubt the answer is false.
bool writesDepthOnly(const GLProgramState* state)
{
    if (state == nullptr) {
        return false;
    }
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    const GLProgram* program = state->getGLProgram();
    // Only the two unskinned general programs qualify; skinned surfaces, the ground and
    // specialised variants get false.
    if (program != cache->getGLProgram("MaterialDefault") && program != cache->getGLProgram("MaterialUnlit")) {
        return false;
    }
    // The surface shaders discard only below an alpha test threshold of 0 or more.
    for (const GLProgramState::Value& value : state->getValues()) {
        if (value.name == "alphaTestThreshold") {
            // The first entry of that name decides. A threshold of 0 already turns the test on, so
            // only values below 0 pass.
            return value.kind == GLProgramState::Value::Kind::FLOATS && !value.floats.empty() && value.floats[0] < 0;
        }
    }
    return false;
}

// Null when the state is not on a general surface program, lacks a value the choice needs, or the
// variant does not build; the caller must be ready for each of these.
GLProgram* surfaceVariant(const GLProgramState* state, bool nearLights)
{
    return surfaceProgram(state, nearLights, true, false);
}

GLProgram* instancedSurfaceProgram(const GLProgramState* state, bool nearLights, bool specialised)
{
    return surfaceProgram(state, nearLights, specialised, true);
}

// Kept in the program cache under its own name, apart from the plain shadow map program, which
// createMaterial holds through its state.
GLProgram* instancedDepthOnlyProgram()
{
    static const MaterialSources kSources = {"Shadowmap/I", "Shadowmap/I", "shaders/VxShadowmap.vsh",
                                             "shaders/VxShadowmap.fsh"};
    return cachedProgram(kSources.name, kSources, kInstancedDefine);
}

// Gives equal numbers to value lists that are equal byte for byte, leaving out the two colours.
// The order of the values counts, so the same values in another order get another key.
std::uintptr_t instancingKey(const GLProgramState::Values& values)
{
    std::string canonical;
    const auto append = [&canonical](const void* data, std::size_t bytes) {
        canonical.append(static_cast<const char*>(data), bytes);
    };
    for (const GLProgramState::Value& value : values) {
        // Draws that differ only in these colours share a key, so whoever groups by it must supply
        // the colours per instance.
        if (value.name == "u_color" || value.name == "diffuseColor") {
            continue;
        }
        canonical += value.name;
        // The zero byte ends the name, so that a name and the bytes behind it cannot be read as a
        // longer name.
        canonical += '\0';
        canonical += static_cast<char>(value.kind);
        switch (value.kind) {
        case GLProgramState::Value::Kind::INTS:
            append(value.ints.data(), value.ints.size() * sizeof(int));
            break;
        case GLProgramState::Value::Kind::FLOATS:
            append(value.floats.data(), value.floats.size() * sizeof(float));
            break;
        case GLProgramState::Value::Kind::TEXTURE:
            append(&value.texture, sizeof(value.texture));
            append(&value.textureName, sizeof(value.textureName));
            append(&value.unit, sizeof(value.unit));
            break;
        // Only the name and kind of a callback count, not its target. This rests on the callbacks
        // of a scene's states being interchangeable.
        case GLProgramState::Value::Kind::CALLBACK:
            break;
        }
        canonical += '\n';
    }
    // Numbers are never given twice, not even once the table starts again.
    static std::unordered_map<std::string, std::uintptr_t> keys;
    static std::uintptr_t lastKey = 0;
    constexpr std::size_t kMostKeys = 4096;
    // Bounds the table's memory. After 4096 different lists the next call empties it and gives out
    // 4097, even for a list seen before, so a key from before the clearing may miss a match but
    // does not make a false one.
    if (keys.size() >= kMostKeys) {
        keys.clear();
    }
    // The new number is used up only when the list was really added. The first key is 1, which
    // leaves 0 free.
    const auto [entry, added] = keys.emplace(std::move(canonical), lastKey + 1);
    if (added) {
        ++lastKey;
    }
    return entry->second;
}

// Makes a state for the kind, or returns null for an unknown kind or a program that does not
// build. The shadow map kind is the exception: its callers share one state, so a value set on it
// is seen by them all.
GLProgramState* createMaterial(int kind, bool lit, bool skinned)
{
    static const MaterialSources kSources[] = {
        {"MaterialDefault", "MaterialDefault", "shaders/VxGenericPos.vsh", "shaders/VxTextureShadow.fsh"},
        {"MaterialUnlit", "MaterialUnlit", "shaders/VxGenericPos.vsh", "shaders/VxTextureUnlitShadow.fsh"},
        {"MaterialDefaultSkin", "MaterialDefaultSkin", "shaders/VxGenericPosSkin.vsh", "shaders/VxTextureShadow.fsh"},
        {"MaterialUnlitSkin", "MaterialUnlitSkin", "shaders/VxGenericPosSkin.vsh", "shaders/VxTextureUnlitShadow.fsh"},
        {"SimplePostEffect", "SimplePostEffect", "shaders/VxTextureOverlay.vsh", "shaders/VxTextureSimpleEffects.fsh"},
        {"GaussianBlurPostEffect", "GaussianBlurPostEffect", "shaders/VxTextureOverlay.vsh",
         "shaders/VxTextureGaussianBlur.fsh"},
        {"MaterialGround", "Ground", "shaders/VxTextureGround.vsh", "shaders/VxTextureGround.fsh"},
    };
    const MaterialSources* sources = nullptr;
    switch (kind) {
    case kMaterialDefault:
    case kMaterialUnlit:
        // Relies on the default and unlit kinds being 0 and 1, with the skinned rows two further
        // on: unlit and skinned gives 1 + 2 = 3, "MaterialUnlitSkin". The skinned flag has no
        // effect on the other kinds.
        sources = &kSources[kind + (skinned ? 2 : 0)];
        break;
    case kMaterialSimplePostEffect:
        sources = &kSources[4];
        break;
    case kMaterialGaussianBlurPostEffect:
        sources = &kSources[5];
        break;
    case kMaterialGround:
        sources = &kSources[6];
        break;
    case kMaterialShadowmap:
        // Made again for a new OpenGL context.
        if (shadowmapProgramState() != nullptr && !shadowmapProgramState()->getGLProgram()->isInCurrentContext()) {
            // Gives back the reference taken by the retain below before the pointer is dropped.
            shadowmapProgramState()->release();
            shadowmapProgramState() = nullptr;
        }
        if (shadowmapProgramState() == nullptr && !shadowmapFailed()) {
            GLProgram* program = buildProgram("shaders/VxShadowmap.vsh", "shaders/VxShadowmap.fsh");
            GLProgramState* state = GLProgramState::getOrCreateWithGLProgram(program);
            if (state != nullptr) {
                // The static pointer outlives this call, so it needs its own reference.
                state->retain();
                shadowmapProgramState() = state;
            } else {
                shadowmapFailed() = true;
            }
        }
        return shadowmapProgramState();
    default:
        return nullptr;
    }
    GLProgram* program = materialProgram(*sources);
    GLProgramState* state = GLProgramState::create(program);
    // Post effects stop here: they have none of the surface uniforms, and their effects set what
    // they use.
    if (state == nullptr || kind == kMaterialSimplePostEffect || kind == kMaterialGaussianBlurPostEffect) {
        return state;
    }
    setSurfaceDefaults(state);
    // Asking for a material never makes the navigation controller.
    const VxNavigationController* controller = VxNavigationController::existingInstance();
    VxScreenScene3D* scene = controller != nullptr ? controller->scene3D() : nullptr;
    // Asking for a lit material is not enough: without an open 3D scene it gets the plain values,
    // and it does not change over when a scene appears later.
    if (lit && scene != nullptr) {
        setLitUniforms(state, kind, scene);
    } else {
        setPlainUniforms(state, kind);
    }
    return state;
}
