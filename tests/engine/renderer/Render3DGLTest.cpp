/*
 * Tests 3D rendering end to end: each test that draws builds a small scene, renders a frame and
 * reads window pixels where known world points should appear. The fixture makes vertex arrays,
 * materials, mesh nodes and cameras; the two node classes queue a mesh command or a callback when
 * the scene is drawn. Scene order matters throughout, because opaque meshes and callbacks run in
 * the order their nodes were added, so a callback can change state for the meshes after it.
 * Expected colours follow from the uniforms, blend factors and depths set in each test. The colour
 * target and uniform cache tests draw no scene and check those objects directly.
 */
#include "engine/director/Director.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// Sets both the camera's aspect ratio and the scale of projected pixels, so it has to match the
// real window. Its centre, pixel (568, 320), is read directly in the shadow test.
const Size kWindow(1136, 640);
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// Shader files as the game ships them: no version line.
const char* const kColourVertex = R"(in vec4 a_position;
uniform mat4 CC_MVPMatrix;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// The uniform is written out unchanged, with no lighting, so an unblended pixel equals the
// material colour and the expected values can be worked out by hand.
const char* const kColourFragment = R"(uniform vec4 diffuseColor;
out vec4 fragColor;
void main()
{
    fragColor = diffuseColor;
}
)";

// A lit surface that darkens where the shadow map says the light is blocked.
const char* const kShadowedVertex = R"(in vec4 a_position;
uniform mat4 CC_MVPMatrix;
uniform mat4 CC_MVMatrix;
uniform mat4 worldToLightViewportTexCoord;
out vec4 v_shadowCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_shadowCoord = worldToLightViewportTexCoord * (CC_MVMatrix * a_position);
}
)";

// The sampler compares the given depth with the stored one and returns how much light passes.
// Subtracting 0.005 keeps a surface from shadowing itself through rounding. Full light gives 0.3 +
// 0.7 = 1.0, full shadow 0.3, which is about 76 of 255 for white. There is no division by w, so
// the light's projection must be orthographic. Without the define the surface is fully lit.
const char* const kShadowedFragment = R"(in vec4 v_shadowCoord;
uniform vec4 diffuseColor;
#ifdef VX_PCF_SHADOWS
uniform sampler2DShadow shadowMapTexture;
#endif
out vec4 fragColor;
void main()
{
    float lit = 1.0;
#ifdef VX_PCF_SHADOWS
    lit = texture(shadowMapTexture, vec3(v_shadowCoord.xy, v_shadowCoord.z - 0.005));
#endif
    fragColor = vec4(diffuseColor.rgb * (0.3 + 0.7 * lit), 1.0);
}
)";

// A mesh of the scene graph: its triangles drawn with a material through a mesh command.
class MeshNode : public Node {
public:
    static MeshNode* create(Material* material, GLuint vertexArray, size_t indexCount)
    {
        auto* node = new MeshNode();
        node->_material = material;
        // The node holds its own reference to the material until its destructor, so the material
        // outlives the autorelease pool for as long as the node can still draw it.
        material->retain();
        node->_vertexArray = vertexArray;
        node->_indexCount = indexCount;
        node->autorelease();
        return node;
    }
    ~MeshNode() override { _material->release(); }

    // Fills the member command afresh at each call and queues its address, so the node must stay
    // alive until the renderer has run the queue. The public switches are read here, which means a
    // change to them takes effect at the next render.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
    {
        _command.init(_globalZOrder, _material, _vertexArray, GL_TRIANGLES, GL_UNSIGNED_SHORT, _indexCount, 0,
                      transform, flags);
        _command.setTransparent(transparent);
        // The last argument names the uniform that becomes the second per-instance colour when
        // meshes are drawn together. With a null program the mesh is drawn on its own.
        _command.setInstancing(instanced, instancingKey, "tint");
        renderer->addCommand(&_command);
    }

    bool transparent = false;
    GLProgram* instanced = nullptr;
    // Neighbouring meshes with equal keys may be merged into one draw, so two meshes may share a
    // key only if all their uniforms other than the per-instance ones are equal.
    std::uintptr_t instancingKey = 0;

private:
    Material* _material = nullptr;
    GLuint _vertexArray = 0;
    size_t _indexCount = 0;
    MeshCommand _command;
};

// A node that queues one custom command of the opaque 3D group at its place in the drawing order.
class CommandNode : public Node {
public:
    static CommandNode* create(std::function<void()> func)
    {
        auto* node = new CommandNode();
        // The callback is kept in the node's command and may run once per frame, so whatever it
        // captures by reference must outlive the last render.
        node->_command.func = std::move(func);
        node->autorelease();
        return node;
    }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
    {
        _command.init(0.0f, transform, flags);
        // These two switches put the callback among the opaque meshes. In another group it would
        // run before or after all of them, and a pair of callbacks could no longer enclose the
        // meshes added between them.
        _command.set3D(true);
        _command.setTransparent(false);
        renderer->addCommand(&_command);
    }

private:
    CustomCommand _command;
};

