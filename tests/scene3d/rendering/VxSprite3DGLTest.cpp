/*
 * Builds sprites from small mesh packs and checks them twice over: by the state they hold (mesh
 * count, skin, state block, uniform values) and by the colour seen at a point of the drawn frame.
 * A test goes from meshModel, which ties an id to pack bytes, through addSprite or createFromAsset
 * to render and then seenAs. The sprite cache, the default render state and the light source
 * outlive a single sprite, so the order of steps within a test matters. Light sources are lambdas
 * over a local vector, which lets a test change the lights between two frames.
 */
#include "scene3d/rendering/MeshSceneGLTest.h"

#include "core/VxKeyTable.h"
#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/RenderState.h"
#include "models/resources/VxModelSkeleton.h"
#include "scene3d/rendering/VxMeshPack.h"
#include "scene3d/rendering/VxPassDrawing.h"
#include "support/KeyTableSupport.h"
#include "support/SkinnedQuadSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace engine;
using namespace testsupport;

namespace {

// What seenAs expects at a place that no sprite covers.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

class VxSprite3DGLTest : public MeshSceneGLTest {};

} // namespace

TEST_F(VxSprite3DGLTest, OnlySoundMeshPacksBecomeSpritesAndEveryOtherFileGivesOneLine)
{
    // The same sound bytes serve four of the five cases, so there only the extension decides.
    const std::string quad = meshPackBytes(quadPack());
    struct Case {
        const char* what;
        std::string bytes;
        std::string extension;
        bool made;
    };
    // The extension has to match exactly, case included: sound bytes under PACK_MESH or pack_mesh2
    // are refused just as obj is.
    const Case cases[] = {
        {"a sound pack", quad, "pack_mesh", true}, {"a refused pack", "\xc0", "pack_mesh", false},
        {"capitals", quad, "PACK_MESH", false},    {"a longer extension", quad, "pack_mesh2", false},
        {"another format", quad, "obj", false},
    };
    // Incremented before use, so the cases get the ids 41 to 45 and each refusal has its own file
    // name to look for in the log.
    std::uint32_t id = 40;
    for (const Case& c : cases) {
        const std::shared_ptr<VxModelMesh> mesh = meshModel(++id, c.bytes, c.extension);
        VxSprite3D* sprite = nullptr;
        const std::vector<std::string> log = capturing([&] { sprite = VxSprite3D::createFromAsset(mesh); });
        EXPECT_EQ(sprite != nullptr, c.made) << c.what;
        // Success is silent and a refusal costs exactly one line.
        EXPECT_EQ(log.size(), c.made ? 0u : 1u) << c.what;
        // The count above is an EXPECT and does not stop the test, so the log is tested again
        // before its first line is read.
        if (!c.made && !log.empty()) {
            // The dot closes the number: ID42 followed by a dot cannot match a longer id such as
            // 420.
            EXPECT_NE(log[0].find("VxModelMesh_ID" + std::to_string(id) + "."), std::string::npos) << log[0];
        }
        if (sprite != nullptr) {
            EXPECT_EQ(sprite->getName(), mesh->name());
            EXPECT_EQ(sprite->getMeshCount(), 1u);
            EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
            EXPECT_TRUE(sprite->packModelData().bones.empty());
        }
    }
}

TEST_F(VxSprite3DGLTest, ASecondSpriteOfTheSameFileComesFromTheCacheAfterTheFileIsGone)
{
    const std::shared_ptr<VxModelMesh> mesh = meshModel(50, meshPackBytes(quadPack()));
    Sprite3D* first = addSprite(mesh, Vec3(-2, 0, -10));
    ASSERT_NE(first, nullptr);
    // With the file deleted between the two sprites, only what is kept in memory can supply the
    // second one. std::remove returns 0 on success, so a wrong path stops the test here instead of
    // letting it pass for nothing.
    ASSERT_EQ(std::remove((folder.path() + mesh->filePath()).c_str()), 0);
    Sprite3D* second = addSprite(mesh, Vec3(2, 0, -10));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getMeshCount(), 1u);
    // A quad is two triangles, hence six vertices; these too must be available without the file.
    EXPECT_EQ(meshTriangleVertices(mesh).size(), 6u);
    EXPECT_EQ(meshTriangleVertices(mesh)[1], Vec3(1, -1, 0));
    render();
    // The quads reach one unit to each side of their centres, x -3 to -1 and 1 to 3, so neither
    // pixel can come from the other sprite.
    EXPECT_TRUE(seenAs(Vec3(-2, 0, -10), kWhite));
    EXPECT_TRUE(seenAs(Vec3(2, 0, -10), kWhite));
}

