/*
 * GLSL sources kept as constant strings, for a program to be built from one vertex and one
 * fragment stage. Stages link by variable name: the fragment stages that read v_fragmentColor need
 * a vertex stage that writes it, while cc3D_ColorTex_frag reads v_texCoord alone and so fits the
 * two 3D vertex stages.
 */
#include "engine/renderer/Shaders.h"

namespace engine {

const char* const ccPositionTextureColor_vert = R"(#version 330 core
in vec4 a_position;
in vec4 a_color;
in vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
out vec4 v_fragmentColor;
out vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const ccPositionTextureColor_frag = R"(#version 330 core
in vec4 v_fragmentColor;
in vec2 v_texCoord;
uniform sampler2D CC_Texture0;
out vec4 fragColor;
void main()
{
    fragColor = v_fragmentColor * texture(CC_Texture0, v_texCoord);
}
)";

// Copies the pointer, so it must stay below the string it names: initialisation runs from top to
// bottom within a file.
const char* const ccPositionTextureA8Color_vert = ccPositionTextureColor_vert;

// The alpha scales all four channels: an opaque colour (1, 0.5, 0, 1) at texture alpha 0.5 gives
// (0.5, 0.25, 0, 0.5).
const char* const ccPositionTextureA8Color_frag = R"(#version 330 core
in vec4 v_fragmentColor;
in vec2 v_texCoord;
uniform sampler2D CC_Texture0;
out vec4 fragColor;
void main()
{
    fragColor = v_fragmentColor * texture(CC_Texture0, v_texCoord).a;
}
)";

const char* const ccPositionColor_vert = ccPositionTextureColor_vert;

// A uniform starts at zero after linking, so nothing shows until u_color is set.
const char* const ccPositionColor_frag = R"(#version 330 core
in vec4 v_fragmentColor;
in vec2 v_texCoord;
uniform vec4 u_color;
uniform sampler2D CC_Texture0;
out vec4 fragColor;
void main()
{
    fragColor = v_fragmentColor * u_color * texture(CC_Texture0, v_texCoord);
}
)";

const char* const cc3D_PositionTex_vert = R"(#version 330 core
in vec4 a_position;
in vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
out vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Blends four palette matrices by weight. The weights should add up to 1, and an unused slot needs
// weight 0 but still an index from 0 to 59, as its matrix is read anyway.
const char* const cc3D_SkinPositionTex_vert = R"(#version 330 core
in vec4 a_position;
in vec2 a_texCoord;
in vec4 a_blendWeight;
in vec4 a_blendIndex;
uniform mat4 CC_MVPMatrix;
uniform mat4 u_matrixPalette[60];
out vec2 v_texCoord;
void main()
{
    mat4 skin = a_blendWeight.x * u_matrixPalette[int(a_blendIndex.x)];
    skin += a_blendWeight.y * u_matrixPalette[int(a_blendIndex.y)];
    skin += a_blendWeight.z * u_matrixPalette[int(a_blendIndex.z)];
    skin += a_blendWeight.w * u_matrixPalette[int(a_blendIndex.w)];
    gl_Position = CC_MVPMatrix * (skin * vec4(a_position.xyz, 1.0));
    v_texCoord = a_texCoord;
}
)";

const char* const cc3D_ColorTex_frag = R"(#version 330 core
in vec2 v_texCoord;
uniform vec4 u_color;
uniform sampler2D CC_Texture0;
out vec4 fragColor;
void main()
{
    fragColor = u_color * texture(CC_Texture0, v_texCoord);
}
)";

} // namespace engine