// Plain handles without ownership: the fixture deletes the vertex array and buffers in TearDown,
// so one Mesh can be copied and shared by many nodes within a test.
struct Mesh {
    GLuint vertexArray = 0;
    size_t indexCount = 0;
};

class Render3DGLTest : public testsupport::Scene2DGLTest {
protected:
    // The OpenGL names are deleted before the base class tears down its own setup. Both lists may
    // be empty, in which case the calls delete nothing.
    void TearDown() override
    {
        glDeleteVertexArrays(static_cast<GLsizei>(_arrays.size()), _arrays.data());
        glDeleteBuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
        Scene2DGLTest::TearDown();
    }

    // A mesh of squares, each given by its centre and two half-side vectors u, v: counter-clockwise
    // (its front) seen from where u × v points.
    Mesh squares(const std::vector<std::array<Vec3, 3>>& faces)
    {
        std::vector<Vec3> positions;
        std::vector<GLushort> indices;
        for (const auto& [centre, u, v] : faces) {
            // Each face adds four corners and six indices counted from its own first corner: the
            // second face starts at 4 and gets 4, 5, 6 and 4, 6, 7. The indices are 16 bits wide,
            // so a mesh can hold at most 65536 corners, or 16384 faces.
            const auto first = static_cast<GLushort>(positions.size());
            // The corners go round the square in order, from −u−v through +u−v and +u+v to −u+v.
            // Swapping u and v reverses the winding and turns the face round.
            positions.insert(positions.end(), {centre - u - v, centre + u - v, centre + u + v, centre - u + v});
            indices.insert(indices.end(), {first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 2),
                                           first, static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 3)});
        }
        Mesh mesh;
        GLuint buffers[2] = {};
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(2, buffers);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        // The element buffer binding is stored in the bound vertex array, so it has to be made
        // while the array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        // The vertex array is unbound first and so keeps its index buffer. Unbinding the array
        // buffer afterwards is harmless, because the attribute pointer already recorded which
        // buffer it reads.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        _arrays.push_back(mesh.vertexArray);
        _buffers.insert(_buffers.end(), buffers, buffers + 2);
        mesh.indexCount = indices.size();
        return mesh;
    }

    // A cube of the half size around the origin, faces outwards.
    Mesh cube(float h)
    {
        const Vec3 x(h, 0, 0);
        const Vec3 y(0, h, 0);
        const Vec3 z(0, 0, h);
        // In each entry u × v equals the centre direction, for instance x × y = z and y × x = −z,
        // so culling removes the inner sides. A cube of half size 1 at z = −10 has its front face
        // at z = −9, which is why the tests look at points there.
        return squares({{z, x, y}, {-z, y, x}, {x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}});
    }
    // A w × h rectangle in the plane z = 0, facing +z.
    Mesh rectangle(float w, float h) { return squares({{Vec3::ZERO, Vec3(w / 2, 0, 0), Vec3(0, h / 2, 0)}}); }
    // A square of the half size in the plane y = 0, facing +y.
    Mesh floor(float h) { return squares({{Vec3::ZERO, Vec3(0, 0, h), Vec3(h, 0, 0)}}); }

    // Each call builds a new program, so materials made here never share one. Tests about sharing
    // a program create their states from a single program themselves.
    Material* colourMaterial(const Color4F& colour)
    {
        GLProgram* program = GLProgram::createWithByteArrays(kColourVertex, kColourFragment);
        EXPECT_NE(program, nullptr);
        GLProgramState* state = GLProgramState::create(program);
        state->setUniformVec4("diffuseColor", Vec4(colour.r, colour.g, colour.b, colour.a));
        return Material::createWithGLStateProgram(state);
    }

    // The node goes to the end of the scene, and for opaque meshes that place is also the drawing
    // order. It is returned so that callers can still rotate it or set its switches before
    // rendering. The default mask 2 matches the default camera flag.
    MeshNode* addMesh(const Mesh& mesh, Material* material, const Vec3& position, unsigned short mask = 2)
    {
        MeshNode* node = MeshNode::create(material, mesh.vertexArray, mesh.indexCount);
        node->setPosition3D(position);
        node->setCameraMask(mask);
        scene->addChild(node);
        return node;
    }

    // A perspective camera at the origin looking down −z, drawing the nodes of mask 2.
    Camera* addCamera(CameraFlag flag = CameraFlag::USER1)
    {
        // With a 60 degree field of view the camera sees about 5.8 units up and down and 10.2 to
        // each side at distance 10. Meshes must lie between 1 and 100 units away to be drawn.
        Camera* camera = Camera::createPerspective(60, kWindow.width / kWindow.height, 1, 100);
        camera->setCameraFlag(flag);
        camera->setDepth(0);
        scene->addChild(camera);
        return camera;
    }

    // The window pixel where the camera shows a world point.
    static Vec2 pixelOf(const Camera* camera, const Vec3& world)
    {
        Vec2 pixel;
        camera->project(kWindow, &world, &pixel);
        return pixel;
    }

    // The point is only projected, not tested for being hidden, so it should lie on the surface
    // expected in front. Coordinates are cut to whole pixels, so choose points well inside a shape
    // rather than on its edge.
    testing::AssertionResult seenAs(const Camera* camera, const Vec3& world, const Color4B& colour)
    {
        const Vec2 p = pixelOf(camera, world);
        return pixelNear(static_cast<int>(p.x), static_cast<int>(p.y), colour, 3);
    }

