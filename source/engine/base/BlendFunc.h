#pragma once

namespace engine {

// An OpenGL blend function: source and destination factors (GLenum values).
struct BlendFunc {
    unsigned int src = 1; // GL_ONE
    unsigned int dst = 0; // GL_ZERO

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }

    // No blending: ONE, ZERO.
    static const BlendFunc DISABLE;
    // Colours already multiplied by alpha: ONE, ONE_MINUS_SRC_ALPHA.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // Straight alpha: SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // Light adding up: SRC_ALPHA, ONE.
    static const BlendFunc ADDITIVE;
};

} // namespace engine