TEST_F(VxSprite3DGLTest, ASkeletonPosesTheMeshesOfPacksWithBonesOnly)
{
    const std::shared_ptr<VxModelSkeleton> skeleton = raisedSkeleton();
    // The skeleton has a single node although the skinned pack names two bones. The palette below
    // still has two entries, as it follows the bones of the pack.
    ASSERT_EQ(skeleton->nodes().size(), 1u);
    VxSprite3D* plain = addSprite(meshModel(60, meshPackBytes(quadPack())), Vec3(-3, 0, -10));
    VxSprite3D* skinned = addSprite(meshModel(61, meshPackBytes(twoBoneQuad())), Vec3(2, 0, -10));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->packModelData().bones, (std::vector<std::string>{"root", "tip"}));

    plain->setSkeleton(skeleton);
    // A pack without bones takes the skeleton without complaint but gets no skin.
    EXPECT_EQ(plain->getMesh()->getSkin(), nullptr);
    skinned->setSkeleton(skeleton);
    MeshSkin* skin = skinned->getMesh()->getSkin();
    ASSERT_NE(skin, nullptr);
    skinned->genMaterial();
    render();
    // The tip bone stands two units above its bind pose: the top edge rises from 1 to 3.
    const std::vector<Mat4>& palette = skin->getMatrixPalette();
    ASSERT_EQ(palette.size(), 2u);
    // Element 13 of the column-major matrix is the y translation; index 1 is the tip, second in
    // the bone list checked above.
    EXPECT_EQ(palette[1].m[13], 2.0f);
    // Height 2.5 is above the unposed top edge at 1 and below the raised one at 3, so white here
    // proves that the pose reached the drawing.
    EXPECT_TRUE(seenAs(Vec3(2, 2.5f, -10), kWhite));
    EXPECT_TRUE(seenAs(Vec3(2, -1.3f, -10), kBlack));

    // Taking the skeleton away must take the skin off the mesh as well.
    skinned->setSkeleton(nullptr);
    EXPECT_EQ(skinned->getMesh()->getSkin(), nullptr);
    EXPECT_EQ(skinned->getSkeleton(), nullptr);
}

TEST_F(VxSprite3DGLTest, ATwoSidedAlwaysVisibleSpriteLeavesFaceCullingAsItFoundIt)
{
    VxSprite3D* sprite = addSprite(meshModel(70, meshPackBytes(quadPack())), Vec3(0, 0, -10));
    ASSERT_NE(sprite, nullptr);
    sprite->setRotation3D(Vec3(0, 180, 0)); // its back faces the camera
    sprite->setCullFaceEnabled(false);
    sprite->setAlwaysVisible();
    // The material is set after setAlwaysVisible on purpose: the loop below checks that the depth
    // settings carry over to a material that arrives later.
    sprite->setMaterialFromState(createMaterial(kMaterialUnlit, false, false));
    for (Mesh* mesh : sprite->firstMeshes()) {
        // Being always visible means neither testing depth nor writing it.
        EXPECT_FALSE(mesh->getMaterial()->getStateBlock()->isDepthTest());
        EXPECT_FALSE(mesh->getMaterial()->getStateBlock()->isDepthWrite());
    }
    RenderState::StateBlock* defaults = RenderState::StateBlock::getDefaultState();
    // Both defaults are tried, with a return to the first. With culling on by default the back
    // face is still seen, so the sprite's own setting wins, and after the frame the default must
    // read as it was set.
    for (bool culling : {false, true, false}) {
        defaults->setCullFace(culling);
        render();
        EXPECT_EQ(defaults->isCullFace(), culling);
        EXPECT_TRUE(seenAs(Vec3(0, 0, -10), kWhite)) << culling;
    }
    // The default state is shared, and the last round left culling off; later tests must not
    // inherit that.
    defaults->setCullFace(true);
}

