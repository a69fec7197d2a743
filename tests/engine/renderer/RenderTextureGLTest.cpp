/*
 * Tests drawing a node tree into a texture by reading back both the texture and the window. A
 * Capture node brackets the visit of its content with begin and end calls on a target while the
 * scene itself is being visited, and the pixels are checked once render() has returned. The
 * drawing tests build content, join it to a target through capture(), render a frame, then look at
 * the texture with texel() or at the window with expectPixels(). References in the kept list are
 * given back in TearDown.
 */
#include "engine/director/Director.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Shaders.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// A node that, when visited, draws its content into the render texture.
class Capture : public Node {
public:
    // Neither pointer is retained here, so the caller keeps the target and the content alive for
    // as long as the scene can visit this node.
    RenderTexture* target = nullptr;
    Node* content = nullptr;
    Vec2 shift; // moves the content inside the capture
    // False until the first visit, so a capture that never ran fails the check as well.
    bool matrixRestored = false;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override
    {
        Node::visit(renderer, parentTransform, parentFlags);
        Director* director = Director::getInstance();
        // Held by value, because the top of the stack changes below and the comparison needs the
        // old matrix.
        const Mat4 before = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        target->beginWithClear(0, 0, 0, 0);
        // Comes after beginWithClear so that the shift applies to the capture's own matrix, and
        // end() has to undo it. With a shift of (-90, -90), content at (100, 100) lands on texel
        // (10, 10).
        director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW,
                                 Mat4::createTranslation(shift.x, shift.y, 0));
        content->visit();
        target->end();
        matrixRestored = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) == before;
    }
};

// Raw drawing: a solid blue 20 × 20 square around the node's origin.
class RawSquare : public Node {
public:
    // The corners are in the node's own coordinates, so where the square appears depends on the
    // model-view matrix current when this runs, which differs between the window and a capture.
    void draw() override { DrawPrimitives::drawSolidRect(Vec2(-10, -10), Vec2(10, 10), Color4F(0, 0, 1, 1)); }
};

class RenderTextureGLTest : public testsupport::Scene2DGLTest {
protected:
    void TearDown() override
    {
        // One release for each entry matches the one retain made when it was put in the list. It
        // happens before the base class tears down its part.
        for (Node* node : kept) {
            node->release();
        }
        Scene2DGLTest::TearDown();
    }

    // A box outside the scene, kept for the test.
    Sprite* box(const Color3B& colour, float x, float y, float width, float height)
    {
        Sprite* sprite = Sprite::create();
        // No texture is set, so the rectangle only gives the size and the colour fills it. The
        // position is the centre: 64 × 64 at (32, 32) covers 0 to 64 both ways.
        sprite->setTextureRect(Rect(0, 0, width, height));
        sprite->setColor(colour);
        sprite->setPosition(x, y);
        // The fixture's own reference, which keeps the box valid whether or not it also gets a
        // parent.
        sprite->retain();
        kept.push_back(sprite);
        return sprite;
    }

    // A capture node added to the scene that draws the content into the target.
    Capture* capture(RenderTexture* target, Node* content)
    {
        auto* node = new Capture();
        node->target = target;
        node->content = content;
        scene->addChild(node);
        // Gives up the reference from new and leaves the node to the scene, so the returned
        // pointer is good only while the node stays there.
        node->release();
        return node;
    }

    // The texture's pixel, rows from the bottom.
    static Color4B texel(RenderTexture* target, int x, int y)
    {
        // Four bytes per pixel for the whole image, because glGetTexImage writes all of level 0.
        // The target's size must match the texture's, or the read would not fit the buffer.
        std::vector<uint8_t> pixels(static_cast<size_t>(target->getWidth() * target->getHeight() * 4));
        glBindTexture(GL_TEXTURE_2D, target->getSprite()->getTexture()->getName());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Rows follow each other without padding: in a 64 wide target, (10, 10) is pixel 10 * 64 +
        // 10 = 650 and starts at byte 2600.
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * target->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    std::vector<Node*> kept;
};

} // namespace

