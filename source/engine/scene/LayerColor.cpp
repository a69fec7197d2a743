/*
 * Fills a layer's content rectangle with one colour. The create and init forms funnel into
 * initWithColor with a size, which sets colour, opacity and size. During a visit draw only queues
 * a command; the triangles are built in onDraw when the renderer runs it.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Color4F.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"

namespace engine {

LayerColor* LayerColor::create()
{
    return initAndAutorelease(new LayerColor(), [](LayerColor* layer) { return layer->init(); });
}

LayerColor* LayerColor::create(const Color4B& color)
{
    return initAndAutorelease(new LayerColor(), [&color](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return initAndAutorelease(new LayerColor(),
                              [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init()
{
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size winSize = Director::getInstance()->getWinSize();
    return initWithColor(color, winSize.width, winSize.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    // Real and displayed values start equal; a parent that cascades its own adjusts the displayed
    // ones when the layer is added.
    _realColor = _displayedColor = Color3B(color.r, color.g, color.b);
    _realOpacity = _displayedOpacity = color.a;
    // Comes after Layer::init, which has set the window size and would otherwise overwrite this
    // one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    _customCommand.init(_globalZOrder);
    // The transform is kept in a member because the command runs after this call's argument may be
    // gone. The renderer gets a pointer to a member too, so the layer must live until the command
    // has run.
    _drawTransform = transform;
    _customCommand.func = [this] { onDraw(_drawTransform); };
    renderer->addCommand(&_customCommand);
}

void LayerColor::onDraw(const Mat4& transform)
{
    Director* director = Director::getInstance();
    Mat4 mvp = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * transform;
    Color4F c(_displayedColor, _displayedOpacity / 255.0f);
    float w = _contentSize.width;
    float h = _contentSize.height;
    // Two triangles share the diagonal from the lower left to the upper right corner.
    const Renderer::ColorVertex vertices[6] = {
        {0, 0, 0, c.r, c.g, c.b, c.a}, {w, 0, 0, c.r, c.g, c.b, c.a}, {w, h, 0, c.r, c.g, c.b, c.a},
        {0, 0, 0, c.r, c.g, c.b, c.a}, {w, h, 0, c.r, c.g, c.b, c.a}, {0, h, 0, c.r, c.g, c.b, c.a},
    };
    director->getRenderer()->drawColorTriangles(vertices, 6, mvp);
}

} // namespace engine
