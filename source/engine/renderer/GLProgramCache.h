#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;

// Shader programs by name. The built-in programs (GLProgram::SHADER_NAME_…)
// are compiled on their first request. The cache holds one reference to each
// program. Main thread only.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    // Releases every program and the cache itself (the director does this when
    // it ends, before the OpenGL context goes).
    static void destroyInstance();

    // Null for a name that is neither cached nor built in (or a built-in that fails to compile).
    GLProgram* getGLProgram(const std::string& key);
    // Caches the program under the key, replacing (and releasing) any other.
    void addGLProgram(GLProgram* program, const std::string& key);

private:
    GLProgramCache() = default;
    ~GLProgramCache();

    std::unordered_map<std::string, GLProgram*> _programs;
};

} // namespace engine
