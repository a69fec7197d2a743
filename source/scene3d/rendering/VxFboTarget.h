#pragma once

#include <cstdint>

namespace engine {
class GLProgramState;
}

// One colour render target of a post-effects ring, as the effects use it.
class VxFboTarget {
public:
    virtual ~VxFboTarget() = default;

    // The GL name of the colour texture.
    virtual unsigned int texture() const = 0;
    // In pixels.
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    virtual void begin() = 0;
    virtual void end() = 0;
    // Draws a quad over the whole target with the state, reading the source
    // texture on unit 0.
    virtual void drawQuad(engine::GLProgramState* programState, unsigned int sourceTexture) = 0;
};
