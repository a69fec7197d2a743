#pragma once

#include "engine/base/Color4F.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/scene/Node.h"

namespace engine {

class FrameBuffer;
class Sprite;

// A node showing a texture that the scene can be drawn into: between `begin`
// and `end`, everything queued on the director's renderer draws into the
// texture instead of the window. The capture happens when the renderer
// reaches the place where `begin` queued it; it draws with the projection of
// that moment scaled so that, under the default 2D camera, one unit of the
// model-view space is one texel from the texture's bottom-left corner; then
// the framebuffer, viewport and projection are restored. The model-view
// matrix pushed by `begin` is popped by `end`, so transforms loaded between
// them apply to the capture only.
//
// The node draws the texture through its sprite, centred on the node's
// origin and upright (the sprite is flipped vertically, since framebuffer
// rows run from the bottom). The texture's colours are premultiplied by
// alpha, as the renderer's blending leaves them.
class RenderTexture : public Node {
public:
    // A width × height texture, transparent at first. Autoreleased; null
    // without an OpenGL context, for a size below 1 or above what OpenGL
    // allows, or when the framebuffer cannot be made.
    static RenderTexture* create(int width, int height);

    RenderTexture() = default;
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height);

    // Starts a capture that keeps what the texture holds.
    void begin();
    // Starts a capture that first clears the texture to the colour.
    void beginWithClear(float r, float g, float b, float a);
    // Ends the capture started by `begin`.
    void end();
    bool isCapturing() const { return _capturing; }

    // The sprite showing the texture (its program may be changed).
    Sprite* getSprite() const { return _sprite; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    // Visits the sprite with this node's transform.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void onBegin();
    void onEnd();

    int _width = 0;
    int _height = 0;
    FrameBuffer* _frameBuffer = nullptr; // retained
    Sprite* _sprite = nullptr;           // retained
    bool _capturing = false;
    bool _clearOnBegin = false;
    Color4F _clearColor;
    CustomCommand _beginCommand;
    GroupCommand _groupCommand;
    CustomCommand _endCommand;
};

} // namespace engine
