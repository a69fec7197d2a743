/*
 * Draws small 3D scenes into a window and reads pixels back to check where meshes, skins,
 * billboards, streaks and particles appear and in what colour. The fixture puts a perspective
 * camera at the origin looking along −z, and its helpers build flat rectangles, a two-coloured
 * texture and a skinned square. A test places its nodes, mostly at z = −10, calls render(), and
 * then seenAs() projects a world point through that camera and compares the pixel there. A change
 * to the scene or camera therefore shows only after another render(). Some tests also check
 * bounding boxes, point counts or the exact text written to stderr.
 */
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/AttachNode.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/MaterialDatas.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/ModelData.h"
#include "engine/3d/MotionStreak3D.h"
#include "engine/3d/NodeDatas.h"
#include "engine/3d/PUParticleSystem3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/math/MathExpect.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

const Size kWindow(1136, 640);
// Also the colour expected wherever nothing is drawn.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

// Describes one vertex attribute made of floats. The byte size follows from four bytes a float, so
// a position of 3 values takes 12.
MeshVertexAttrib attrib(int slot, int size)
{
    MeshVertexAttrib a;
    a.size = size;
    a.type = GL_FLOAT;
    a.vertexAttrib = slot;
    a.attribSizeBytes = size * 4;
    return a;
}

// A w × h rectangle in the plane z = 0 facing +z, with texture coordinates (v = 0 at the top).
Mesh* rectangle(float w, float h)
{
    const float x = w / 2;
    const float y = h / 2;
    // Five floats a vertex: x, y, z, u, v, starting at the bottom left. Seen from +z the corners
    // run counter-clockwise, and so do both triangles of the index list. That makes +z the front,
    // which the culling test relies on.
    const std::vector<float> vertices = {-x, -y, 0, 0, 1, x, -y, 0, 1, 1, x, y, 0, 1, 0, -x, y, 0, 0, 0};
    return Mesh::create(vertices, 5, {0, 1, 2, 0, 2, 3},
                        {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3), attrib(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2)});
}

