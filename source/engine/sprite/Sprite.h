#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/math/Rect.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A node showing a rectangle of a texture, tinted by its displayed colour and
// opacity. Its content size is the untrimmed size of what it shows; a trimmed
// rectangle sits at its offset inside. Without a texture it samples the
// engine's white texture, so a sprite given only a texture rectangle is a
// plain coloured box. Flipping is done with a negative scale.
//
// Blending follows the texture: premultiplied alpha (ONE, ONE_MINUS_SRC_ALPHA)
// for premultiplied textures, straight alpha otherwise, until set otherwise.
class Sprite : public Node {
public:
    // All autoreleased, null when they fail.
    // An empty sprite: no texture, a zero rectangle.
    static Sprite* create();
    // The whole picture of the file; null when it is missing or unreadable.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    // Null when no frame of that name is cached.
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    bool initWithFile(const std::string& filename);

    // Null shows the white texture. Keeps the texture rectangle.
    virtual void setTexture(Texture2D* texture);
    // The file's texture, shown whole (the white texture when it cannot be loaded, with a zero rectangle).
    virtual void setTexture(const std::string& filename);
    // The texture shown, null when none was given.
    Texture2D* getTexture() const { return _texture; }

    // The rectangle of the texture shown (pixels, origin at the top left),
    // which also becomes the content size.
    virtual void setTextureRect(const Rect& rect);
    // `rotated`: the texture holds the rectangle turned a quarter turn
    // clockwise. `untrimmedSize` becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // Shows the frame: its texture, rectangle, offset and untrimmed size.
    virtual void setSpriteFrame(SpriteFrame* spriteFrame);
    // The cached frame of that name; nothing happens when there is none.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    // A new frame describing what the sprite shows, autoreleased; null without a texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The program state the sprite is drawn with (the shared state of the
    // built-in textured program by default). Retained.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }
    // Draws with the program through its shared program state; null goes back
    // to the built-in textured program.
    void setGLProgram(GLProgram* program);
    // The program drawn with; null until one is set or the sprite is first drawn.
    GLProgram* getGLProgram() const;

    // The quad as drawn, in the node's own space.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateColor() override;
    void updateBlendFunc();
    void setVertexRect(const Rect& rect);
    void setTextureCoords(const Rect& rect);

    Texture2D* _texture = nullptr;           // retained
    GLProgramState* _programState = nullptr; // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffsetPositionFromCenter;
    Vec2 _offsetPosition;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
};

} // namespace engine
