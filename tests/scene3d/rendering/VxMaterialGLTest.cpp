/*
 * Checks the shader programs and materials of 3D surfaces, from linking up to the pixels on
 * screen. Some tests read the values createMaterial stores in a program state, one runs the
 * state's callbacks and reads the program back from GL, and others draw frames and compare pixels.
 * Scene values such as fog, sun and eye position come from the scene that VxNavigationController
 * is running, so tests that need them open a scene first and make the material afterwards. Values
 * stored as plain numbers are fixed at that moment, while callbacks ask the scene again later.
 */
#include "scene3d/rendering/MeshSceneGLTest.h"

#include "core/VxLog.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/3d/Mesh.h"
#include "engine/base/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/VxScreenScene3D.h"
#include "support/VxModelSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>

using namespace engine;
using namespace testsupport;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// Gives the whole entry where uniformValue gives only numbers, so that its kind, texture unit and
// callback can be checked. Null when the state holds no value of that name.
const GLProgramState::Value* valueNamed(const GLProgramState* state, const std::string& name)
{
    for (const GLProgramState::Value& value : state->getValues()) {
        if (value.name == name) {
            return &value;
        }
    }
    return nullptr;
}

class VxMaterialGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // Dropped before the base fixture is torn down, so that a scene opened by one test is not
        // still the running scene in the next.
        VxNavigationController::installInstance(nullptr);
        MeshSceneGLTest::TearDown();
    }
};

// Uniforms that each surface program, lit or unlit, must still have after linking. GL drops a
// uniform that the shaders declare but never use, so finding the name also shows that it is used.
const std::vector<const char*> kSurface = {"CC_PMatrix",
                                           "CC_MVMatrix",
                                           "CC_Texture0",
                                           "u_color",
                                           "hasTexture",
                                           "textureScale",
                                           "textureOffset",
                                           "diffuseColor",
                                           "alphaTestThreshold",
                                           "opacityState",
                                           "multiplyAlpha",
                                           "shadowMapTexture",
                                           "hasShadowmapTexture",
                                           "receiveShadows",
                                           "is2dMode",
                                           "shadowFarPlane",
                                           "shadowIntensity",
                                           "worldToLightViewportTexCoord",
                                           "eyePosition"};
// What the lit programs, Default, DefaultSkin and Ground, need on top of kSurface. Fog belongs
// here: the unlit programs have no fog uniforms.
const std::vector<const char*> kLit = {
    "CC_NormalMatrix", "lightAmbientColor", "incandescence",      "specularIntensity", "specularHardness",
    "lightCount",      "lightType",         "lightPosition",      "lightColor",        "lightIntensity",
    "lightDirection",  "lightCutOffAngle",  "lightInvertedRange", "fogEnabled",        "fogStartDistance",
    "fogEndDistance",  "fogColor"};

// A braced list inside the argument becomes a vector of its own, so a program's few extra names
// can be written next to the shared lists.
std::vector<const char*> joined(std::initializer_list<std::vector<const char*>> lists)
{
    std::vector<const char*> all;
    for (const std::vector<const char*>& list : lists) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

} // namespace

