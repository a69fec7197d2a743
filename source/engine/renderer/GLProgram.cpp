/*
 * Builds an OpenGL program from two shader sources and sends uniform values to it. Creation runs
 * `initWithByteArrays`, `link` and `updateUniforms` in that order: attribute slots must be bound
 * before linking, and the uniform table that `getUniform` reads is filled by linking. The setters
 * take a location from that table and ask `needsUniform`, which compares the bytes with those last
 * sent there, so a repeated value costs no OpenGL call. `_program` and `_context` are set together
 * and cleared together, and `releaseProgram` empties the table and the remembered bytes along with
 * them.
 */
#include "engine/renderer/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/GLStateCache.h"

#include <GL/glew.h>
#include <SDL2/SDL_video.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";
const char* const GLProgram::ATTRIBUTE_NAME_INSTANCE_COLOR = "a_instanceColor";
const char* const GLProgram::ATTRIBUTE_NAME_INSTANCE_SECOND_COLOR = "a_instanceSecondColor";
const char* const GLProgram::ATTRIBUTE_NAME_INSTANCE_MODEL_VIEW = "a_instanceModelView";
const char* const GLProgram::ATTRIBUTE_NAME_INSTANCE_NORMAL = "a_instanceNormal";

const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* const GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* const GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* const GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";
const char* const GLProgram::SHADER_3D_SKINPOSITION_TEXTURE = "Shader3DSkinPositionTexture";

namespace {

// These values index `_builtinLocations`, so they start at 0 and their number must match the
// length of that array.
enum BuiltinUniform {
    kPMatrix,
    kMVMatrix,
    kMVPMatrix,
    kNormalMatrix,
};

// The driver's message about a shader or program.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
    // The reported length counts the terminating null and is 0 when there is no log. The buffer
    // then still gets one null byte, so the result is an empty string.
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(length > 0 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(message.size()), nullptr, message.data());
    return message.data();
}