class Sprite3DGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would go on with a scene that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        camera = Camera::createPerspective(60, kWindow.width / kWindow.height, 1, 100);
        // The sprites are given camera mask 2 to match this flag; a node without it is not drawn
        // by this camera.
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setDepth(0);
        scene->addChild(camera);
    }

    // A sprite of one mesh at the place, drawn by the test's camera.
    Sprite3D* addSprite(Mesh* mesh, const Vec3& position, Node* parent = nullptr)
    {
        // The position is relative to the parent, which is the scene when none is given. The node
        // tree then holds the sprite, so callers may use the returned pointer only while it stays
        // in the tree.
        Sprite3D* sprite = Sprite3D::create();
        sprite->addMesh(mesh);
        sprite->genMaterial();
        sprite->setPosition3D(position);
        (parent != nullptr ? parent : scene)->addChild(sprite);
        sprite->setCameraMask(2);
        return sprite;
    }

    // A texture whose left half is red and right half green.
    Texture2D* redGreenTexture()
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Columns 0 and 1 are red, 2 and 3 green, each pixel as four bytes RGBA.
                pixels.insert(pixels.end(),
                              {static_cast<uint8_t>(x < 2 ? 255 : 0), static_cast<uint8_t>(x < 2 ? 0 : 255), 0, 255});
            }
        }
        return TextureCache::getInstance()->addImage(writePng("redgreen.png", 4, 4, pixels));
    }

    // A 2 × 2 square around the origin whose bottom vertices follow the bone "root" (at the origin) and
    // whose top vertices follow the bone "tip" (1 above it), loaded from records.
    Sprite3D* twoBoneSprite()
    {
        NodeDatas nodes;
        auto* root = new NodeData();
        root->id = "root";
        auto* tip = new NodeData();
        tip->id = "tip";
        // Relative to the root bone, so at rest the tip stands at (0, 1, 0).
        tip->transform = Mat4::createTranslation(0, 1, 0);
        root->children.push_back(tip);
        nodes.skeleton.push_back(root);
        auto* node = new NodeData();
        node->id = "body";
        auto* model = new ModelData();
        // The same id stands in the mesh's subMeshIds below, which ties this node to that index
        // list.
        model->subMeshId = "1";
        model->bones = {"root", "tip"};
        // Each matrix undoes the rest position of the bone at the same place in the list. The tip
        // is 1 up, so its matrix moves 1 down; at rest the two cancel out and the vertices stay
        // where they were written.
        model->invBindPose = {Mat4::IDENTITY, Mat4::createTranslation(0, -1, 0)};
        node->modelNodeDatas.push_back(model);
        nodes.nodes.push_back(node);

        MeshDatas meshes;
        auto* mesh = new MeshData();
        // position, weights, indices
        mesh->vertex = {-1, -1, 0, 1, 0, 0, 0, 0, 0, 0, 0, //
                        1,  -1, 0, 1, 0, 0, 0, 0, 0, 0, 0, //
                        1,  1,  0, 1, 0, 0, 0, 1, 0, 0, 0, //
                        -1, 1,  0, 1, 0, 0, 0, 1, 0, 0, 0};
        // 3 + 4 + 4 values match the 11 floats of each vertex row. Every vertex gives its whole
        // weight to one bone, whose index counts into model->bones: 0 is the root, 1 the tip.
        mesh->attribs = {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3), attrib(GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT, 4),
                         attrib(GLProgram::VERTEX_ATTRIB_BLEND_INDEX, 4)};
        mesh->subMeshIndices = {{0, 1, 2, 0, 2, 3}};
        mesh->subMeshIds = {"1"};
        meshes.meshDatas.push_back(mesh);
        Sprite3D* sprite = Sprite3D::create();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(sprite->initFrom(nodes, meshes, MaterialDatas()));
        return sprite;
    }

    static Vec2 pixelOf(const Camera* cam, const Vec3& world)
    {
        Vec2 pixel;
        cam->project(kWindow, &world, &pixel);
        return pixel;
    }

    // Compares the last rendered frame at the pixel where the world point falls. The point only
    // picks the pixel: whatever was drawn there counts, at any depth. The camera's present place
    // is used, so after moving it render() has to come first.
    testing::AssertionResult seenAs(const Vec3& world, const Color4B& colour, int tolerance = 3)
    {
        const Vec2 p = pixelOf(camera, world);
        return pixelNear(static_cast<int>(p.x), static_cast<int>(p.y), colour, tolerance);
    }

    Camera* camera = nullptr;
};

} // namespace