TEST_F(VxMaterialGLTest, EveryProgramLinksWithAndWithoutFilteredShadowsAndUsesItsContractUniforms)
{
    struct Program {
        const char* name;
        const char* vertex;
        const char* fragment;
        std::vector<const char*> uniforms;
    };
    const Program programs[] = {
        {"Default", "VxGenericPos.vsh", "VxTextureShadow.fsh", joined({kSurface, kLit})},
        {"DefaultSkin", "VxGenericPosSkin.vsh", "VxTextureShadow.fsh", joined({kSurface, kLit, {"u_matrixPalette"}})},
        {"Unlit", "VxGenericPos.vsh", "VxTextureUnlitShadow.fsh", kSurface},
        {"UnlitSkin", "VxGenericPosSkin.vsh", "VxTextureUnlitShadow.fsh", joined({kSurface, {"u_matrixPalette"}})},
        {"Ground", "VxTextureGround.vsh", "VxTextureGround.fsh", joined({kSurface, kLit, {"size", "borderCorners"}})},
        {"shadow map", "VxShadowmap.vsh", "VxShadowmap.fsh", {"CC_PMatrix", "CC_MVMatrix"}},
        {"simple effects",
         "VxTextureOverlay.vsh",
         "VxTextureSimpleEffects.fsh",
         {"texture", "kernelEffectType", "grayscaleState", "kernelOffset", "pixelateAmount"}},
        {"Gaussian blur",
         "VxTextureOverlay.vsh",
         "VxTextureGaussianBlur.fsh",
         {"texture", "pixelSize", "weights", "passesCount", "horizontalOffset", "verticalOffset", "horizontal"}},
    };
    // The header text is compiled into both shaders. With the define, the shadow map is read
    // through a comparing sampler; without it, through an ordinary one.
    for (const char* header : {"#define VX_PCF_SHADOWS\n", ""}) {
        for (const Program& p : programs) {
            const std::string vertex = loadShaderSource(std::string("shaders/") + p.vertex);
            const std::string fragment = loadShaderSource(std::string("shaders/") + p.fragment);
            ASSERT_FALSE(vertex.empty()) << p.vertex;
            ASSERT_EQ(vertex.find("#pragma include"), std::string::npos) << p.vertex;
            ASSERT_EQ(fragment.find("#pragma include"), std::string::npos) << p.fragment;
            GLProgram* program = GLProgram::createWithByteArrays(vertex.c_str(), fragment.c_str(), header);
            ASSERT_NE(program, nullptr) << p.name << " " << header;
            for (const char* uniform : p.uniforms) {
                EXPECT_NE(program->getUniform(uniform), nullptr) << p.name << ": " << uniform << " " << header;
            }
            EXPECT_EQ(program->getUniform("viewProjectionMatrix"), nullptr) << p.name;
            // Programs without a shadow sampler skip this check. *header is the first character,
            // which is zero for the empty header, so the two rounds expect different sampler
            // types.
            if (const GLProgram::Uniform* shadow = program->getUniform("shadowMapTexture")) {
                EXPECT_EQ(shadow->type, *header ? GLenum(GL_SAMPLER_2D_SHADOW) : GLenum(GL_SAMPLER_2D)) << p.name;
            }
        }
    }
}

// The software rasterizer copies its whole fragment state (tens of kilobytes)
// into the frame whenever a uniform of the fragment stage changes: the
// per-object colours live in the vertex stage, so that meshes differing only
// in colour draw one after another without that copy.
TEST_F(VxMaterialGLTest, TheObjectColoursAreUniformsOfTheVertexStageOnly)
{
    if (!GLEW_ARB_program_interface_query) {
        GTEST_SKIP() << "the driver cannot tell which stage uses a uniform";
    }
    for (int kind : {kMaterialDefault, kMaterialUnlit, kMaterialGround}) {
        for (bool skinned : {false, true}) {
            GLProgramState* state = createMaterial(kind, false, skinned);
            ASSERT_NE(state, nullptr) << kind;
            const GLuint program = state->getGLProgram()->getProgram();
            for (const char* name : {"u_color", "diffuseColor"}) {
                const GLuint index = glGetProgramResourceIndex(program, GL_UNIFORM, name);
                // The index is invalid when the uniform is not active in the linked program, and
                // the query below needs a real one.
                ASSERT_NE(index, GL_INVALID_INDEX) << kind << " " << name;
                const GLenum properties[] = {GL_REFERENCED_BY_VERTEX_SHADER, GL_REFERENCED_BY_FRAGMENT_SHADER};
                // Starting at −1 makes both expectations fail if the query writes nothing.
                GLint referenced[2] = {-1, -1};
                glGetProgramResourceiv(program, GL_UNIFORM, index, 2, properties, 2, nullptr, referenced);
                EXPECT_EQ(referenced[0], 1) << kind << " " << name;
                EXPECT_EQ(referenced[1], 0) << kind << " " << name;
            }
        }
    }
}