// Returns 0 on failure. OpenGL gives no shader that name, so the caller can compile both shaders
// first and test afterwards, which logs the errors of both.
GLuint compileShader(GLenum type, const std::string& source)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // With no length array OpenGL reads the text up to its terminating null. It copies the text,
    // so `source` may go once the call returns.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it must be read before the shader is deleted.
        log("E: [GLProgram] %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The position just after the line holding the `#version` directive, or npos.
size_t afterVersionLine(const std::string& source)
{
    // Walks the source line by line. For "// a\n#version 330\nvoid" the second line starts at 5,
    // its newline is at 17, and the result is 18.
    size_t lineStart = 0;
    while (lineStart < source.size()) {
        size_t first = source.find_first_not_of(" \t", lineStart);
        size_t lineEnd = source.find('\n', lineStart);
        // Only spaces and tabs may stand before the directive. On a blank line the search stops at
        // the newline itself, so `first` equals `lineEnd` and the line is passed over.
        if (first != std::string::npos && (lineEnd == std::string::npos || first < lineEnd) &&
            source.compare(first, 8, "#version") == 0) {
            return lineEnd == std::string::npos ? source.size() : lineEnd + 1;
        }
        if (lineEnd == std::string::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    return std::string::npos;
}

// Ends the text with a newline if it lacks one, because what follows may be a directive such as
// `#line`, which must start its own line. Empty text adds nothing, not even a blank line.
void appendLines(std::string& out, const std::string& text)
{
    if (!text.empty()) {
        out += text;
        if (text.back() != '\n') {
            out += '\n';
        }
    }
}

} // namespace

std::string GLProgram::composeSource(const std::string& source, const std::string& compileTimeHeaders,
                                     const std::string& compileTimeDefines)
{
    std::string out;
    size_t split = afterVersionLine(source);
    size_t sourceLinesBefore = 0; // lines of the source file in `out`
    if (split == std::string::npos) {
        out = "#version 330 core\n";
        split = 0;
    } else {
        out = source.substr(0, split);
        // A source that ends with the directive has no newline after it, and the headers would
        // otherwise join that line. `out` holds at least the directive here, so `back` has a
        // character to read.
        if (out.back() != '\n') {
            out += '\n';
        }
        // Lines above the directive, such as a leading comment, are counted too.
        sourceLinesBefore = static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
    }
    if (compileTimeHeaders.empty() && compileTimeDefines.empty()) {
        return out + source.substr(split);
    }
    appendLines(out, compileTimeHeaders);
    appendLines(out, compileTimeDefines);
    // Keep the driver's line numbers those of the source file.
    out += "#line " + std::to_string(sourceLinesBefore + 1) + "\n";
    return out + source.substr(split);
}

GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders, const std::string& compileTimeDefines)
{
    auto* program = new GLProgram();
    // `link` runs only if the shaders compiled. On failure the reference from `new` is dropped
    // here; on success it passes to the autorelease pool, so whoever keeps the program must retain
    // it, as `GLProgramCache` does.
    if (!program->initWithByteArrays(vShaderByteArray, fShaderByteArray, compileTimeHeaders, compileTimeDefines) ||
        !program->link()) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    program->autorelease();
    return program;
}

GLProgram::~GLProgram()
{
    releaseProgram();
}

bool GLProgram::isInCurrentContext() const
{
    return _program != 0 && _context == SDL_GL_GetCurrentContext();
}

void GLProgram::releaseProgram()
{
    // Program names belong to a context: in another one the same number may name a different
    // program. The driver's object is therefore deleted only while its own context is current, and
    // is merely forgotten otherwise.
    if (_program != 0 && SDL_GL_GetCurrentContext() == _context) {
        glDeleteProgram(_program);
    }
    _program = 0;
    _context = nullptr;
    _uniforms.clear();
    _sent.clear();
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                   const std::string& compileTimeHeaders, const std::string& compileTimeDefines)
{
    // Lets an object be initialised again. It also means that a failure further down leaves no
    // program behind, so a following `link` returns false.
    releaseProgram();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (vShaderByteArray == nullptr || fShaderByteArray == nullptr || context == nullptr) {
        return false;
    }
    GLuint vertexShader =
        compileShader(GL_VERTEX_SHADER, composeSource(vShaderByteArray, compileTimeHeaders, compileTimeDefines));
    GLuint fragmentShader =
        compileShader(GL_FRAGMENT_SHADER, composeSource(fShaderByteArray, compileTimeHeaders, compileTimeDefines));
    if (vertexShader == 0 || fragmentShader == 0) {
        // `glDeleteShader` ignores 0, so the shader that did compile is freed without testing
        // which one it was.
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return false;
    }
    _program = glCreateProgram();
    _context = context;
    glAttachShader(_program, vertexShader);
    glAttachShader(_program, fragmentShader);
    // The program keeps them until it is deleted.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    // A matrix attribute is bound by its first slot and its columns take the next ones: 9 to 12
    // for the model-view matrix and 13 to 15 for the normal matrix. That reaches the last of the
    // 16 slots OpenGL guarantees. Binding a name that the shaders do not declare is allowed and
    // has no effect.
    static const std::pair<const char*, unsigned int> kSlots[] = {
        {ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION},
        {ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR},
        {ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD},
        {ATTRIBUTE_NAME_NORMAL, VERTEX_ATTRIB_NORMAL},
        {ATTRIBUTE_NAME_BLEND_WEIGHT, VERTEX_ATTRIB_BLEND_WEIGHT},
        {ATTRIBUTE_NAME_BLEND_INDEX, VERTEX_ATTRIB_BLEND_INDEX},
        {ATTRIBUTE_NAME_INSTANCE_COLOR, VERTEX_ATTRIB_INSTANCE_COLOR},
        {ATTRIBUTE_NAME_INSTANCE_SECOND_COLOR, VERTEX_ATTRIB_INSTANCE_SECOND_COLOR},
        {ATTRIBUTE_NAME_INSTANCE_MODEL_VIEW, VERTEX_ATTRIB_INSTANCE_MODEL_VIEW},
        {ATTRIBUTE_NAME_INSTANCE_NORMAL, VERTEX_ATTRIB_INSTANCE_NORMAL},
    };
    for (const auto& [name, slot] : kSlots) {
        glBindAttribLocation(_program, slot, name);
    }
    return true;
}

// Does nothing before `initWithByteArrays` has made a program. Naming one of the engine's
// attributes here replaces the slot it was given there.
void GLProgram::bindAttribLocation(const std::string& attributeName, unsigned int index)
{
    if (_program != 0) {
        glBindAttribLocation(_program, index, attributeName.c_str());
    }
}

bool GLProgram::link()
{
    if (_program == 0) {
        return false;
    }
    glLinkProgram(_program);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("E: [GLProgram] program does not link: %s", infoLog(_program, glGetProgramiv, glGetProgramInfoLog).c_str());
        // A failed link drops the program, so another attempt has to start from
        // `initWithByteArrays`.
        releaseProgram();
        return false;
    }

    // Linking resets the uniforms and may move their locations, so neither the old table nor the
    // remembered bytes hold any more. Pointers obtained from `getUniform` before this point become
    // invalid.
    _uniforms.clear();
    _sent.clear();
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // The maximum length is 0 when there are no active uniforms; the buffer is kept non-empty even
    // then.
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                           name.data());
        Uniform uniform;
        uniform.name.assign(name.data(), static_cast<size_t>(length));
        // The location is asked for with the name as the driver reports it, before any "[0]" is
        // cut off.
        uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
        if (uniform.location < 0) {
            continue; // a member of a uniform block
        }
        // An array is reported by its first element: "u_matrixPalette[0]" is stored as
        // "u_matrixPalette", the name callers look up.
        const size_t bracket = uniform.name.find('[');
        if (bracket != std::string::npos) {
            uniform.name.erase(bracket);
        }
        uniform.size = size;
        uniform.type = type;
        _uniforms[uniform.name] = uniform;
    }
    // These lookups read the table, so they follow the loop. An undeclared matrix gets -1, and
    // `setUniformsForBuiltins` tests that instead of searching by name at each draw.
    _builtinLocations[kPMatrix] = getUniformLocation(UNIFORM_NAME_P_MATRIX);
    _builtinLocations[kMVMatrix] = getUniformLocation(UNIFORM_NAME_MV_MATRIX);
    _builtinLocations[kMVPMatrix] = getUniformLocation(UNIFORM_NAME_MVP_MATRIX);
    _builtinLocations[kNormalMatrix] = getUniformLocation(UNIFORM_NAME_NORMAL_MATRIX);
    return true;
}