private:
    std::vector<GLuint> _arrays;
    std::vector<GLuint> _buffers;
};

} // namespace

TEST_F(Render3DGLTest, EachCameraShowsOnlyTheNodesOfItsMask)
{
    Camera* first = addCamera(CameraFlag::USER1);
    // The second camera is rolled half a turn: what the first shows at the top left it would show at
    // the bottom right.
    Camera* second = addCamera(CameraFlag::USER2);
    // The roll maps (x, y) on the screen to (−x, −y). The green box at (3, 2) therefore appears at
    // (−3, −2), clear of the red one at (−3, 2), and a box drawn by the wrong camera would show up
    // at a place expected to be black.
    second->setRotation3D(Vec3(0, 0, 180));
    const Mesh box = cube(1);
    addMesh(box, colourMaterial(Color4F(1, 0, 0, 1)), Vec3(-3, 2, -10), 2);
    addMesh(box, colourMaterial(Color4F(0, 1, 0, 1)), Vec3(3, 2, -10), 4);
    addMesh(box, colourMaterial(Color4F(0, 0, 1, 1)), Vec3(0, -2, -10), 8); // no camera of flag 8
    render();
    EXPECT_TRUE(seenAs(first, Vec3(-3, 2, -9), kRed));
    EXPECT_TRUE(seenAs(first, Vec3(3, 2, -9), kBlack));
    EXPECT_TRUE(seenAs(second, Vec3(3, 2, -9), kGreen));
    EXPECT_TRUE(seenAs(second, Vec3(-3, 2, -9), kBlack));
    EXPECT_TRUE(seenAs(first, Vec3(0, -2, -9), kBlack));
    EXPECT_TRUE(seenAs(second, Vec3(0, -2, -9), kBlack));

    // The next frame must start cleared and skip the hidden camera; otherwise the green box would
    // still be visible where black is expected.
    second->setVisible(false);
    render();
    EXPECT_TRUE(seenAs(second, Vec3(3, 2, -9), kBlack));
    EXPECT_TRUE(seenAs(first, Vec3(-3, 2, -9), kRed));
}

TEST_F(Render3DGLTest, OpaqueThenTransparentBackToFrontThenTwoDimensionalByGlobalZ)
{
    Camera* camera = addCamera();
    // Queued in the wrong order on purpose: the sprite, the near see-through square, the far one, the cube.
    Sprite* sprite = addBox(Color3B(255, 255, 255), 0, 0, 2);
    sprite->setPosition3D(Vec3(-6, -4, -30)); // behind everything, yet drawn last
    sprite->setCameraMask(2);
    // Raises the sprite above global z 0, where the meshes are, so it is drawn after them. Drawn
    // earlier, it would be tinted by the far square, which covers this part of the view.
    sprite->setGlobalZOrder(1.0f);
    Material* nearMaterial = colourMaterial(Color4F(0, 0, 1, 0.5f));
    Material* farMaterial = colourMaterial(Color4F(0, 1, 0, 0.5f));
    for (Material* seeThrough : {nearMaterial, farMaterial}) {
        RenderState::StateBlock* block = seeThrough->getStateBlock();
        block->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // A see-through square that wrote depth would hide things behind it that are drawn later,
        // although they should show through.
        block->setDepthWrite(false);
    }
    addMesh(rectangle(2, 2), nearMaterial, Vec3(1, 0, -6))->transparent = true;
    addMesh(rectangle(40, 30), farMaterial, Vec3(0, 0, -20))->transparent = true;
    addMesh(cube(2), colourMaterial(Color4F(1, 0, 0, 1)), Vec3(0, 0, -10));
    render();
    // Half blue over opaque red gives 0.5 × 255 = 128 in each of the two channels; half green over
    // the black background gives 128 green.
    const Color4B redUnderBlue(128, 0, 128, 255);
    const Color4B greenOverBlack(0, 128, 0, 255);
    // The cube hides the far square; the near square tints the cube.
    EXPECT_TRUE(seenAs(camera, Vec3(-1.5f, 0, -8), kRed));
    // Seen from the origin, x = 1.2 at depth 6 falls on x = 1.6 at depth 8, inside the cube's
    // front face, so the blue is blended over red. The first point, with negative x, misses the
    // near square.
    EXPECT_TRUE(seenAs(camera, Vec3(1.2f, 0, -6), redUnderBlue));
    EXPECT_TRUE(seenAs(camera, Vec3(-8, 5, -20), greenOverBlack));
    EXPECT_TRUE(seenAs(camera, Vec3(-6, -4, -30), Color4B(255, 255, 255, 255)));
}

