#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Color4B.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/RenderCommand.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class GLProgramState;

// A vertex of a textured quad: position in the node's space, colour (0..255)
// and texture coordinates (0..1, origin at the texture's top left).
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    float u = 0.0f;
    float v = 0.0f;
};

// The four corners of a quad.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl;
    V3F_C4B_T2F br;
    V3F_C4B_T2F tl;
    V3F_C4B_T2F tr;

    void setColor(const Color4B& color) { bl.colors = br.colors = tl.colors = tr.colors = color; }
};

// The corner colour of a quad showing a node's displayed colour and opacity:
// for a texture whose colours are premultiplied by alpha, the colour is
// multiplied by the opacity too.
inline Color4B quadColor(const Color3B& color, uint8_t opacity, bool premultipliedAlpha)
{
    Color4B out(color, opacity);
    if (premultipliedAlpha) {
        out.r = static_cast<uint8_t>(out.r * opacity / 255);
        out.g = static_cast<uint8_t>(out.g * opacity / 255);
        out.b = static_cast<uint8_t>(out.b * opacity / 255);
    }
    return out;
}

// How quads of a texture blend: premultiplied or straight alpha.
inline const BlendFunc& quadBlendFunc(bool premultipliedAlpha)
{
    return premultipliedAlpha ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Textured quads drawn with a program state and a blend function. The
// renderer copies the quads when the command is queued, moving the vertices
// into the camera's space by the command's model-view matrix (so a command
// may be set up and queued again before the queue runs), and draws
// consecutive quad commands that share texture, program state and blend
// function with one draw call, applying the program state with the
// projection and an identity model-view matrix.
class QuadCommand : public RenderCommand {
public:
    QuadCommand() : RenderCommand(Type::QUAD_COMMAND) {}

    // The quads (read when the command is queued) and the texture (an OpenGL name; 0 draws with the white texture).
    void init(float globalOrder, unsigned int textureName, GLProgramState* programState, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, std::size_t quadCount, const Mat4& modelView)
    {
        RenderCommand::init(globalOrder);
        _textureName = textureName;
        _programState = programState;
        _blend = blend;
        _quads = quads;
        _quadCount = quadCount;
        _modelView = modelView;
    }

    unsigned int getTextureName() const { return _textureName; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blend; }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    std::size_t getQuadCount() const { return _quadCount; }
    const Mat4& getModelView() const { return _modelView; }

    // Whether the renderer may draw both in one call.
    bool sharesMaterialWith(const QuadCommand& other) const
    {
        return _textureName == other._textureName && _programState == other._programState && _blend == other._blend;
    }

private:
    unsigned int _textureName = 0;
    GLProgramState* _programState = nullptr;
    BlendFunc _blend;
    const V3F_C4B_T2F_Quad* _quads = nullptr;
    std::size_t _quadCount = 0;
    Mat4 _modelView;
};

} // namespace engine