void GLProgram::updateUniforms()
{
    // `glUniform` calls act on the program in use, so it must be put in use before the samplers
    // are set.
    use();
    const char* const samplers[] = {UNIFORM_NAME_SAMPLER0, UNIFORM_NAME_SAMPLER1, UNIFORM_NAME_SAMPLER2,
                                    UNIFORM_NAME_SAMPLER3};
    for (int unit = 0; unit < 4; ++unit) {
        // The values stay in the program until it is linked again. A sampler the program does not
        // use has location -1 and is skipped.
        setUniformLocationWith1i(getUniformLocation(samplers[unit]), unit);
    }
}

void GLProgram::use()
{
    if (_program != 0) {
        GLStateCache::useProgram(_program);
    }
}

bool GLProgram::needsUniform(int location, const void* data, std::size_t bytes)
{
    // A negative location must leave here, before it is used as an index. The setters reject it
    // beforehand, and OpenGL itself ignores -1.
    if (location < 0 || !GLStateCache::isRemembering()) {
        return true;
    }
    // A new generation makes all the remembered bytes worthless. The inner lists are emptied
    // rather than removed, and an empty one differs from any value of at least one byte.
    if (_sentGeneration != GLStateCache::generation()) {
        for (std::vector<unsigned char>& sent : _sent) {
            sent.clear();
        }
        _sentGeneration = GLStateCache::generation();
    }
    // The location is used directly as the index. A first send to location 7 makes eight entries,
    // of which 0 to 6 stay empty.
    if (static_cast<std::size_t>(location) >= _sent.size()) {
        _sent.resize(static_cast<std::size_t>(location) + 1);
    }
    std::vector<unsigned char>& sent = _sent[static_cast<std::size_t>(location)];
    // The bits are compared, not the numbers: 0.0 and -0.0 count as different, which costs one
    // extra send and nothing more. The size test keeps a shorter array from matching the start of
    // a longer one.
    if (sent.size() == bytes && std::memcmp(sent.data(), data, bytes) == 0) {
        return false;
    }
    // The bytes are recorded before they are sent, so a caller that gets true has to make the
    // OpenGL call; otherwise the next equal value would be skipped wrongly.
    const auto* first = static_cast<const unsigned char*>(data);
    sent.assign(first, first + bytes);
    return true;
}

// Answers from the table without calling the driver. Arrays are found by their bare name only, so
// "name[3]" gives -1.
int GLProgram::getUniformLocation(const std::string& name) const
{
    const Uniform* uniform = getUniform(name);
    return uniform == nullptr ? -1 : uniform->location;
}

// Unlike the uniform lookup, this asks the driver on each call.
int GLProgram::getAttribLocation(const std::string& name) const
{
    return _program == 0 ? -1 : glGetAttribLocation(_program, name.c_str());
}