TEST_F(Render3DGLTest, ACommandPairChangesTheProjectionOfTheMeshesBetweenThem)
{
    Camera* camera = addCamera();
    Director* director = Director::getInstance();
    const Mesh box = cube(1);
    addMesh(box, colourMaterial(Color4F(1, 0, 0, 1)), Vec3(-4, 0, -10));
    CommandNode* shiftOn = CommandNode::create([director] {
        // The projection in force when the command runs (the camera's), moved 4 to the right.
        const Mat4 shifted =
            director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * Mat4::createTranslation(4, 0, 0);
        // Pushing before loading keeps the camera's matrix underneath for the second callback to
        // restore with its pop. Without that pop the blue cube would be shifted too and missed at
        // (4, 3).
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, shifted);
    });
    CommandNode* shiftOff =
        CommandNode::create([director] { director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION); });
    shiftOn->setCameraMask(2);
    scene->addChild(shiftOn);
    addMesh(box, colourMaterial(Color4F(0, 1, 0, 1)), Vec3(0, 0, -10));
    shiftOff->setCameraMask(2);
    scene->addChild(shiftOff);
    addMesh(box, colourMaterial(Color4F(0, 0, 1, 1)), Vec3(4, 3, -10));
    render();
    EXPECT_TRUE(seenAs(camera, Vec3(-4, 0, -9), kRed));
    EXPECT_TRUE(seenAs(camera, Vec3(0, 0, -9), kBlack));
    EXPECT_TRUE(seenAs(camera, Vec3(4, 0, -9), kGreen));
    EXPECT_TRUE(seenAs(camera, Vec3(4, 3, -9), kBlue));
}

TEST_F(Render3DGLTest, ADepthPassIntoAShadowMapDarkensTheLitPassWhereTheLightIsBlocked)
{
    // The main camera 20 above the floor looking straight down; the light looks down too.
    Camera* camera = addCamera();
    camera->setPosition3D(Vec3(0, 20, 0));
    camera->setRotation3D(Vec3(-90, 0, 0));
    Mat4 lightView;
    Mat4::createLookAt(Vec3(0, 30, 0), Vec3::ZERO, Vec3(0, 0, -1), &lightView);
    Mat4 lightProjection;
    Mat4::createOrthographicOffCenter(-15, 15, -15, 15, 1, 60, &lightProjection);
    // The light's view is folded into the matrix loaded as projection, so the meshes' own
    // transforms must stay in world space. The shadowed shader depends on the same thing when it
    // applies the light matrix to CC_MVMatrix * a_position.
    const Mat4 lightViewProjection = lightProjection * lightView;
    // Maps each light space coordinate from −1..1 to 0..1, the range of texture coordinates and
    // stored depth: −1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
    const Mat4 bias(0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0, 1);

    FrameBuffer* shadowMap = FrameBuffer::createDepthOnly(2048, 2048, true);
    ASSERT_NE(shadowMap, nullptr);
    // The reference is held because the callbacks use the map during render(); it is given back at
    // the end of the test.
    shadowMap->retain();
    GLint compareMode = 0;
    glBindTexture(GL_TEXTURE_2D, shadowMap->getDepthTexture());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compareMode);
    // A sampler2DShadow gives defined results only when the depth texture has comparison switched
    // on.
    EXPECT_EQ(compareMode, GL_COMPARE_REF_TO_TEXTURE);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The state the pass must leave as it found it.
    struct GLState {
        GLint framebuffer = -1;
        GLint viewport[4] = {};
        GLboolean depthWrite = GL_FALSE;
        GLfloat clearDepth = -1.0f;
    };
    auto readState = [] {
        GLState state;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &state.framebuffer);
        glGetIntegerv(GL_VIEWPORT, state.viewport);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &state.depthWrite);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &state.clearDepth);
        return state;
    };
    GLState before;
    GLState after;
    Director* director = Director::getInstance();
    // Captures locals by reference, so this callback and the next may run only while the test
    // function is still active, as they do in the single render() below.
    CommandNode* begin = CommandNode::create([&] {
        // An unusual clear depth is set before the state is read, so the later check can tell a
        // restored value from the default of 1.
        glClearDepth(0.75);
        before = readState();
        shadowMap->begin();
        shadowMap->clearDepth();
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, lightViewProjection);
    });
    CommandNode* end = CommandNode::create([&] {
        // Undoes the first callback in reverse order. The state is read again only after end(),
        // and before the clear depth returns to 1, so that the comparison sees what end() left
        // behind.
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        shadowMap->end();
        after = readState();
        glClearDepth(1.0);
    });
    begin->setCameraMask(2);
    end->setCameraMask(2);

    // The caster, 10 above the floor, drawn into the shadow map only.
    scene->addChild(begin);
    // It has to sit between the two callbacks. Drawn into the window instead, this white square
    // would cover the centre pixel and make it bright. In the light's depth range of 1 to 60 it
    // lies at 19/59 ≈ 0.32 and the floor at 29/59 ≈ 0.49, a gap far wider than the shader's 0.005.
    addMesh(floor(2), colourMaterial(Color4F(1, 1, 1, 1)), Vec3(0, 10, 0));
    scene->addChild(end);

    GLProgram* program =
        GLProgram::createWithByteArrays(kShadowedVertex, kShadowedFragment, "#define VX_PCF_SHADOWS\n");
    ASSERT_NE(program, nullptr);
    GLProgramState* lit = GLProgramState::create(program);
    lit->setUniformVec4("diffuseColor", Vec4(1, 1, 1, 1));
    lit->setUniformMat4("worldToLightViewportTexCoord", bias * lightViewProjection);
    int binds = 0;
    lit->setUniformCallback("shadowMapTexture", [&](GLProgram* p, const GLProgram::Uniform* uniform) {
        // The map must not be sampled while it is the target being drawn into, so the callback
        // does nothing during the depth pass.
        if (shadowMap->isInUse()) {
            return;
        }
        ++binds;
        // The sampler uniform and the texture must name the same unit, here 4. Unit 0 is made
        // active again afterwards so that later texture binds go where other code expects.
        p->setUniformLocationWith1i(uniform->location, 4);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, shadowMap->getDepthTexture());
        glActiveTexture(GL_TEXTURE0);
    });
    addMesh(floor(12), Material::createWithGLStateProgram(lit), Vec3::ZERO);

    render();
    // The window centre shows the floor at the origin, right below the caster. The reference point
    // x = 8 is outside the caster's ±2 but still on the floor's ±12.
    const Color4B shadowed = readPixel(568, 320);
    const Vec2 litPixel = pixelOf(camera, Vec3(8, 0, 0));
    const Color4B reference = readPixel(static_cast<int>(litPixel.x), static_cast<int>(litPixel.y));
    EXPECT_GT(reference.r, 240);
    EXPECT_LT(shadowed.r, 100);
    // One lit mesh drawn in one frame applies its state once, outside the depth pass.
    EXPECT_EQ(binds, 1);

    EXPECT_EQ(after.framebuffer, before.framebuffer);
    EXPECT_EQ(std::vector<GLint>(after.viewport, after.viewport + 4),
              std::vector<GLint>(before.viewport, before.viewport + 4));
    EXPECT_EQ(after.depthWrite, before.depthWrite);
    EXPECT_FLOAT_EQ(after.clearDepth, 0.75f);
    EXPECT_EQ(before.viewport[2], Camera::getDefaultViewport().width);
    shadowMap->release();
}

