#pragma once

#include "engine/renderer/GLProgramState.h"

#include <cstdint>
#include <string>

// The kinds of surface `createMaterial` makes.
enum VxMaterialKind {
    kMaterialDefault = 0,          // lit surface
    kMaterialUnlit = 1,            // shadeless surface
    kMaterialMatCap = 2,           // not supported: no material
    kMaterialShadowmap = 3,        // depth only, one shared state
    kMaterialSimplePostEffect = 4, // full-screen colour effects
    kMaterialGaussianBlurPostEffect = 5,
    kMaterialGround = 6, // the ground plane (never skinned)
};

// A new program state (autoreleased) of the player's material of that kind,
// drawing with the player's shader files; the program of each material is
// compiled once and kept in the engine's program cache ("Compiling Shader
// for: <name>" logged then). Lit and ground surfaces carry the running 3D
// scene's ambient light, fog and shadow values when `lit` is set and a 3D
// scene runs, else plain values; `skinned` picks the skinning vertex shader
// for kinds 0 and 1. Kind 3 gives its one shared state; kind 2 and unknown
// kinds give null, and so does a material whose program does not build (then
// and at every later request, without building it again).
engine::GLProgramState* createMaterial(int kind, bool lit, bool skinned);

// Whether a surface drawn with the state writes the same depth when drawn
// with the depth-only material (kind 3): a state of the lit or unlit
// material, not skinned, whose fragments cannot be discarded (no alpha test).
bool writesDepthOnly(const engine::GLProgramState* state);

// The program of a lit, unlit or ground surface's state compiled for what
// one draw with the state's values uses (texture, alpha test, specular
// light, fog, shadows, and lights other than directional ones when
// `nearLights` is set), which draws the same pixels as the state's own
// program; built on first request and kept. Null for a state of another
// material, one that lacks one of those values, or when the variant does not
// build (the state's own program draws then).
engine::GLProgram* surfaceVariant(const engine::GLProgramState* state, bool nearLights);

// The program that draws a lit or unlit surface (not skinned) of the state
// in an instanced draw: its model-view matrix, normal matrix and `u_color`
// and `diffuseColor` per instance (VX_INSTANCED), compiled for what the draw uses like
// `surfaceVariant` when `specialised` is set, else as the general program.
// Null where `surfaceVariant` would give null, for a skinned surface, or when
// it does not build.
engine::GLProgram* instancedSurfaceProgram(const engine::GLProgramState* state, bool nearLights, bool specialised);
// The depth-only material's program for instanced draws (the caster's
// model-view matrix per instance); null when it does not build.
engine::GLProgram* instancedDepthOnlyProgram();
// A number shared by the uniform values that are the same but for `u_color`
// and `diffuseColor` (never 0): meshes drawn with such values may be drawn in
// one instanced draw, the colours per instance.
// Callbacks count as the same by their names: the materials of the running
// scene all set the same ones.
std::uintptr_t instancingKey(const engine::GLProgramState::Values& values);

// The text of a shader file (a path such as "shaders/VxGenericPos.vsh", taken
// from the player's folder of shader files, never from a game's data), each
// line that starts with "#pragma include NAME" replaced by the text of
// "shaders/NAME", expanded in turn. A missing or empty file reads as empty
// text and leaves its directive in place; so does, with one log line, a
// directive naming a file already being expanded, nested more than 16 deep,
// naming a path that leaves the folder, or making the text longer than 1 MiB.
std::string loadShaderSource(const std::string& path);

// The folder holding the "shaders" folder: beside the executable unless set
// otherwise ("" returns to that).
void setShaderRootFolder(const std::string& folder);
std::string shaderRootFolder();
// Empty when the "shaders" folder holds every file the materials read; else
// the line naming it: "no shaders in <root>/shaders: the folder is missing",
// "…: the folder is empty", "…: it has no <file>" (the first one missing) or
// "…: cannot read <root>/shaders/<file>: Permission denied".
std::string missingShaders();

// Whether shadows are filtered (3 × 3 compared taps, "#define VX_PCF_SHADOWS"
// in every material): decided once from the OpenGL driver.
bool usePcfShadows();
// The decision for a driver: filtering is off only on an Intel driver that
// names an NVS 3100M renderer (letters compared in any case).
bool pcfShadowsFor(const std::string& vendor, const std::string& renderer);
