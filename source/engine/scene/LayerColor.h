#pragma once

#include "engine/base/Color4B.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour (its colour and opacity, blended by the opacity).
class LayerColor : public Layer {
public:
    // Transparent black over the window size.
    static LayerColor* create();
    // The colour over the window size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void onDraw(const Mat4& transform);

    CustomCommand _customCommand;
    Mat4 _drawTransform;
};

} // namespace engine