TEST_F(RenderTextureGLTest, ACapturedRedQuadReadsBackRedAndTheWindowIsUntouched)
{
    RenderTexture* target = RenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getSprite()->getTexture()->getPixelsWide(), 64);
    // Read before anything was captured: a new target starts out fully transparent.
    EXPECT_EQ(texel(target, 10, 10), Color4B(0, 0, 0, 0));
    // The target is never added to the scene but is read after the frame, so it needs a reference
    // of its own.
    target->retain();
    kept.push_back(target);
    Node* content = Node::create();
    content->addChild(box(Color3B(255, 0, 0), 32, 32, 64, 64));
    // Queued behind everything by its global Z, still drawn inside the capture.
    Sprite* late = box(Color3B(0, 0, 255), 8, 56, 8, 8);
    late->setGlobalZOrder(5.0f);
    content->addChild(late);
    Capture* node = capture(target, content);
    // Drawn on the window after the capture: framebuffer, viewport and projection are back.
    addBox(Color3B(0, 255, 0), 1000, 600, 20);
    // The before and after values start out different, so queries that write nothing cannot pass
    // as equal.
    GLint framebufferBefore = -1, framebufferAfter = -2;
    GLint viewportBefore[4] = {}, viewportAfter[4] = {1, 1, 1, 1};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
    glGetIntegerv(GL_VIEWPORT, viewportBefore);
    const Mat4 projectionBefore = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    render();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferAfter);
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    EXPECT_EQ(framebufferAfter, framebufferBefore);
    EXPECT_TRUE(std::equal(viewportBefore, viewportBefore + 4, viewportAfter));
    EXPECT_EQ(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), projectionBefore);
    EXPECT_TRUE(node->matrixRestored);
    // The sampled points reach the edges at 0 and 63 and miss the small blue box, which covers x 4
    // to 12 and y 52 to 60.
    for (int y : {0, 10, 32, 63}) {
        for (int x : {0, 20, 40, 63}) {
            EXPECT_EQ(texel(target, x, y), Color4B(255, 0, 0, 255)) << x << ", " << y;
        }
    }
    EXPECT_EQ(texel(target, 8, 56), Color4B(0, 0, 255, 255));
    // The first three points are where the captured boxes would show if they leaked onto the
    // window. The green box spans x 990 to 1010, so 1015 is just outside it.
    expectPixels({{10, 10, kBlack}, {32, 32, kBlack}, {8, 56, kBlack}, {1000, 600, kGreen}, {1015, 600, kBlack}});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTextureGLTest, TheNodeShowsTheCaptureUprightAroundItsPosition)
{
    RenderTexture* target = RenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr);
    Node* content = Node::create();
    content->addChild(box(Color3B(255, 0, 0), 32, 48, 64, 32));
    content->addChild(box(Color3B(0, 255, 0), 32, 16, 64, 32));
    // Both captures draw this one tree and it has no parent, so the kept list holds it.
    content->retain();
    kept.push_back(content);
    capture(target, content);
    target->setPosition(300, 300);
    scene->addChild(target);
    RenderTexture* mirrored = RenderTexture::create(64, 64);
    capture(mirrored, content);
    mirrored->setPosition(500, 300);
    mirrored->setScaleY(-1.0f);
    scene->addChild(mirrored);
    render();
    // The 64 × 64 picture is centred on (300, 300) and covers 268 to 332. The red half, y 32 to 64
    // in the capture, shows from 300 to 332, and the green half lies below it.
    expectPixels({{300, 316, kRed}, {300, 284, kGreen}, {300, 340, kBlack}, {340, 300, kBlack}});
    expectPixels({{500, 316, kGreen}, {500, 284, kRed}});
    // Hidden, it draws nothing (its capture still runs).
    target->setVisible(false);
    render();
    expectPixels({{300, 316, kBlack}, {500, 316, kGreen}});
}