TEST_F(VxSprite3DGLTest, TheNearestLightsReachTheMeshesOfTheSpriteAndItsChildSprites)
{
    std::vector<VxLightRecord> lights;
    // Pushed from the farthest to the nearest, so a pick that merely kept the list order would
    // fail the position check below.
    for (int i = 8; i >= 1; --i) {
        VxLightRecord point;
        point.position = Vec3(0, 0, -10.0f + static_cast<float>(i));
        // Becomes (1, 0.50196, 0). Six such lights add up to more than 1 in red and green and to
        // nothing in blue, which gives the yellow pixel below.
        point.color = lightColorFromModel(255, 128, 0);
        point.range = static_cast<float>(i);
        lights.push_back(point);
    }
    VxLightRecord sun;
    sun.kind = VxLightRecord::DIRECTIONAL;
    sun.worldDirection = Vec3(0, 0, -1);
    lights.push_back(sun);
    // Captured by reference, so changes made to the vector later are seen by the next frame
    // without setting the source again.
    VxSprite3D::setLightSource([&lights](std::vector<VxLightRecord>& out) { out = lights; });

    VxSprite3D* sprite = addSprite(meshModel(80, meshPackBytes(quadPack())), Vec3(0, 0, -10));
    ASSERT_NE(sprite, nullptr);
    sprite->setMaterialFromState(createMaterial(kMaterialDefault, false, false));
    // The child gets no position of its own and so lies where its parent does; both must end up
    // with the same choice of lights.
    VxSprite3D* child = VxSprite3D::createFromAsset(meshModel(81, meshPackBytes(quadPack())));
    child->setMaterialFromState(createMaterial(kMaterialDefault, false, false));
    sprite->addChild(child);
    render();
    for (Sprite3D* drawn : std::vector<Sprite3D*>{sprite, child}) {
        const GLProgramState* state = drawn->getGLProgramState();
        // Nine lights are offered and seven slots exist: the sun takes slot 0 and the points at
        // distances 1 to 6 the rest, while those at 7 and 8 are dropped.
        EXPECT_EQ(uniformValue(state, "lightCount"), std::vector<float>{7});
        EXPECT_EQ(uniformValue(state, "lightType"), (std::vector<float>{1, 0, 0, 0, 0, 0, 0}));
        const std::vector<float> positions = uniformValue(state, "lightPosition");
        // Seven slots of three floats.
        ASSERT_EQ(positions.size(), 21u);
        for (int i = 1; i < 7; ++i) {
            // Slot i holds the point at distance i: slot 1 has z -9, slot 6 has z -4.
            EXPECT_EQ(positions[i * 3 + 2], -10.0f + static_cast<float>(i)) << i;
        }
        // Index 4 is the green of slot 1, 128 / 255 = 0.50196.
        EXPECT_NEAR(uniformValue(state, "lightColor").at(4), 0.50196f, 1e-5f);
        // Slot 1 has a range of 1, uploaded as 1 / 50: ranges are multiplied by 50 on the way,
        // whereas the positions above are uploaded unchanged.
        EXPECT_FLOAT_EQ(uniformValue(state, "lightInvertedRange").at(1), 1.0f / 50.0f);
        EXPECT_EQ(uniformValue(state, "lightDirection").at(2), -1.0f);
    }
    // Six orange lights straight in front, nearly at full strength.
    EXPECT_TRUE(seenAs(Vec3(0, 0, -10), Color4B(255, 255, 0, 255), 3));

    // Nothing to choose: only the count changes.
    sprite->setLightMask(1);
    // Mask 1 of the sprite and mask 2 of the lights share no bit (1 & 2 = 0), so all nine drop
    // out, the sun included.
    for (VxLightRecord& light : lights) {
        light.lightMask = 2;
    }
    render();
    const GLProgramState* state = sprite->getGLProgramState();
    EXPECT_EQ(uniformValue(state, "lightCount"), std::vector<float>{0});
    // The array keeps its seven entries; a count of 0 is what puts them out of use.
    EXPECT_EQ(uniformValue(state, "lightType").size(), 7u);
}