TEST_F(Render3DGLTest, MaterialSwitchesDecideBlendingCullingAndDepth)
{
    Camera* camera = addCamera();
    addMesh(rectangle(60, 40), colourMaterial(Color4F(0, 1, 0, 1)), Vec3(0, 0, -20)); // green backdrop
    const Mesh square = rectangle(1.5f, 1.5f);
    const Color4F halfRed(1, 0, 0, 0.5f);
    struct BlendCase {
        BlendFunc blend;
        Color4B seen;
    };
    // Half red (1, 0, 0, 0.5) over the green backdrop: without blending red replaces green;
    // premultiplied gives full red plus half green; non-premultiplied halves both; additive adds
    // half red to full green.
    const BlendCase blends[] = {
        {BlendFunc::DISABLE, Color4B(255, 0, 0, 255)},
        {BlendFunc::ALPHA_PREMULTIPLIED, Color4B(255, 128, 0, 255)},
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(128, 128, 0, 255)},
        {BlendFunc::ADDITIVE, Color4B(128, 255, 0, 255)},
    };
    for (size_t i = 0; i < std::size(blends); ++i) {
        Material* material = colourMaterial(halfRed);
        // Blending is set on the pass here, while culling and depth test below are set on the
        // material, so switches at both levels have to reach the draw.
        material->getTechnique()->getPassByIndex(0)->getStateBlock()->setBlendFunc(blends[i].blend);
        // These squares stay in the opaque group, so they blend correctly only because the
        // backdrop was added, and thus drawn, before them. They are 1.5 wide and 2 apart, which
        // keeps them from overlapping.
        addMesh(square, material, Vec3(-6.0f + 2.0f * static_cast<float>(i), 2, -10));
    }
    // Turned away from the camera: culled unless culling is off.
    const Color4F red(1, 0, 0, 1);
    addMesh(square, colourMaterial(red), Vec3(-6, -2, -10))->setRotation3D(Vec3(0, 180, 0));
    Material* twoSided = colourMaterial(red);
    twoSided->getStateBlock()->setCullFace(false);
    addMesh(square, twoSided, Vec3(-4, -2, -10))->setRotation3D(Vec3(0, 180, 0));
    // Behind the backdrop: hidden unless the depth test is off.
    addMesh(square, colourMaterial(red), Vec3(0, -2, -30));
    Material* noDepthTest = colourMaterial(red);
    // Without the depth test the last mesh drawn wins, so this square shows only because it was
    // added after the backdrop in front of it.
    noDepthTest->getStateBlock()->setDepthTest(false);
    addMesh(square, noDepthTest, Vec3(3, -3, -30));
    render();
    for (size_t i = 0; i < std::size(blends); ++i) {
        EXPECT_TRUE(seenAs(camera, Vec3(-6.0f + 2.0f * static_cast<float>(i), 2, -10), blends[i].seen)) << i;
    }
    EXPECT_TRUE(seenAs(camera, Vec3(-6, -2, -10), kGreen));
    EXPECT_TRUE(seenAs(camera, Vec3(-4, -2, -10), kRed));
    EXPECT_TRUE(seenAs(camera, Vec3(0, -2, -30), kGreen));
    EXPECT_TRUE(seenAs(camera, Vec3(3, -3, -30), kRed));

    // While 2D only is on, 3D commands go without depth test: the hidden square is drawn over the backdrop.
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->set2DOnly(true);
    render();
    // Switched back before the check, because the renderer belongs to the shared Director and the
    // setting would otherwise carry over into later tests.
    renderer->set2DOnly(false);
    EXPECT_TRUE(seenAs(camera, Vec3(0, -2, -30), kRed));
}