TEST_F(RenderTextureGLTest, TheSpriteDrawsWithAProgramOfItsOwn)
{
    RenderTexture* target = RenderTexture::create(32, 32);
    ASSERT_NE(target, nullptr);
    capture(target, box(Color3B(255, 0, 0), 16, 16, 32, 32));
    target->setPosition(200, 200);
    scene->addChild(target);

    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithByteArrays(ccPositionTextureA8Color_vert, R"(
in vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec4 u_shadeColor;
out vec4 fragColor;
void main()
{
    fragColor = texture(CC_Texture0, v_texCoord) * u_shadeColor;
}
)"));
    // OpenGL applies attribute bindings when a program is linked, so both must come before link().
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    program->use();
    target->getSprite()->setGLProgram(program);
    program->setUniformLocationWith4f(program->getUniformLocation("u_shadeColor"), 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(target->getSprite()->getGLProgram(), program);
    // From here the sprite's reference has to keep the program alive through the frame.
    program->release();
    render();
    // Red is halved by the uniform: 255 * 0.5 = 127.5, read back as about 128. Alpha is multiplied
    // by 1 and stays at 255.
    expectPixels({{200, 200, Color4B(128, 0, 0, 255)}});
    // Null takes the custom program off again, and the sprite is expected to draw unshaded.
    target->getSprite()->setGLProgram(nullptr);
    render();
    expectPixels({{200, 200, kRed}});
}

TEST_F(RenderTextureGLTest, SizesOutsideWhatOpenGLAllowsGiveNoTexture)
{
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    // 1 << 20 is 1048576 pixels, meant to exceed the largest texture width while the height is
    // fine.
    EXPECT_EQ(RenderTexture::create(1 << 20, 10), nullptr);
    // Unequal sides would reveal a swapped width and height.
    RenderTexture* wide = RenderTexture::create(200, 50);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getWidth(), 200);
    EXPECT_EQ(wide->getSprite()->getContentSize(), Size(200, 50));
}

// The world is both in the scene and the content of a capture, so one frame visits it twice under
// different transforms. A sprite, raw drawing and particles must each keep the two drawings apart.
TEST_F(RenderTextureGLTest, NodesVisitedAgainForACaptureDrawAtBothPlaces)
{
    Node* world = Node::create();
    scene->addChild(world);
    world->addChild(box(Color3B(255, 0, 0), 100, 100, 20, 20));
    auto* raw = new RawSquare();
    raw->setPosition(200, 100);
    world->addChild(raw);
    raw->release();
    ParticleSystemQuad* particles = ParticleSystemQuad::createWithTotalParticles(1);
    particles->setEmissionRate(1000.0f);
    particles->setLife(100.0f);
    particles->setStartColor(Color4F(0, 1, 0, 1));
    particles->setEndColor(Color4F(0, 1, 0, 1));
    particles->setStartSize(20.0f);
    particles->setEndSize(20.0f);
    particles->setPosition(300, 100);
    // At 1000 particles a second, 0.01 s is time for ten, but the total of one caps it. Its life
    // of 100 s and equal start and end values keep it unchanged over both frames.
    particles->update(0.01f);
    world->addChild(particles);

    RenderTexture* target = RenderTexture::create(400, 64);
    ASSERT_NE(target, nullptr);
    target->retain();
    kept.push_back(target);
    capture(target, world)->shift = Vec2(-90, -90);
    render();
    // Black at (10, 10) shows that the shifted copy of the red box went to the texture alone.
    expectPixels({{100, 100, kRed}, {200, 100, kBlue}, {300, 100, kGreen}, {10, 10, kBlack}});
    EXPECT_EQ(texel(target, 10, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(texel(target, 110, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(texel(target, 210, 10), Color4B(0, 255, 0, 255));
    // The shifted boxes reach up to y 20, so this texel keeps the clear colour.
    EXPECT_EQ(texel(target, 10, 40), Color4B(0, 0, 0, 0));
    // The next frame again.
    render();
    expectPixels({{100, 100, kRed}, {200, 100, kBlue}, {300, 100, kGreen}});
    EXPECT_EQ(texel(target, 110, 10), Color4B(0, 0, 255, 255));
}