TEST_F(VxSprite3DGLTest, SpritesMaterialsAndLightsMadeAndDrawnManyTimesLeaveNothingBehind)
{
    std::vector<VxLightRecord> lights(3);
    lights[1].kind = VxLightRecord::DIRECTIONAL;
    VxSprite3D::setLightSource([&lights](std::vector<VxLightRecord>& out) { out = lights; });
    const std::shared_ptr<VxModelMesh> mesh = meshModel(90, meshPackBytes(quadPack()));
    const std::shared_ptr<VxModelMesh> skinned = meshModel(91, meshPackBytes(twoBoneQuad()));
    const std::shared_ptr<VxModelSkeleton> skeleton = raisedSkeleton();
    // The settings below repeat with periods 2, 3, 4, 5 and 10, so every combination has come up
    // after 60 rounds.
    for (int i = 0; i < 100; ++i) {
        VxSprite3D* sprite = addSprite(i % 2 == 0 ? mesh : skinned, Vec3(0, 0, -10));
        ASSERT_NE(sprite, nullptr);
        sprite->setSkeleton(skeleton);
        sprite->setMaterialFromState(createMaterial(i % 3 == 0 ? kMaterialUnlit : kMaterialDefault, true, i % 2 == 1));
        sprite->setCullFaceEnabled(i % 4 == 0);
        if (i % 5 == 0) {
            sprite->setAlwaysVisible();
        }
        render();
        sprite->removeFromParent();
        // Rounds 9, 19 and so on empty the cache, so sprites are made both from a filled cache and
        // from files read again.
        if (i % 10 == 9) {
            Sprite3DCache::getInstance()->removeAllSprite3DData();
        }
    }
    // Round 99 has just emptied the cache, so this call also covers emptying it twice in a row.
    Sprite3DCache::getInstance()->removeAllSprite3DData();
}

TEST_F(VxSprite3DGLTest, InAPassLightsPickedOnceStillFollowTheLightsAndTheMaterials)
{
    // The options' shortcut: lights listed once per pass, picked once per light mask (suns only here),
    // uploaded again only when they or the material changed.
    VxLightRecord sun;
    sun.kind = VxLightRecord::DIRECTIONAL;
    sun.worldDirection = Vec3(0, 0, -1);
    sun.lightMask = 1;
    std::vector<VxLightRecord> lights{sun};
    VxSprite3D::setLightSource([&lights](std::vector<VxLightRecord>& out) { out = lights; });
    VxSprite3D* lit = addSprite(meshModel(80, meshPackBytes(quadPack())), Vec3(-2, 0, -10));
    VxSprite3D* unlit = addSprite(meshModel(81, meshPackBytes(quadPack())), Vec3(2, 0, -10));
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(unlit, nullptr);
    lit->setMaterialFromState(createMaterial(kMaterialDefault, false, false));
    unlit->setMaterialFromState(createMaterial(kMaterialDefault, false, false));
    // The sun has mask 1 and 1 & 2 = 0, so this sprite goes without it while the other one, left
    // at its default mask, gets it.
    unlit->setLightMask(2);
    const auto renderInAPass = [this] {
        // The pass lasts as long as this object. It needs a name: an unnamed temporary would be
        // gone before render is called.
        const VxPassDrawing pass(nullptr, false, nullptr);
        render();
    };
    renderInAPass();
    EXPECT_EQ(uniformValue(lit->getGLProgramState(), "lightCount"), std::vector<float>{1});
    EXPECT_EQ(uniformValue(unlit->getGLProgramState(), "lightCount"), std::vector<float>{0});

    // Same light, same mask, new colour: a choice remembered from the pass before must not hide
    // the change.
    lights[0].color = Vec3(0.25f, 0.5f, 1.0f);
    renderInAPass();
    EXPECT_EQ(uniformValue(lit->getGLProgramState(), "lightColor").at(0), 0.25f);

    // The material's light values overwritten: uploaded again though the lights are the same.
    lit->getGLProgramState()->setUniformInt("lightCount", 0);
    renderInAPass();
    EXPECT_EQ(uniformValue(lit->getGLProgramState(), "lightCount"), std::vector<float>{1});

    // A point light in reach: picked by distance, sprite by sprite.
    VxLightRecord point;
    point.position = Vec3(-2, 0, -9);
    point.range = 5;
    // 3 has both bit 1 and bit 2, so the point light reaches both sprites: the first then counts
    // sun and point, the second the point alone.
    point.lightMask = 3;
    lights.push_back(point);
    renderInAPass();
    EXPECT_EQ(uniformValue(lit->getGLProgramState(), "lightCount"), std::vector<float>{2});
    EXPECT_EQ(uniformValue(unlit->getGLProgramState(), "lightCount"), std::vector<float>{1});
    // Type 0 is a point light, type 1 a sun, so the one light of this sprite is the new point.
    EXPECT_EQ(uniformValue(unlit->getGLProgramState(), "lightType").at(0), 0.0f);
}