TEST_F(Render3DGLTest, AClonedMaterialDrawsAsItsSourceDidAndThenGoesItsOwnWay)
{
    Camera* camera = addCamera();
    addMesh(rectangle(60, 40), colourMaterial(Color4F(0, 1, 0, 1)), Vec3(0, 0, -20)); // green backdrop
    const Mesh square = rectangle(1.5f, 1.5f);
    Material* source = colourMaterial(Color4F(1, 0, 0, 0.5f));
    source->setName("Source");
    source->getTechnique()->getPassByIndex(0)->getStateBlock()->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The blend function sits on the pass and the culling switch on the material, so the clone
    // looks right only if both levels were copied.
    source->getStateBlock()->setCullFace(false);
    Material* clone = source->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getName(), "Source");
    ASSERT_EQ(clone->getTechniques().size(), 1u);
    Pass* pass = clone->getTechnique()->getPassByIndex(0);
    ASSERT_NE(pass, nullptr);
    // The clone needs its own program state, or a uniform set on the source would recolour it as
    // well. The compiled program holds no per-material choice and is shared.
    EXPECT_NE(pass->getGLProgramState(), source->getTechnique()->getPassByIndex(0)->getGLProgramState());
    EXPECT_EQ(pass->getGLProgramState()->getGLProgram(),
              source->getTechnique()->getPassByIndex(0)->getGLProgramState()->getGLProgram());
    // Blended and two-sided as the source, turned away from the camera.
    addMesh(square, source, Vec3(-2, 0, -10))->setRotation3D(Vec3(0, 180, 0));
    addMesh(square, clone, Vec3(2, 0, -10))->setRotation3D(Vec3(0, 180, 0));
    render();
    EXPECT_TRUE(seenAs(camera, Vec3(-2, 0, -10), Color4B(128, 128, 0, 255)));
    EXPECT_TRUE(seenAs(camera, Vec3(2, 0, -10), Color4B(128, 128, 0, 255)));

    // Changing the source's colour and switches leaves the clone as it was.
    source->getTechnique()->getPassByIndex(0)->getGLProgramState()->setUniformVec4("diffuseColor", Vec4(0, 0, 1, 1));
    source->getTechnique()->getPassByIndex(0)->getStateBlock()->setBlendFunc(BlendFunc::DISABLE);
    render();
    EXPECT_TRUE(seenAs(camera, Vec3(-2, 0, -10), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(seenAs(camera, Vec3(2, 0, -10), Color4B(128, 128, 0, 255)));
}

TEST_F(Render3DGLTest, AColourTargetTakesDrawingAndGivesTheWindowBack)
{
    EXPECT_EQ(FrameBuffer::createWithColor(0, 8), nullptr);
    FrameBuffer* target = FrameBuffer::createWithColor(8, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getDepthTexture(), 0u);
    GLint viewportBefore[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewportBefore);
    // A clear colour different from the one passed to clear() below, so the check for 0.3 in blue
    // shows that the old value was put back.
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);

    target->begin();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8);
    EXPECT_EQ(viewport[3], 4);
    target->clear(Color4F(0, 0, 1, 1));
    target->end();

    GLint framebuffer = -1;
    GLint viewportAfter[4] = {};
    GLfloat clearColour[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(std::vector<GLint>(viewportAfter, viewportAfter + 4),
              std::vector<GLint>(viewportBefore, viewportBefore + 4));
    EXPECT_FLOAT_EQ(clearColour[2], 0.3f);

    // Eight by four texels of four bytes make 128 bytes. Index 2 is the blue of the first texel
    // and index 124 the red of the last, so both ends of the image are checked.
    std::vector<unsigned char> pixels(8 * 4 * 4);
    glBindTexture(GL_TEXTURE_2D, target->getColorTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[pixels.size() - 4], 0);
}

