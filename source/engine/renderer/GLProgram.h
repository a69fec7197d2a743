#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Mat4;

// An OpenGL shader program (GLSL 330) with the engine's fixed attribute slots
// and built-in uniforms; shaders/README.md lists their names. The context
// must be current for every operation but the getters.
//
// Sources are compiled with a compile-time header and defines placed right
// after their `#version` line (a source without one gets "#version 330 core").
class GLProgram : public Ref {
public:
    // Attribute slots, bound by name before linking.
    enum VertexAttrib : unsigned int {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2,
        VERTEX_ATTRIB_NORMAL = 6,
        VERTEX_ATTRIB_BLEND_WEIGHT = 7,
        VERTEX_ATTRIB_BLEND_INDEX = 8,
        // Per instance of an instanced draw (`MeshCommand`): the colour, a second colour, the
        // model-view matrix (four slots from 9) and the normal matrix (three slots from 13).
        VERTEX_ATTRIB_INSTANCE_COLOR = 3,
        VERTEX_ATTRIB_INSTANCE_SECOND_COLOR = 4,
        VERTEX_ATTRIB_INSTANCE_MODEL_VIEW = 9,
        VERTEX_ATTRIB_INSTANCE_NORMAL = 13,
    };

    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;
    static const char* const ATTRIBUTE_NAME_NORMAL;
    static const char* const ATTRIBUTE_NAME_BLEND_WEIGHT;
    static const char* const ATTRIBUTE_NAME_BLEND_INDEX;
    static const char* const ATTRIBUTE_NAME_INSTANCE_COLOR;
    static const char* const ATTRIBUTE_NAME_INSTANCE_SECOND_COLOR;
    static const char* const ATTRIBUTE_NAME_INSTANCE_MODEL_VIEW;
    static const char* const ATTRIBUTE_NAME_INSTANCE_NORMAL;

    // Built-in uniforms, set by `setUniformsForBuiltins` when the program declares them.
    static const char* const UNIFORM_NAME_P_MATRIX;
    static const char* const UNIFORM_NAME_MV_MATRIX;
    static const char* const UNIFORM_NAME_MVP_MATRIX;
    static const char* const UNIFORM_NAME_NORMAL_MATRIX;
    // Samplers on texture units 0 to 3 (set by `updateUniforms`).
    static const char* const UNIFORM_NAME_SAMPLER0;
    static const char* const UNIFORM_NAME_SAMPLER1;
    static const char* const UNIFORM_NAME_SAMPLER2;
    static const char* const UNIFORM_NAME_SAMPLER3;

    // Names of the built-in programs in the program cache.
    // Textured, coloured quads: sprites, labels, particles.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    // The same, colour taken from the texture's alpha only.
    static const char* const SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    // Position and colour (and an optional texture and "u_color" tint): lines, rectangles, fans, strips.
    static const char* const SHADER_NAME_POSITION_COLOR;
    // 3D meshes: textured, tinted by "u_color"; and the same skinned by "u_matrixPalette".
    static const char* const SHADER_3D_POSITION_TEXTURE;
    static const char* const SHADER_3D_SKINPOSITION_TEXTURE;

    // An active uniform of a linked program.
    struct Uniform {
        int location = -1;
        int size = 0;          // array length (1 for a plain uniform)
        unsigned int type = 0; // GL_FLOAT, GL_FLOAT_VEC3, GL_INT, GL_SAMPLER_2D …
        std::string name;      // without "[0]"
    };

    // A compiled, linked program with its uniforms looked up; autoreleased.
    // Null when compiling or linking fails (the driver's message is logged).
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders = "",
                                           const std::string& compileTimeDefines = "");

    GLProgram() = default;
    ~GLProgram() override;

    // Compiles both shaders and binds the engine's attribute slots; `link` follows.
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                            const std::string& compileTimeHeaders = "", const std::string& compileTimeDefines = "");
    // Binds an attribute name to a slot; takes effect at the next `link`.
    void bindAttribLocation(const std::string& attributeName, unsigned int index);
    // Links the shaders and collects the active uniforms.
    bool link();
    // Points the samplers at their texture units; leaves the program in use.
    void updateUniforms();
    void use();

    unsigned int getProgram() const { return _program; }
    // Whether the program is linked in the OpenGL context current now (a
    // program outlives the context it was made in only as a name).
    bool isInCurrentContext() const;
    // -1 for a name the program does not use.
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;
    // Null for a name the program does not use.
    const Uniform* getUniform(const std::string& name) const;
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _uniforms; }

    // Whether `bytes` of `data` must be sent to the uniform at the location: false when they are what
    // the program last received there in the renderer's run of draws (see `GLStateCache`); remembers
    // them then. Always true outside that run.
    bool needsUniform(int location, const void* data, std::size_t bytes);

    // Setters for the program in use; location -1 is ignored, and so is a value the program holds
    // already (`needsUniform`).
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith1fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWith3fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWith4fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrices, unsigned int count);

    // Sets the built-in matrices: projection, model-view, their product and
    // the normal matrix (inverse transpose of the model-view's upper 3 × 3).
    void setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView);
    // The normal matrix of a model-view matrix (its inverse transpose's upper 3 × 3, column by column).
    static void normalMatrixOf(const Mat4& modelView, float normal[9]);
    // The same with the director's current projection and model-view matrices.
    void setUniformsForBuiltins();
    // The same with the director's current projection.
    void setUniformsForBuiltins(const Mat4& modelView);

    // The source as compiled: the headers and defines after the `#version` line.
    static std::string composeSource(const std::string& source, const std::string& compileTimeHeaders,
                                     const std::string& compileTimeDefines);

private:
    void releaseProgram();

    unsigned int _program = 0;
    void* _context = nullptr; // the OpenGL context the program belongs to
    std::unordered_map<std::string, Uniform> _uniforms;
    int _builtinLocations[4] = {-1, -1, -1, -1}; // P, MV, MVP, normal matrix
    // By location, the bytes last sent in the state cache's generation `_sentGeneration` (empty: unknown).
    std::vector<std::vector<unsigned char>> _sent;
    unsigned int _sentGeneration = 0;
};

} // namespace engine
