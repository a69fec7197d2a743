/*
 * Keeps one off-screen texture per mirror and runs it through a fixed cycle. beginCapture builds
 * the texture on first use, hides the mirror and sets up the view; the scene is then drawn by the
 * caller, and endCapture closes the texture and shows the mirror. A later visit draws the result
 * flipped. The two capture calls must come as a pair, because the first hides the node and the
 * second shows it.
 */
#include "player/world2d/VxPObjectAssetMirror.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Shaders.h"
#include "engine/sprite/Sprite.h"
#include "models/objects/VxModelObjectMirror.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPScreenScene.h"

#include <cmath>

namespace {

constexpr auto kModelView = engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;

} // namespace

VxPObjectAssetMirror::VxPObjectAssetMirror(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeMirror);
    m_collisionType = 0;
    m_linearMovement = true;
}

VxPObjectAssetMirror::~VxPObjectAssetMirror()
{
    if (VxPScreenScene* screen = VxScreenNavigator::getInstance()->screenScene())
        screen->removeMirror(this);
    if (m_renderTexture)
        m_renderTexture->release();
}

VxPObjectAsset* VxPObjectAssetMirror::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetMirror(model);
}

void VxPObjectAssetMirror::setUp()
{
    // Set before anything can fail, so a missing texture or shader is not tried again on each
    // capture.
    m_setUp = true;
    const std::shared_ptr<VxModelObject> model = getModel();
    if (!model)
        return;
    // One unit of scale is 100 texture pixels: a scale of (2.5, 0.5) gives a 250 by 50 texture.
    const engine::Vec2 scale = model->scaleAt(0.0f, 0);
    m_renderTexture =
        engine::RenderTexture::create(static_cast<int>(scale.x * 100.0f), static_cast<int>(scale.y * 100.0f));
    if (!m_renderTexture)
        return;
    // The destructor's release pairs with this retain.
    m_renderTexture->retain();

    const std::string path = VxModelController::getInstance()->dataPath() + "/shaders/WaterReflection.fsh";
    const std::string source = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (source.empty())
        return;
    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(engine::ccPositionTextureA8Color_vert, source.c_str());
    if (!program)
        return;
    // Attribute locations take effect at link time, so both bindings have to come before link().
    program->bindAttribLocation("a_position", engine::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation("a_texCoord", engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    program->use();
    m_renderTexture->getSprite()->setGLProgram(program);
    m_shadeColorLocation = program->getUniformLocation("u_shadeColor");
    engine::Color4F colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (const auto mirror = modelCast<VxModelObjectMirror>(model))
        colour = mirror->color();
    program->setUniformLocationWith4f(m_shadeColorLocation, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                                      colour.a / 255.0f);
}

void VxPObjectAssetMirror::beginCapture()
{
    if (!m_setUp)
        setUp();
    // The mirror must not be drawn into its own texture. This runs even without a texture, and
    // endCapture undoes it in that case too.
    setVisible(false);
    if (!m_renderTexture)
        return;
    m_renderTexture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);

    engine::Node* field = gameField();
    const engine::Vec2 g = field ? field->getPosition() : engine::Vec2();
    const std::shared_ptr<VxModelObject> model = getModel();
    const engine::Vec2 s = model ? model->scaleAt(0.0f, 0) : engine::Vec2(1.0f, 1.0f);
    const float r = getRotation();

    engine::Director* director = engine::Director::getInstance();
    // Together with the next two multiplications this turns the view about the texture's centre,
    // which lies at 50 times the scale.
    director->multiplyMatrix(kModelView, engine::Mat4::createTranslation(s.x * 50.0f, s.y * 50.0f, 0.0f));
    engine::Mat4 rotation;
    engine::Mat4::createRotationZ(r * 0.017453292f, &rotation);
    director->multiplyMatrix(kModelView, rotation);
    director->multiplyMatrix(kModelView, engine::Mat4::createTranslation(-s.x * 50.0f, -s.y * 50.0f, 0.0f));

    // v is the mirror's own up direction: a rotation of 0 gives (0, 1), one of 90 gives (1, 0).
    // The view is centred one mirror height along it. With scale (2, 1), position (300, 200), no
    // rotation and the field at the origin, tx is -200 and ty is -250, so the point (300, 300)
    // lands on the texture's centre (100, 50).
    const float angle = (90.0f - r) * 0.01745329238474369f;
    const engine::Vec2 v(std::cos(angle), std::sin(angle));
    const float tx = s.x * 50.0f - s.y * 100.0f * v.x - getPositionX();
    const float ty = s.y * 50.0f - s.y * 100.0f * v.y - getPositionY();
    director->multiplyMatrix(kModelView, engine::Mat4::createTranslation(tx - g.x, ty - g.y, 0.0f));
}

void VxPObjectAssetMirror::endCapture()
{
    if (m_renderTexture && m_renderTexture->isCapturing())
        m_renderTexture->end();
    setVisible(true);
}

void VxPObjectAssetMirror::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                 std::uint32_t parentFlags)
{
    VxPObjectAsset::visit(renderer, parentTransform, parentFlags);
    if (!isVisible() || !m_renderTexture)
        return;
    // The texture is not a child of this node, so its place and rotation are copied at each visit.
    m_renderTexture->setPosition(getPosition());
    m_renderTexture->setRotation(getRotation());
    m_renderTexture->setScaleY(-1.0f);
    m_renderTexture->visit(renderer, engine::Director::getInstance()->getMatrix(kModelView), 1);
}