// The pointer stays good until the program is linked again or released, since adding entries to
// the map does not move the others. `GLProgramState` stores such pointers and retains the program
// for that reason.
const GLProgram::Uniform* GLProgram::getUniform(const std::string& name) const
{
    auto found = _uniforms.find(name);
    return found == _uniforms.end() ? nullptr : &found->second;
}

void GLProgram::setUniformLocationWith1i(int location, int i1)
{
    if (location >= 0 && needsUniform(location, &i1, sizeof(i1))) {
        glUniform1i(location, i1);
    }
}

void GLProgram::setUniformLocationWith1f(int location, float f1)
{
    if (location >= 0 && needsUniform(location, &f1, sizeof(f1))) {
        glUniform1f(location, f1);
    }
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2)
{
    // Gathered into one block so that the components are compared together.
    const float values[2] = {f1, f2};
    if (location >= 0 && needsUniform(location, values, sizeof(values))) {
        glUniform2f(location, f1, f2);
    }
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3)
{
    const float values[3] = {f1, f2, f3};
    if (location >= 0 && needsUniform(location, values, sizeof(values))) {
        glUniform3f(location, f1, f2, f3);
    }
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4)
{
    const float values[4] = {f1, f2, f3, f4};
    if (location >= 0 && needsUniform(location, values, sizeof(values))) {
        glUniform4f(location, f1, f2, f3, f4);
    }
}

void GLProgram::setUniformLocationWith1fv(int location, const float* floats, unsigned int count)
{
    if (location >= 0 && floats != nullptr && count > 0 && needsUniform(location, floats, count * sizeof(float))) {
        glUniform1fv(location, static_cast<GLsizei>(count), floats);
    }
}

// `count` is the number of vectors, not of floats: 2 vectors are compared as 2 × 3 × 4 = 24 bytes.
void GLProgram::setUniformLocationWith3fv(int location, const float* floats, unsigned int count)
{
    if (location >= 0 && floats != nullptr && count > 0 && needsUniform(location, floats, count * 3 * sizeof(float))) {
        glUniform3fv(location, static_cast<GLsizei>(count), floats);
    }
}

void GLProgram::setUniformLocationWith4fv(int location, const float* floats, unsigned int count)
{
    if (location >= 0 && floats != nullptr && count > 0 && needsUniform(location, floats, count * 4 * sizeof(float))) {
        glUniform4fv(location, static_cast<GLsizei>(count), floats);
    }
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrices, unsigned int count)
{
    if (location >= 0 && matrices != nullptr && count > 0 &&
        needsUniform(location, matrices, count * 16 * sizeof(float))) {
        // `GL_FALSE` means that the matrices are already stored column by column.
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
    }
}

void GLProgram::setUniformsForBuiltins()
{
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView)
{
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), modelView);
}

// The program must be in use already; nothing here calls `use`.
void GLProgram::setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView)
{
    setUniformLocationWithMatrix4fv(_builtinLocations[kPMatrix], projection.m, 1);
    setUniformLocationWithMatrix4fv(_builtinLocations[kMVMatrix], modelView.m, 1);
    if (_builtinLocations[kMVPMatrix] >= 0) {
        // The model-view matrix stands on the right because it is applied to a vertex first. The
        // product, like the inverse below, is worked out only for a program that declares the
        // uniform.
        const Mat4 mvp = projection * modelView;
        setUniformLocationWithMatrix4fv(_builtinLocations[kMVPMatrix], mvp.m, 1);
    }
    if (_builtinLocations[kNormalMatrix] >= 0) {
        float normal3[9];
        normalMatrixOf(modelView, normal3);
        // There is no setter for 3 × 3 matrices, so the comparison and the send are done here.
        if (needsUniform(_builtinLocations[kNormalMatrix], normal3, sizeof(normal3))) {
            glUniformMatrix3fv(_builtinLocations[kNormalMatrix], 1, GL_FALSE, normal3);
        }
    }
}

// The inverse transpose keeps normals at right angles to a surface under uneven scaling: a scale
// of 2 along x turns into 0.5 for the normal's x.
void GLProgram::normalMatrixOf(const Mat4& modelView, float normal[9])
{
    const Mat4 full = modelView.getInversed().getTransposed();
    // In a matrix stored by columns these are rows 0 to 2 of columns 0 to 2. Entries 3, 7 and 11,
    // where the translation ends up after inverting and transposing, are left out.
    const int kept[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i) {
        normal[i] = full.m[kept[i]];
    }
}

} // namespace engine