TEST_F(VxMaterialGLTest, MaterialsAreMadeByKindCompiledOnceAndCarryTheSceneValues)
{
    std::vector<std::string> log = capturing([] {
        // Kinds without a program give null quietly: no shader is compiled and no line is logged.
        for (int kind : {int(kMaterialMatCap), 7, -1}) {
            EXPECT_EQ(createMaterial(kind, true, false), nullptr) << kind;
        }
    });
    EXPECT_TRUE(log.empty());
    GLProgramState* shadowmap = createMaterial(kMaterialShadowmap, true, false);
    ASSERT_NE(shadowmap, nullptr);
    // The shadow map has a single shared state whatever the flags are, unlike the surface kinds
    // below, where each call makes a new one.
    EXPECT_EQ(createMaterial(kMaterialShadowmap, false, true), shadowmap);

    GLProgramState* first = nullptr;
    GLProgramState* second = nullptr;
    // The compile line is logged only by the call that builds the program, so no ground material
    // may be made earlier in this test. The second call differs in both flags and still shares the
    // program: ground has no separate skinned version.
    log = capturing([&] {
        first = createMaterial(kMaterialGround, true, false);
        second = createMaterial(kMaterialGround, false, true);
    });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two states over one program: each surface can hold its own uniform values while the compiled
    // shaders are shared.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getGLProgram(), second->getGLProgram());
    EXPECT_EQ(log, std::vector<std::string>{"Compiling Shader for: Ground\n"});
    for (int kind : {kMaterialDefault, kMaterialUnlit}) {
        for (bool skinned : {false, true}) {
            // Here the skinned flag does choose another program, so each of the four combinations
            // logs one line on its first call. The second call changes only the middle flag and
            // finds the program already compiled.
            EXPECT_EQ(capturing([&] { EXPECT_NE(createMaterial(kind, false, skinned), nullptr); }).size(), 1u);
            EXPECT_TRUE(capturing([&] { EXPECT_NE(createMaterial(kind, true, skinned), nullptr); }).empty());
        }
    }
    for (int kind : {kMaterialSimplePostEffect, kMaterialGaussianBlurPostEffect}) {
        GLProgramState* effect = createMaterial(kind, true, false);
        ASSERT_NE(effect, nullptr) << kind;
        // The effects' states start empty; no scene or surface values are put into them.
        EXPECT_TRUE(effect->getValues().empty()) << kind;
    }

    // Lit without a running 3D scene: the plain values; the shadow sampler always on unit 4.
    for (int kind : {kMaterialDefault, kMaterialUnlit, kMaterialGround}) {
        GLProgramState* state = createMaterial(kind, true, false);
        EXPECT_EQ(uniformValue(state, "fogEnabled"),
                  kind == kMaterialUnlit ? std::vector<float>{} : std::vector<float>{0});
        EXPECT_EQ(uniformValue(state, "eyePosition"), (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(uniformValue(state, "hasShadowmapTexture"), std::vector<float>{0});
        ASSERT_NE(valueNamed(state, "shadowMapTexture"), nullptr);
        // GL does not allow samplers of different types to point at the same texture unit in one
        // draw. The shadow sampler therefore needs a unit of its own even while there is no shadow
        // map.
        EXPECT_EQ(valueNamed(state, "shadowMapTexture")->unit, 4);
        EXPECT_TRUE(uniformValue(state, "lightAmbientColor").empty());
    }

    // A running scene with fog from 100 to 200 and, when it has one, its sun's ambient colour and shadows.
    for (bool withSun : {true, false}) {
        // Each round opens a new scene, and the second has no sun, so sun values left over from
        // the first would show up as failures.
        auto model = std::make_shared<VxModelScene>("World");
        static_cast<VxAttributeBool*>(model->attribute("Fog"))->setValue(true, true);
        static_cast<VxAttributeFloat*>(model->attribute("Fog Start Distance"))->setValue(100, true);
        static_cast<VxAttributeFloat*>(model->attribute("Fog End Distance"))->setValue(200, true);
        if (withSun) {
            auto sun = std::static_pointer_cast<VxModelLightSun>(createVxModelLightSun());
            // Model colours run from 0 to 255 and uniforms from 0 to 1: 51 / 255 = 0.2 for red and
            // 153 / 255 = 0.6 for blue, the two channels checked below.
            static_cast<VxAttributeColor*>(sun->attribute("Ambient Color"))->value() = Color4F(51, 102, 153, 255);
            static_cast<VxAttributeFloat*>(sun->attribute("Shadow Distance"))->setValue(300, true);
            static_cast<VxAttributeFloat*>(sun->attribute("Shadow Intensity"))->setValue(0.5f, true);
            model->addChild(sun, true);
        }
        // Has to come before createMaterial, which copies the scene's fog and sun values into the
        // state as it makes it.
        VxNavigationController::getInstance()->openScene3D(model);
        ASSERT_NE(VxNavigationController::getInstance()->scene3D(), nullptr);
        for (int kind : {kMaterialDefault, kMaterialUnlit, kMaterialGround}) {
            GLProgramState* state = createMaterial(kind, true, false);
            const std::vector<float> ambient = uniformValue(state, "lightAmbientColor");
            if (kind == kMaterialUnlit) {
                EXPECT_TRUE(ambient.empty()); // the shadeless program has no such uniform
                EXPECT_TRUE(uniformValue(state, "fogStartDistance").empty());
            } else {
                ASSERT_EQ(ambient.size(), 3u);
                // A scene without a sun still stores an ambient colour, black. With no scene at
                // all the value is missing, as checked above.
                EXPECT_FLOAT_EQ(ambient[0], withSun ? 0.2f : 0.0f);
                EXPECT_FLOAT_EQ(ambient[2], withSun ? 0.6f : 0.0f);
                EXPECT_EQ(uniformValue(state, "fogEnabled"), std::vector<float>{1});
                EXPECT_EQ(uniformValue(state, "fogStartDistance"), std::vector<float>{100});
                EXPECT_EQ(uniformValue(state, "fogEndDistance"), std::vector<float>{200});
                ASSERT_NE(valueNamed(state, "fogColor"), nullptr);
                // The fog distances are stored as numbers, but the colour is a callback, so a
                // background that changes later still reaches materials already made.
                EXPECT_EQ(valueNamed(state, "fogColor")->kind, GLProgramState::Value::Kind::CALLBACK);
            }
            // Without a sun the fallbacks are 2500 and 0.65. Unlit materials get these two values
            // as well, since they too can receive shadows.
            EXPECT_EQ(uniformValue(state, "shadowFarPlane"), std::vector<float>{withSun ? 300.0f : 2500.0f});
            EXPECT_EQ(uniformValue(state, "shadowIntensity"), std::vector<float>{withSun ? 0.5f : 0.65f});
            ASSERT_NE(valueNamed(state, "eyePosition"), nullptr);
            EXPECT_EQ(valueNamed(state, "eyePosition")->kind, GLProgramState::Value::Kind::CALLBACK);
            // The sun brings the shadow pass, whose depth map binds itself on unit 4.
            ASSERT_NE(valueNamed(state, "shadowMapTexture"), nullptr);
            if (withSun) {
                EXPECT_EQ(valueNamed(state, "shadowMapTexture")->kind, GLProgramState::Value::Kind::CALLBACK);
            } else {
                EXPECT_EQ(valueNamed(state, "shadowMapTexture")->unit, 4);
            }
            EXPECT_EQ(uniformValue(state, "hasShadowmapTexture"), std::vector<float>{withSun ? 1.0f : 0.0f});
        }
    }
}

// The lit surfaces take the ambient colour, shadow distance and intensity of
// the scene's sun wherever the sun sits in the scene's tree.
TEST_F(VxMaterialGLTest, ALitBoxLitOnlyByASunNestedUnderAnAssetEntityTakesThatSunsAmbientColour)
{
    auto model = std::make_shared<VxModelScene>("Nested sun");
    auto camera = std::static_pointer_cast<VxModelCamera>(createVxModelCamera());
    static_cast<VxAttributeStringList*>(camera->attribute("Projection"))->setValue("kPerspective", true);
    camera->setPosition(Vec3(0, 0, 6));
    model->addChild(camera, true);

    auto look = makeModel<VxModelComponentAnimation3D>("Box look");
    static_cast<VxAttributeStringList*>(look->attribute("Material"))->setValue("kDefault", true);
    // The model's file is written here, before the scene opens, because the sprite is built from
    // that file.
    static_cast<VxAttributeMesh*>(look->attribute("Mesh"))->setValue(meshModel(800, meshPackBytes(cubePack(1))), true);
    static_cast<VxAttributeColor*>(look->attribute("Color"))->value() = Color4F(255, 255, 255, 255);
    static_cast<VxAttributeBool*>(look->attribute("Enabled"))->setValue(true, true);
    auto asset = makeModel<VxModelAsset>("Box asset");
    asset->addChild(look, true);
    auto box = makeModel<VxModelEntityAsset>("Box");
    box->setAsset(asset);
    model->addChild(box, true);
    auto sun = std::static_pointer_cast<VxModelLightSun>(createVxModelLightSun());
    // With no direct light from the sun, whatever colour the box shows comes from the ambient term
    // alone.
    static_cast<VxAttributeFloat*>(sun->attribute("Intensity"))->setValue(0, true);
    static_cast<VxAttributeColor*>(sun->attribute("Ambient Color"))->value() = Color4F(255, 0, 0, 255);
    // Differs from the fallback of 2500, so reading 321 at the end proves that the value came from
    // this sun.
    static_cast<VxAttributeFloat*>(sun->attribute("Shadow Distance"))->setValue(321, true);
    // The sun hangs below the box entity and not directly below the scene, so a search of the
    // scene's direct children would miss it.
    box->addChild(sun, true);

    VxNavigationController::getInstance()->openScene3D(model);
    VxScreenScene3D* scene3D = VxNavigationController::getInstance()->scene3D();
    ASSERT_NE(scene3D, nullptr);
    // Asked before any frame is drawn: the nested sun must be known as soon as the scene is open,
    // because materials look it up when they are made.
    ASSERT_NE(scene3D->sun(), nullptr);
    drawFrame();
    drawFrame();
    // The middle of the 1136 × 640 view, where the box stands in front of the camera. White
    // material times red ambient light gives pure red.
    EXPECT_TRUE(pixelNear(568, 320, Color4B(255, 0, 0, 255), 3));
    EXPECT_EQ(uniformValue(createMaterial(kMaterialDefault, true, false), "shadowFarPlane"), std::vector<float>{321});
}

// Every lit material made while a scene starts finds the scene's sun at
// once: the work of making N lit entities grows with N, not with N × N.
// Measured as processor time of this thread (other processes do not count),
// the lesser of two builds of each size.
TEST_F(VxMaterialGLTest, StartingAScenesLitEntitiesTakesTimeInProportionToTheirNumber)
{
    const std::shared_ptr<VxModelMesh> cube = meshModel(801, meshPackBytes(cubePack(1)));
    // Builds a scene with count lit entities and returns the processor seconds spent on opening it
    // and running its first update. Mesh and asset are shared by all entities, so the count is
    // what sets the amount of work.
    const auto buildSeconds = [&](int count) {
        auto model = std::make_shared<VxModelScene>("Many " + std::to_string(count));
        model->addChild(createVxModelLightSun(), true);
        auto look = makeModel<VxModelComponentAnimation3D>("Look");
        static_cast<VxAttributeStringList*>(look->attribute("Material"))->setValue("kDefault", true);
        static_cast<VxAttributeMesh*>(look->attribute("Mesh"))->setValue(cube, true);
        static_cast<VxAttributeBool*>(look->attribute("Enabled"))->setValue(true, true);
        auto asset = makeModel<VxModelAsset>("Asset");
        asset->addChild(look, true);
        for (int index = 0; index < count; ++index) {
            auto entity = makeModel<VxModelEntityAsset>("Entity");
            entity->setAsset(asset);
            model->addChild(entity, true);
        }
        const auto threadSeconds = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
        };
        // The clock starts once the model tree is complete, so building the tree is not part of
        // the result.
        const double start = threadSeconds();
        VxNavigationController::getInstance()->openScene3D(model);
        VxScreenScene3D* scene3D = VxNavigationController::getInstance()->scene3D();
        // An ASSERT would not compile here, as it returns nothing from a lambda that has to return
        // a double. Hence the EXPECT followed by a null check.
        EXPECT_NE(scene3D, nullptr);
        if (scene3D != nullptr) {
            scene3D->update(1.0f / 60); // the entities join and their components start
            // The sun is an entity too, which accounts for the one more.
            EXPECT_EQ(scene3D->entities().size(), static_cast<std::size_t>(count) + 1);
        }
        // Taken before the controller is dropped, so tearing down the scene is not measured.
        const double seconds = threadSeconds() - start;
        VxNavigationController::installInstance(nullptr);
        return seconds;
    };
    buildSeconds(200); // programs compiled and caches warm before measuring
    // The lesser of two runs is the one less disturbed by caches and the allocator.
    const double few = std::min(buildSeconds(2000), buildSeconds(2000));
    const double many = std::min(buildSeconds(8000), buildSeconds(8000));
    // Four times the entities should cost about 4 times as much if the work is linear and about 16
    // times if each entity searched all the others. The limit of 6 tells these apart and leaves
    // room for noise.
    EXPECT_LT(many, 6 * few) << few << " s for 2,000 entities, " << many << " s for 8,000";
}

TEST_F(VxMaterialGLTest, TheLitUniformsAskTheRunningSceneAtEveryDraw)
{
    auto model = makeModel<VxModelScene>("Provided");
    auto lens = makeModel<VxModelCamera>("Camera");
    lens->setPosition(Vec3(1, 2, 3));
    model->addChild(lens, true);
    VxNavigationController::getInstance()->open(model);
    VxScreenScene3D* scene = VxNavigationController::getInstance()->scene3D();
    ASSERT_NE(scene, nullptr);
    scene->setBackgroundColor(Color4F(0.2f, 0.4f, 0.6f, 1.0f));
    GLProgramState* state = createMaterial(kMaterialDefault, true, false);
    ASSERT_NE(state, nullptr);
    GLProgram* program = state->getGLProgram();
    // The callbacks upload to the program in use, so without this call their values would not land
    // in the program read back below.
    program->use();
    // What the program holds after the state's callback ran.
    auto provided = [&](const std::string& name, std::size_t count) {
        const GLProgramState::Value* value = valueNamed(state, name);
        const GLProgram::Uniform* uniform = program->getUniform(name);
        std::vector<float> floats(16, -1.0f);
        // A missing value, callback or uniform gives an empty vector, so the comparison fails
        // instead of the test crashing.
        if (value == nullptr || !value->callback || uniform == nullptr) {
            return std::vector<float>{};
        }
        value->callback(program, uniform);
        glGetUniformfv(program->getProgram(), uniform->location, floats.data());
        floats.resize(count);
        return floats;
    };
    // The fog takes the scene's background colour, so distant surfaces fade into what is behind
    // them.
    EXPECT_EQ(provided("fogColor", 4), (std::vector<float>{0.2f, 0.4f, 0.6f, 1.0f}));
    // The camera model's 1, 2, 3 arrive as 50, 100, 150: one model unit is 50 units in the scene.
    EXPECT_EQ(provided("eyePosition", 3), (std::vector<float>{50, 100, 150}));
    // This scene has no sun and so no light view to map into; the matrix is then the identity.
    EXPECT_EQ(provided("worldToLightViewportTexCoord", 16),
              std::vector<float>(Mat4::IDENTITY.m, Mat4::IDENTITY.m + 16));
    // Later changes reach the next draw.
    scene->setBackgroundColor(Color4F(1.0f, 0.0f, 0.0f, 1.0f));
    // The same state is asked again and not made anew, so the new colour can only have come
    // through the callback.
    EXPECT_EQ(provided("fogColor", 4), (std::vector<float>{1, 0, 0, 1}));
}

TEST_F(VxMaterialGLTest, SurfacesAreColouredLitAlphaTestedBlendedFoggedAndTextured)
{
    // Left half transparent, right half opaque white; and a red and green checker of 2 × 2 texels.
    std::vector<uint8_t> halves;
    std::vector<uint8_t> checker;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const uint8_t a = x == 0 ? 0 : 255;
            // White with its colour already multiplied by alpha: the transparent texel is all
            // zeros.
            halves.insert(halves.end(), {a, a, a, a});
            // Both rows are alike, so the colours change only along x, red on the left and green
            // on the right.
            checker.insert(checker.end(),
                           {static_cast<uint8_t>(x == 0 ? 255 : 0), static_cast<uint8_t>(x == 0 ? 0 : 255), 0, 255});
        }
    }
    Texture2D* halvesTexture = TextureCache::getInstance()->addImage(writePng("halves.png", 2, 2, halves));
    Texture2D* checkerTexture = TextureCache::getInstance()->addImage(writePng("checker.png", 2, 2, checker));
    ASSERT_NE(halvesTexture, nullptr);
    ASSERT_NE(checkerTexture, nullptr);
    // Nearest filtering keeps the texels from mixing, so probes read pure colours. Repeat is
    // needed by the texture scale case, whose coordinates go beyond 1.
    checkerTexture->setTexParameters({GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    halvesTexture->setTexParameters({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});

    const std::shared_ptr<VxModelMesh> quad = meshModel(100, meshPackBytes(quadPack()));
    // Stays in place for all cases, behind the tested quad. Scaled by 5 it covers the probed
    // points, so blue appears wherever the front quad lets something through.
    VxSprite3D* background = addSprite(quad, Vec3(0, 0, -20));
    ASSERT_NE(background, nullptr);
    background->setScale(5);
    background->setColor(Color3B(0, 0, 255));

    // Each light is pure green, so on the white quad the green channel directly reads as the
    // amount of light that arrives.
    const auto light = [](int kind, const Vec3& position, const Vec3& direction, float range) {
        VxLightRecord record;
        record.kind = kind;
        record.position = position;
        record.worldDirection = direction;
        record.color = Vec3(0, 1, 0);
        // Given in model units of 50 scene units each. The spot with range 10 reaches 500, and
        // from 5 units away it keeps 1 − 5 / 500 = 0.99 of its light, or 252 of 255.
        record.range = range;
        // In degrees. The spot aimed along −z has the probed point close to its axis. Turned to
        // (1, 0, −1) its axis points 45° away, beyond the 30° cut-off, and the quad stays black.
        record.cutOffAngle = 30;
        return record;
    };
    struct Expected {
        float x; // on the quad, from −1 to 1
        Color4B colour;
    };
    struct Case {
        const char* what;
        int kind;
        std::vector<VxLightRecord> lights;
        // May be null, when the lights alone make up the case.
        std::function<void(VxSprite3D*, GLProgramState*)> setUp;
        std::vector<Expected> expected;
    };
    // The way the light travels: down −z from the camera's side onto the quad's front. The "sun
    // behind" case reverses it, and the front then gets nothing.
    const Vec3 towards(0, 0, -1);
    const Case cases[] = {
        {"unlit red",
         kMaterialUnlit,
         {},
         [](VxSprite3D*, GLProgramState* s) { s->setUniformVec4("diffuseColor", Vec4(1, 0, 0, 255)); },
         {{0, Color4B(255, 0, 0, 255)}}},
        // The material's colour times the node's.
        {"unlit coloured and tinted",
         kMaterialUnlit,
         {},
         [](VxSprite3D* sprite, GLProgramState* s) {
             // The two colours multiply channel by channel: (1, 0.5, 1) × (1, 1, 0) = (1, 0.5, 0),
             // which reads as 255, 128, 0.
             s->setUniformVec4("diffuseColor", Vec4(1, 0.5f, 1, 255));
             sprite->setColor(Color3B(255, 255, 0));
         },
         {{0, Color4B(255, 128, 0, 255)}}},
        {"sun facing",
         kMaterialDefault,
         {light(VxLightRecord::DIRECTIONAL, Vec3(), towards, 0)},
         nullptr,
         {{0, Color4B(0, 255, 0, 255)}}},
        {"sun behind",
         kMaterialDefault,
         {light(VxLightRecord::DIRECTIONAL, Vec3(), Vec3(0, 0, 1), 0)},
         nullptr,
         {{0, kBlack}}},
        // Two units in front: 1 − 2 / 50 of the light within range 1, nothing within range 0.02.
        {"point in range",
         kMaterialDefault,
         {light(VxLightRecord::POINT, Vec3(0, 0, -8), towards, 1)},
         nullptr,
         {{0, Color4B(0, 245, 0, 255)}}},
        {"point out of range",
         kMaterialDefault,
         {light(VxLightRecord::POINT, Vec3(0, 0, -8), towards, 0.02f)},
         nullptr,
         {{0, kBlack}}},
        {"spot inside its cut-off",
         kMaterialDefault,
         {light(VxLightRecord::SPOT, Vec3(0, 0, -5), towards, 10)},
         nullptr,
         {{0, Color4B(0, 252, 0, 255)}}},
        {"spot outside its cut-off",
         kMaterialDefault,
         {light(VxLightRecord::SPOT, Vec3(0, 0, -5), Vec3(1, 0, -1), 10)},
         nullptr,
         {{0, kBlack}}},
        {"alpha test",
         kMaterialUnlit,
         {},
         [&](VxSprite3D* sprite, GLProgramState* s) {
             sprite->setTexture(halvesTexture);
             s->setUniformInt("hasTexture", 1);
             // Half of 255, between the texture's two alpha values: the left half is discarded and
             // shows the blue behind, the right half is kept.
             s->setUniformFloat("alphaTestThreshold", 127.5f);
         },
         {{-0.5f, kBlue}, {0.5f, Color4B(255, 255, 255, 255)}}},
        {"alpha 0.5 blended",
         kMaterialUnlit,
         {},
         [](VxSprite3D* sprite, GLProgramState* s) {
             sprite->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
             sprite->getMesh()->setTransparent(true);
             // Half of red plus half of what lies behind gives 128, 0, 127. The blue background
             // therefore has to be in the frame before this quad is blended over it.
             s->setUniformVec4("diffuseColor", Vec4(1, 0, 0, 0.5f));
             s->setUniformInt("opacityState", 1);
         },
         {{0, Color4B(128, 0, 127, 255)}}},
        // Fog from 5 to 15 at 10 from the eye: half the fog's blue over the lit green.
        {"fog",
         kMaterialDefault,
         {light(VxLightRecord::DIRECTIONAL, Vec3(), towards, 0)},
         [](VxSprite3D*, GLProgramState* s) {
             // No scene is running here, so the material was made with fog switched off. The case
             // sets all four fog values itself, including the colour a running scene would supply
             // through a callback.
             s->setUniformInt("fogEnabled", 1);
             s->setUniformFloat("fogStartDistance", 5);
             s->setUniformFloat("fogEndDistance", 15);
             s->setUniformVec4("fogColor", Vec4(0, 0, 1, 1));
         },
         {{0, Color4B(0, 128, 128, 255)}}},
        {"texture scale",
         kMaterialUnlit,
         {},
         [&](VxSprite3D* sprite, GLProgramState* s) {
             sprite->setTexture(checkerTexture);
             s->setUniformInt("hasTexture", 1);
             // Twice the scale fits the red and green pair in twice across the quad's width of 2.
             // That makes four bands of 0.5 each, with their middles at the four probed places.
             s->setUniformVec2("textureScale", Vec2(2, 2));
         },
         {{-0.75f, Color4B(255, 0, 0, 255)},
          {-0.25f, Color4B(0, 255, 0, 255)},
          {0.25f, Color4B(255, 0, 0, 255)},
          {0.75f, Color4B(0, 255, 0, 255)}}},
    };
    for (const Case& c : cases) {
        // The function refers to the current case without copying it, so it must not outlive the
        // table of cases. It is replaced in each round, and the fixture's TearDown clears it.
        VxSprite3D::setLightSource([&c](std::vector<VxLightRecord>& out) { out = c.lights; });
        VxSprite3D* sprite = addSprite(quad, Vec3(0, 0, -10));
        ASSERT_NE(sprite, nullptr);
        // A new state for each case, so uniforms set by one case do not carry over into the next.
        GLProgramState* state = createMaterial(c.kind, false, false);
        ASSERT_NE(state, nullptr);
        sprite->setMaterialFromState(state);
        if (c.setUp) {
            // Runs after createMaterial has filled the state, so the case's values replace the
            // initial ones.
            c.setUp(sprite, state);
        }
        render();
        for (const Expected& e : c.expected) {
            EXPECT_TRUE(seenAs(Vec3(e.x, 0.1f, -10), e.colour, 4)) << c.what << " at " << e.x;
        }
        // The next quad goes to the same place, so this one must be gone before the next render.
        sprite->removeFromParent();
    }
}