TEST_F(Sprite3DGLTest, ATexturedMeshSpriteCoversItsPlaceAndSize)
{
    Mesh* mesh = rectangle(4, 2);
    ASSERT_NE(mesh, nullptr);
    // The rectangle spans x from −1 to 3 and y from −1 to 1. The points expected black lie 0.3
    // outside each edge, about 17 pixels at this distance.
    Sprite3D* sprite = addSprite(mesh, Vec3(1, 0, -10));
    sprite->setTexture(redGreenTexture());
    render();
    EXPECT_TRUE(seenAs(Vec3(-0.5f, 0.5f, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(2.5f, -0.5f, -10), kGreen));
    EXPECT_TRUE(seenAs(Vec3(-1.3f, 0, -10), kBlack));
    EXPECT_TRUE(seenAs(Vec3(3.3f, 0, -10), kBlack));
    EXPECT_TRUE(seenAs(Vec3(1, 1.3f, -10), kBlack));
    EXPECT_TRUE(seenAs(Vec3(1, -1.3f, -10), kBlack));

    // Scaled twice: twice the size around the same place; tinted by the node's colour.
    sprite->setScale(2);
    sprite->setScaleZ(2);
    // The tint multiplies the texture: yellow leaves pure red and pure green as they are, so the
    // same two colours are expected.
    sprite->setColor(Color3B(255, 255, 0));
    render();
    EXPECT_TRUE(seenAs(Vec3(-2.5f, 1.5f, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(4.5f, -1.5f, -10), kGreen));
    EXPECT_TRUE(seenAs(Vec3(5.3f, 0, -10), kBlack));
    // The rectangle is flat, so the box has no depth even when scaled in z. Half sizes of 4 and 2
    // around (1, 0) give −3 to 5 and −2 to 2.
    EXPECT_TRUE(nearVec3(sprite->getAABB()._min, Vec3(-3, -2, -10)));
    EXPECT_TRUE(nearVec3(sprite->getAABB()._max, Vec3(5, 2, -10)));
}

TEST_F(Sprite3DGLTest, ATransparentMeshBlendsOverWhatIsBehindAndBackFacesShowOnlyWithoutCulling)
{
    addSprite(rectangle(20, 20), Vec3(0, 0, -20))->setColor(Color3B(0, 0, 255));
    Sprite3D* front = addSprite(rectangle(2, 2), Vec3(-2, 0, -10));
    front->setColor(Color3B(255, 0, 0));
    front->setOpacity(128);
    front->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Blending needs the blue behind to be in the frame already, so the mesh is marked as
    // transparent rather than drawn among the opaque ones.
    front->getMesh()->setTransparent(true);
    EXPECT_EQ(front->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);

    // Turned half a turn about y: the camera sees its back.
    Sprite3D* turned = addSprite(rectangle(2, 2), Vec3(2, 0, -10));
    turned->setColor(Color3B(0, 255, 0));
    turned->setRotation3D(Vec3(0, 180, 0));
    render();
    // An opacity of 128 is 128/255, about 0.502: red gives 255 × 0.502 = 128 and the blue behind
    // keeps 255 × 0.498 = 127.
    EXPECT_TRUE(seenAs(Vec3(-2, 0, -10), Color4B(128, 0, 127, 255)));
    // The back face is culled, so the blue wall shows through where the green square stands.
    EXPECT_TRUE(seenAs(Vec3(2, 0, -10), kBlue));

    turned->setCullFaceEnabled(false);
    render();
    EXPECT_TRUE(seenAs(Vec3(2, 0, -10), kGreen));
    EXPECT_TRUE(seenAs(Vec3(-2, 0, -10), Color4B(128, 0, 127, 255)));
}

TEST_F(Sprite3DGLTest, ASpriteForcedIntoThe2DQueueIsDrawnOverNearerMeshes)
{
    addSprite(rectangle(4, 4), Vec3(0, 0, -10))->setColor(Color3B(0, 0, 255));
    Sprite3D* behind = addSprite(rectangle(2, 2), Vec3(0, 0, -20));
    behind->setColor(Color3B(255, 0, 0));
    render();
    EXPECT_TRUE(seenAs(Vec3(0, 0, -10), kBlue));
    behind->setForce2DQueue(true);
    EXPECT_TRUE(behind->isForce2DQueue());
    // The setting has to reach the sprite's meshes, not only the sprite.
    EXPECT_TRUE(behind->getMesh()->isForce2DQueue());
    render();
    // The red square is twice as far away, so in the plane z = −10 it covers only 0.5 to each side
    // of the middle. Red is seen there, while (1.5, 1.5) remains blue.
    EXPECT_TRUE(seenAs(Vec3(0, 0, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(1.5f, 1.5f, -10), kBlue));
}

TEST_F(Sprite3DGLTest, ASkinnedMeshFollowsItsBonesAsAnAnimationPosesThem)
{
    Sprite3D* sprite = twoBoneSprite();
    ASSERT_NE(sprite->getSkeleton(), nullptr);
    ASSERT_EQ(sprite->getMeshCount(), 1u);
    ASSERT_NE(sprite->getMesh()->getSkin(), nullptr);
    sprite->setPosition3D(Vec3(0, 0, -10));
    sprite->setCameraMask(2);
    scene->addChild(sprite);
    render();
    // At rest the square is where its vertices say.
    EXPECT_TRUE(seenAs(Vec3(-0.8f, 0.8f, -10), kWhite));
    EXPECT_TRUE(seenAs(Vec3(1.5f, 0.8f, -10), kBlack));

    // The tip moves from (0, 1) to (2, 1) over a second: at 0.5 s the top edge has moved 1 to the right.
    Animation3DData data;
    data._translationKeys["tip"] = {{0.0f, Vec3(0, 1, 0)}, {1.0f, Vec3(2, 1, 0)}};
    data._totalTime = 1.0f;
    Animate3D* animate = Animate3D::create(Animation3D::create(data));
    animate->startWithTarget(sprite);
    // The action is stepped by hand instead of being run by the sprite, so the time is exact: 0 to
    // begin, then half of the one-second animation.
    animate->step(0.0f);
    animate->step(0.5f);
    render();
    // Between the edges the shift grows with height. At y = 0.9 it is 0.95, so the square covers x
    // from −0.05 to 1.95; at y = −0.9 it is 0.05, covering −0.95 to 1.05. The four points lie just
    // inside or well outside these spans.
    EXPECT_TRUE(seenAs(Vec3(1.8f, 0.9f, -10), kWhite));
    EXPECT_TRUE(seenAs(Vec3(-0.5f, 0.9f, -10), kBlack));
    EXPECT_TRUE(seenAs(Vec3(-0.9f, -0.9f, -10), kWhite)); // the bottom stays with the root
    EXPECT_TRUE(seenAs(Vec3(1.5f, -0.9f, -10), kBlack));
    // Nothing else runs this action, so the test has to end it itself.
    animate->stop();
}

TEST_F(Sprite3DGLTest, TheBoxOfASpriteCoversItsAttachedChildren)
{
    Sprite3D* sprite = twoBoneSprite();
    sprite->setPosition3D(Vec3(0, 0, -10));
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getAttachNode("nobody"), nullptr);
    AttachNode* hand = sprite->getAttachNode("tip");
    ASSERT_NE(hand, nullptr);
    // Asking again for the same bone gives the same node, so things attached earlier stay
    // together.
    EXPECT_EQ(sprite->getAttachNode("tip"), hand);
    addSprite(rectangle(2, 2), Vec3(5, 0, 0), hand);

    // The sprite's own box leaves the attached child out; only the recursive one takes it in.
    EXPECT_TRUE(nearVec3(sprite->getAABB()._min, Vec3(-1, -1, -10)));
    EXPECT_TRUE(nearVec3(sprite->getAABB()._max, Vec3(1, 1, -10)));
    const AABB box = sprite->getAABBRecursively();
    // The child sits 5 to the right of the tip bone, which is 1 above the sprite.
    EXPECT_TRUE(nearVec3(box._min, Vec3(-1, -1, -10)));
    // The child covers x from 5 − 1 to 5 + 1 and, 1 up with the bone, y from 0 to 2. Joined with
    // the sprite's own box this reaches (6, 2), while the lower corner does not move.
    EXPECT_TRUE(nearVec3(box._max, Vec3(6, 2, -10)));
}

TEST_F(Sprite3DGLTest, ABillboardFacesTheCameraFromWhereverItLooks)
{
    BillBoard* billboard = BillBoard::create();
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->getMode(), BillBoard::Mode::VIEW_POINT_ORIENTED);
    billboard->setPosition3D(Vec3(0, 0, -10));
    scene->addChild(billboard);
    addSprite(rectangle(2, 2), Vec3::ZERO, billboard)->setColor(Color3B(255, 0, 0));
    billboard->setCameraMask(2);
    render();
    EXPECT_TRUE(seenAs(Vec3(0, 0, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(0.8f, 0.8f, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(1.3f, 0, -10), kBlack));

    // From the right, looking along −x: a plain square would be seen edge on (and culled from behind).
    camera->setPosition3D(Vec3(10, 0, -10));
    camera->setRotation3D(Vec3(0, 90, 0));
    render();
    EXPECT_TRUE(seenAs(Vec3(0, 0, -10), kRed));
    // Facing the camera, the square now lies in the plane x = 0 and spans z from −11 to −9. Both
    // points are inside it, and −11.3 is just past its edge.
    EXPECT_TRUE(seenAs(Vec3(0, 0.8f, -10.8f), kRed));
    EXPECT_TRUE(seenAs(Vec3(0, 0.8f, -9.2f), kRed));
    EXPECT_TRUE(seenAs(Vec3(0, 0, -11.3f), kBlack));
}

TEST_F(Sprite3DGLTest, AMotionStreakTrailsBehindItsMovingNode)
{
    MotionStreak3D* streak = MotionStreak3D::create(10, 0.5f, 1, Color3B(255, 255, 255), nullptr);
    streak->setOpaque(false);
    streak->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The strip gets its width along y: with a stroke of 1 it reaches 0.5 up and down, so y = 0.3
    // is covered and 0.8 is not.
    streak->setSweepAxis(Vec3(0, 1, 0));
    scene->addChild(streak);
    streak->setCameraMask(2);
    streak->setPosition3D(Vec3(-4, 0, -10));
    for (int step = 0; step <= 6; ++step) {
        streak->setPosition3D(Vec3(-4.0f + step, 0, -10));
        streak->update(0.01f);
        if (step == 2) {
            // Closer than the minimum segment: no new point.
            streak->setPosition3D(Vec3(-1.8f, 0, -10));
            streak->update(0.01f);
        }
    }
    // One point for each whole step from x = −4 to 2. The extra move to −1.8 is only 0.2 from the
    // point at −2, below the minimum of 0.5.
    EXPECT_EQ(streak->getPointCount(), 7u);
    render();
    // The wider tolerance leaves room for fading: the eight updates add up to 0.08 s of the 10 s
    // fade, about 2 of 255.
    EXPECT_TRUE(seenAs(Vec3(-3.5f, 0, -10), kWhite, 8));
    EXPECT_TRUE(seenAs(Vec3(1.5f, 0.3f, -10), kWhite, 8));
    EXPECT_TRUE(seenAs(Vec3(0, 0.8f, -10), kBlack));
    EXPECT_TRUE(seenAs(Vec3(-4.5f, 0, -10), kBlack));
    EXPECT_TRUE(seenAs(Vec3(2.5f, 0, -10), kBlack));

    // The points fade out and go.
    streak->update(10.0f);
    // Ten more seconds outlast the fade time of the whole trail. A single point makes no strip, so
    // the place it crossed is black again.
    EXPECT_EQ(streak->getPointCount(), 1u);
    render();
    EXPECT_TRUE(seenAs(Vec3(-1, 0, -10), kBlack));
}

TEST_F(Sprite3DGLTest, AParticleEffectDrawsBillboardsFacingTheCameraWithItsMaterialsTextureAndBlending)
{
    // The search paths belong to a shared instance, so they are kept here and put back once the
    // effect is loaded, before the assertions on it can end the test.
    const std::vector<std::string> searchPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setSearchPaths({folder.path()});
    ASSERT_TRUE(FileUtils::createDirectories(folder.path() + "data/effects"));
    // One white 2 × 2 particle at the origin, drawn with a green texture added to what is behind.
    writeFile("data/effects/glow.pu", "system glow\n{\n    technique\n    {\n        visual_particle_quota 1\n"
                                      "        material Green\n        emitter Point\n        {\n"
                                      "            emission_rate 100\n            time_to_live 10\n"
                                      "            velocity 0\n            all_particle_dimensions 2\n"
                                      "        }\n    }\n}\n");
    // The effect finds its look by name: "material Green" in the script picks this entry, which in
    // turn names the texture file written next.
    writeFile("data/pu_example.material", "material Green\n{\n    technique\n    {\n        pass\n        {\n"
                                          "            scene_blend add\n            texture_unit\n            {\n"
                                          "                texture green.png\n            }\n        }\n    }\n}\n");
    writePng("data/green.png", 2, 2, testsupport::solidPixels(2, 2, 0, 255, 0, 255));
    PUParticleSystem3D* system = PUParticleSystem3D::create("data/effects/glow.pu", "pu_example.material");
    FileUtils::getInstance()->setSearchPaths(searchPaths);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(0), nullptr);
    system->setPosition3D(Vec3(0, 0, -10));
    scene->addChild(system);
    system->setCameraMask(2);
    system->startParticleSystem();
    system->update(0.1f);
    // A rate of 100 a second would give 10 particles in 0.1 s, but the quota holds it to 1. Its
    // life of 10 s keeps it there for both frames.
    ASSERT_EQ(system->getAliveParticleCount(), 1u);
    addSprite(rectangle(8, 8), Vec3(0, 0, -12))->setColor(Color3B(255, 0, 0));
    render();
    // Additive blending: green over the red square behind gives yellow. At 1.3, outside the
    // particle's half size of 1, the red is unchanged.
    EXPECT_TRUE(seenAs(Vec3(0, 0, -10), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(seenAs(Vec3(0.8f, 0.8f, -10), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(seenAs(Vec3(1.3f, 0, -10), kRed));

    // From the right, looking along −x: the particle still shows its face.
    camera->setPosition3D(Vec3(10, 0, -10));
    camera->setRotation3D(Vec3(0, 90, 0));
    render();
    // From here the red square is seen at a slant. Its far edge is 2 to the side at a distance of
    // 14, which falls 2 × 10 / 14 = 1.43 from the middle in the particle's plane. The particle is
    // thus added to black and shows plain green, and −11.3 is still black.
    EXPECT_TRUE(seenAs(Vec3(0, 0.8f, -10.8f), kGreen));
    EXPECT_TRUE(seenAs(Vec3(0, 0.8f, -9.2f), kGreen));
    EXPECT_TRUE(seenAs(Vec3(0, 0, -11.3f), kBlack));
}

TEST_F(Sprite3DGLTest, AMeshOfMoreVerticesThanSixteenBitIndicesReachIsRefused)
{
    const std::vector<MeshVertexAttrib> position = {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3)};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Mesh::create(std::vector<float>(65536 * 3, 0.0f), 3, {0, 1, 2}, position), nullptr);
    // The whole captured text is compared, so any further output on stderr fails the test too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[MeshVertexData] a mesh of 65536 vertices is refused: 16-bit indices reach 65535\n");
    // The largest mesh taken: 65535 vertices, with an index that uses the last of them, 65534.
    EXPECT_NE(Mesh::create(std::vector<float>(65535 * 3, 0.0f), 3, {0, 1, 65534}, position), nullptr);

    // Other meshes a game's data could describe that would make the card read past the vertices.
    struct Case {
        std::vector<unsigned short> indices;
        std::vector<MeshVertexAttrib> attribs;
        const char* line;
    };
    const Case refused[] = {
        {{0, 1, 4}, position, "[MeshVertexData] a mesh of 4 vertices with an index 4 is refused\n"},
        {{0, 1, 2},
         {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3), attrib(16, 1)},
         "[MeshVertexData] a mesh with a vertex attribute of 1 values in slot 16 is refused\n"},
        {{0, 1, 2},
         {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3), attrib(GLProgram::VERTEX_ATTRIB_NORMAL, 5)},
         "[MeshVertexData] a mesh with a vertex attribute of 5 values in slot 6 is refused\n"},
        {{0, 1, 2}, {}, "[MeshVertexData] a mesh without vertex attributes is refused\n"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.line);
        // The floats a vertex needs are summed from the attributes, so the data is four vertices
        // long in each case and only the fault named in the line can cause the refusal. Position
        // and a one-value attribute give 4 floats a vertex, 16 in all; without attributes the data
        // is empty.
        int floats = 0;
        for (const MeshVertexAttrib& a : c.attribs) {
            floats += a.size;
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(Mesh::create(std::vector<float>(4 * static_cast<size_t>(floats), 0.0f), floats, c.indices, c.attribs),
                  nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST_F(Sprite3DGLTest, ASpriteOfACachedModelIsBuiltFromTheCacheEntry)
{
    auto* data = new Sprite3DData();
    data->nodedatas = new NodeDatas();
    auto* node = new NodeData();
    node->id = "box";
    auto* model = new ModelData();
    model->subMeshId = "1";
    node->modelNodeDatas.push_back(model);
    data->nodedatas->nodes.push_back(node);
    auto* mesh = new MeshData();
    mesh->vertex = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    mesh->attribs = {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3)};
    mesh->subMeshIndices = {{0, 1, 2, 0, 2, 3}};
    mesh->subMeshIds = {"1"};
    data->meshDatas = new MeshDatas();
    data->meshDatas->meshDatas.push_back(mesh);
    MeshVertexData* vertexData = MeshVertexData::create(*mesh);
    // Retained so that it stays alive while the cache entry points at it.
    vertexData->retain();
    data->meshVertexDatas.push_back(vertexData);
    ASSERT_TRUE(Sprite3DCache::getInstance()->addSprite3DData("meshes/box", data));

    // The test writes no model file under this name, so the sprite can only come from the entry
    // added above under the same key.
    Sprite3D* sprite = Sprite3D::create("meshes/box");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getMeshCount(), 1u);
    // The mesh takes its name from the node that uses it, not from the sub-mesh id "1".
    EXPECT_EQ(sprite->getMesh()->getName(), "box");
    sprite->setPosition3D(Vec3(0, 0, -10));
    sprite->setCameraMask(2);
    scene->addChild(sprite);
    render();
    EXPECT_TRUE(seenAs(Vec3(0.5f, 0.5f, -10), kWhite));

    testing::internal::CaptureStderr();
    // A name that is not in the cache goes on to the file readers and is refused there with one
    // line.
    EXPECT_EQ(Sprite3D::create("meshes/none.c3b"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Sprite3D] no reader for the model file: meshes/none.c3b\n");
}

TEST_F(Sprite3DGLTest, MeshesSharingOneProgramStateEachDrawWithTheirOwnTintAndTexture)
{
    Sprite3D* red = addSprite(rectangle(2, 2), Vec3(-2, 0, -10));
    Sprite3D* blue = addSprite(rectangle(2, 2), Vec3(2, 0, -10));
    Sprite3D* textured = addSprite(rectangle(2, 2), Vec3(0, 2, -10));
    // From here the three sprites share one state object. Tint and texture must be applied for
    // each draw; kept in the shared state, the last values set would show on all three squares.
    blue->setGLProgramState(red->getGLProgramState());
    textured->setGLProgramState(red->getGLProgramState());
    ASSERT_EQ(blue->getGLProgramState(), red->getGLProgramState());
    red->setColor(Color3B(255, 0, 0));
    blue->setColor(Color3B(0, 0, 255));
    textured->setTexture(redGreenTexture());
    render();
    EXPECT_TRUE(seenAs(Vec3(-2, 0, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(2, 0, -10), kBlue));
    // The textured square is centred on x = 0, so 0.5 falls in the green half of its texture.
    EXPECT_TRUE(seenAs(Vec3(0.5f, 2, -10), kGreen));
    // The two untextured ones keep the white texture although the last one queued set another.
    EXPECT_TRUE(seenAs(Vec3(-1.5f, 0, -10), kRed));
    EXPECT_TRUE(seenAs(Vec3(2.5f, 0, -10), kBlue));
}