TEST_F(Render3DGLTest, DrawsSharingAProgramKeepTheirOwnStateAroundCommandsThatChangeIt)
{
    // The renderer sends a draw only the state that differs from the draw before; a custom command
    // between two draws changes OpenGL behind its back, and the draw after it is still drawn right.
    Camera* camera = addCamera();
    GLProgram* program = GLProgram::createWithByteArrays(kColourVertex, kColourFragment);
    ASSERT_NE(program, nullptr);
    const auto material = [program](const Color4F& colour) {
        GLProgramState* state = GLProgramState::create(program);
        state->setUniformVec4("diffuseColor", Vec4(colour.r, colour.g, colour.b, colour.a));
        return Material::createWithGLStateProgram(state);
    };
    Material* red = material(Color4F(1, 0, 0, 1));
    const Mesh box = cube(1);
    addMesh(box, red, Vec3(-6, 0, -10));
    addMesh(box, material(Color4F(0, 1, 0, 1)), Vec3(-3, 0, -10));
    // Red comes back after green with the same program, so its colour has to be sent again
    // although this material was drawn before.
    addMesh(box, red, Vec3(0, 0, -10));
    const GLint colour = program->getUniformLocation("diffuseColor");
    CommandNode* meddler = CommandNode::create([program, colour] {
        glUseProgram(program->getProgram());
        // Overwrites the colour held by the shared program. The draws on either side use the same
        // red material, so comparing materials alone would find nothing to send and the next box
        // would come out blue.
        glUniform4f(colour, 0, 0, 1, 1);
        glUseProgram(0);
        glEnable(GL_BLEND);
        // Each of these settings would spoil the next box if it stayed: zero blend factors give
        // black, front culling removes the visible faces, and a depth function of never rejects
        // all pixels.
        glBlendFunc(GL_ZERO, GL_ZERO);
        glCullFace(GL_FRONT);
        glDepthFunc(GL_NEVER);
        glBindVertexArray(0);
    });
    meddler->setCameraMask(2);
    scene->addChild(meddler);
    addMesh(box, red, Vec3(3, 0, -10));
    addMesh(box, material(Color4F(0, 1, 0, 1)), Vec3(6, 0, -10));
    // The second frame checks that nothing the callback changed in the first one carries over.
    for (int frame = 0; frame < 2; ++frame) {
        render();
        EXPECT_TRUE(seenAs(camera, Vec3(-6, 0, -9), kRed));
        EXPECT_TRUE(seenAs(camera, Vec3(-3, 0, -9), kGreen));
        EXPECT_TRUE(seenAs(camera, Vec3(0, 0, -9), kRed));
        EXPECT_TRUE(seenAs(camera, Vec3(3, 0, -9), kRed));
        EXPECT_TRUE(seenAs(camera, Vec3(6, 0, -9), kGreen));
    }
}

// A mesh command keeps the values of the moment it was queued only until it
// is drawn: a state changed after its mesh was drawn changes its own values
// in place, where it copied all of them at every change before (a script
// recolouring 20,000 drawn models copied them all every update).
TEST_F(Render3DGLTest, AStateChangedAfterItsMeshWasDrawnChangesItsOwnValues)
{
    Camera* camera = addCamera();
    Material* material = colourMaterial(Color4F(1, 0, 0, 1));
    GLProgramState* state = material->getTechnique()->getPassByIndex(0)->getGLProgramState();
    addMesh(cube(1), material, Vec3(0, 0, -10));
    for (const Color4B& colour : {kGreen, kBlue}) {
        render();
        // Taken after the render, once the queued command no longer needs the values. An equal
        // address after the change shows that they were altered in place; the second render then
        // shows that the new colour is really used.
        const GLProgramState::Values* drawn = &state->getValues();
        state->setUniformVec4("diffuseColor", Vec4(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1));
        EXPECT_EQ(&state->getValues(), drawn);
        render();
        EXPECT_TRUE(seenAs(camera, Vec3(0, 0, -9), colour));
    }
}

TEST_F(Render3DGLTest, AProgramIsSentAValueItHoldsOnlyOutsideTheRenderersRun)
{
    GLProgram* program = GLProgram::createWithByteArrays(kColourVertex, kColourFragment);
    ASSERT_NE(program, nullptr);
    const GLint colour = program->getUniformLocation("diffuseColor");
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    // Asking also records: an answer of true means the caller must now send the value, and within
    // a run the same question next gives false. The two questions before begin() leave nothing
    // remembered, so the first one inside the run is true again.
    EXPECT_TRUE(program->needsUniform(colour, red, sizeof(red)));
    EXPECT_TRUE(program->needsUniform(colour, red, sizeof(red))); // outside the run: always
    GLStateCache::begin();
    EXPECT_TRUE(program->needsUniform(colour, red, sizeof(red)));
    EXPECT_FALSE(program->needsUniform(colour, red, sizeof(red)));
    EXPECT_TRUE(program->needsUniform(colour, green, sizeof(green)));
    EXPECT_TRUE(program->needsUniform(colour, red, 3 * sizeof(float))); // fewer components
    EXPECT_FALSE(program->needsUniform(colour, red, 3 * sizeof(float)));
    // Forgetting drops what was remembered, so the same three floats must be sent once more.
    GLStateCache::forget();
    EXPECT_TRUE(program->needsUniform(colour, red, 3 * sizeof(float)));
    GLStateCache::setEnabled(false);
    EXPECT_TRUE(program->needsUniform(colour, red, 3 * sizeof(float)));
    EXPECT_TRUE(program->needsUniform(colour, red, 3 * sizeof(float)));
    // The switch is shared by the whole program, so it is turned on again before the run ends and
    // later tests find the cache working.
    GLStateCache::setEnabled(true);
    GLStateCache::end();
    EXPECT_FALSE(GLStateCache::isRemembering());
}

