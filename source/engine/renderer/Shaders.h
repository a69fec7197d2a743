#pragma once

namespace engine {

// Sources of the engine's built-in programs (GLSL 330 core); shaders/README.md
// describes their inputs.

// Position, colour and texture coordinate through the model-view-projection matrix.
extern const char* const ccPositionTextureColor_vert;
// Colour times the texture (CC_Texture0).
extern const char* const ccPositionTextureColor_frag;
// The same vertex stage as ccPositionTextureColor_vert.
extern const char* const ccPositionTextureA8Color_vert;
// Colour times the texture's alpha only.
extern const char* const ccPositionTextureA8Color_frag;
// Position, colour and texture coordinate; the same outputs as ccPositionTextureColor_vert.
extern const char* const ccPositionColor_vert;
// Colour times the "u_color" tint times the texture (CC_Texture0).
extern const char* const ccPositionColor_frag;

// 3D meshes: position and texture coordinate through the model-view-projection matrix.
extern const char* const cc3D_PositionTex_vert;
// The same with up to four bones per vertex ("u_matrixPalette", 60 matrices).
extern const char* const cc3D_SkinPositionTex_vert;
// The "u_color" tint times the texture (CC_Texture0).
extern const char* const cc3D_ColorTex_frag;

} // namespace engine
