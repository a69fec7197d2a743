/*
 * Hands out one shared program per key and builds the built-in ones when they are first asked for.
 * `getGLProgram` searches the map, then the built-in table, and stores what it builds through
 * `addGLProgram`, which takes the cache's reference.
 */
#include "engine/renderer/GLProgramCache.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Shaders.h"

namespace engine {

namespace {

GLProgramCache* s_instance = nullptr;

struct BuiltinProgram {
    const char* name;
    // The address of the variable holding the source. It is read only when the program is built,
    // so the table does not depend on that variable being initialised first.
    const char* const* vertexSource;
    const char* const* fragmentSource;
};

const BuiltinProgram kBuiltins[] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag},
    {GLProgram::SHADER_NAME_POSITION_COLOR, &ccPositionColor_vert, &ccPositionColor_frag},
    {GLProgram::SHADER_3D_POSITION_TEXTURE, &cc3D_PositionTex_vert, &cc3D_ColorTex_frag},
    {GLProgram::SHADER_3D_SKINPOSITION_TEXTURE, &cc3D_SkinPositionTex_vert, &cc3D_ColorTex_frag},
};

} // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new GLProgramCache();
    }
    return s_instance;
}

void GLProgramCache::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

GLProgramCache::~GLProgramCache()
{
    for (auto& entry : _programs) {
        entry.second->release();
    }
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key)
{
    auto found = _programs.find(key);
    if (found != _programs.end()) {
        return found->second;
    }
    for (const BuiltinProgram& builtin : kBuiltins) {
        if (key == builtin.name) {
            GLProgram* program = GLProgram::createWithByteArrays(*builtin.vertexSource, *builtin.fragmentSource);
            if (program == nullptr) {
                // A failure is not remembered, so the next request compiles again.
                return nullptr;
            }
            if (key == GLProgram::SHADER_NAME_POSITION_COLOR) {
                // The tint starts neutral.
                program->setUniformLocationWith4f(program->getUniformLocation("u_color"), 1.0f, 1.0f, 1.0f, 1.0f);
            }
            // The program is autoreleased; the cache's reference is what keeps it alive.
            addGLProgram(program, key);
            return program;
        }
    }
    return nullptr;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key)
{
    if (program == nullptr) {
        return;
    }
    // Retaining before the old entry is released keeps a program alive when it is added again
    // under its own key.
    program->retain();
    auto found = _programs.find(key);
    if (found != _programs.end()) {
        found->second->release();
        found->second = program;
    } else {
        _programs.emplace(key, program);
    }
}

} // namespace engine