TEST_F(Render3DGLTest, MeshesOfOneKeyNextToEachOtherAreDrawnInOneInstancedDraw)
{
    // Drawn alone: transform and colours as uniforms; together: per instance.
    const char* const single = R"(in vec4 a_position;
uniform mat4 CC_PMatrix;
uniform mat4 CC_MVMatrix;
uniform vec4 u_color;
uniform vec4 tint;
flat out vec4 v_colour;
void main()
{
    gl_Position = CC_PMatrix * (CC_MVMatrix * a_position);
    v_colour = u_color * tint;
}
)";
    // Only the transform and the two colours vary per instance. The projection and the fragment
    // shader's brightness stay uniforms, one value for the whole draw. The product of the two
    // colours is the same as in the single shader, so both ways must give the same picture.
    const char* const instanced = R"(in vec4 a_position;
in mat4 a_instanceModelView;
in vec4 a_instanceColor;
in vec4 a_instanceSecondColor;
uniform mat4 CC_PMatrix;
flat out vec4 v_colour;
void main()
{
    gl_Position = CC_PMatrix * (a_instanceModelView * a_position);
    v_colour = a_instanceColor * a_instanceSecondColor;
}
)";
    const char* const fragment = R"(flat in vec4 v_colour;
uniform float brightness;
out vec4 fragColor;
void main()
{
    fragColor = vec4(v_colour.rgb * brightness, 1.0);
}
)";
    Camera* camera = addCamera();
    GLProgram* program = GLProgram::createWithByteArrays(single, fragment);
    GLProgram* together = GLProgram::createWithByteArrays(instanced, fragment);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(together, nullptr);
    const Mesh box = cube(1);
    const auto add = [&](const Vec3& position, const Vec4& colour, const Vec4& tint, float brightness) {
        GLProgramState* state = GLProgramState::create(program);
        state->setUniformVec4("u_color", colour);
        state->setUniformVec4("tint", tint);
        state->setUniformFloat("brightness", brightness);
        MeshNode* node = addMesh(box, Material::createWithGLStateProgram(state), position);
        node->instanced = together;
        // Brightness is a uniform even in an instanced draw, so boxes of different brightness need
        // different keys; sharing one would give them all the same brightness.
        node->instancingKey = brightness == 1.0f ? 1 : 2;
        return node;
    };
    // The third box's values differ in more than the colours (another key): it splits the run.
    std::vector<MeshNode*> nodes = {add(Vec3(-6, 0, -10), Vec4(1, 0, 0, 1), Vec4(1, 1, 1, 1), 1.0f),
                                    add(Vec3(-3, 0, -10), Vec4(1, 1, 0, 1), Vec4(0, 1, 1, 1), 1.0f),
                                    add(Vec3(0, 0, -10), Vec4(1, 1, 1, 1), Vec4(0, 0, 1, 1), 0.5f),
                                    add(Vec3(3, 0, -10), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 1), 1.0f),
                                    add(Vec3(6, 0, -10), Vec4(1, 1, 1, 1), Vec4(1, 1, 1, 1), 1.0f)};
    // The first round merges neighbours of equal key: boxes one and two, three alone, four and
    // five, so three draws. Boxes one and four have equal keys too but are not adjacent. The
    // second round clears the program and each box is drawn alone, five draws with the same
    // colours.
    for (bool instancing : {true, false}) {
        for (MeshNode* node : nodes) {
            node->instanced = instancing ? together : nullptr;
        }
        render();
        // The count covers the latest frame only: a running total would be 8 in the second round.
        EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), instancing ? 3u : 5u);
        EXPECT_TRUE(seenAs(camera, Vec3(-6, 0, -9), kRed)) << instancing;
        // Yellow (1, 1, 0) times the tint (0, 1, 1) leaves only green, so this box is right only
        // if both colours reach the shader. The middle box gets blue times 0.5, which is 128.
        EXPECT_TRUE(seenAs(camera, Vec3(-3, 0, -9), kGreen)) << instancing;
        EXPECT_TRUE(seenAs(camera, Vec3(0, 0, -9), Color4B(0, 0, 128, 255))) << instancing;
        EXPECT_TRUE(seenAs(camera, Vec3(3, 0, -9), kBlue)) << instancing;
        EXPECT_TRUE(seenAs(camera, Vec3(6, 0, -9), Color4B(255, 255, 255, 255))) << instancing;
    }
}
