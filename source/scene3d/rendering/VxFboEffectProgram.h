#pragma once

#include <cstdint>
#include <string>

namespace engine {
class GLProgramState;
}

// The program of a post-effect material as the effects drive it: made
// with `createMaterial` (retained), its program used and its uniforms set
// directly.
class VxFboEffectProgram {
public:
    // "texture" reads unit 0.
    explicit VxFboEffectProgram(int materialKind);
    ~VxFboEffectProgram();
    VxFboEffectProgram(const VxFboEffectProgram&) = delete;
    VxFboEffectProgram& operator=(const VxFboEffectProgram&) = delete;

    engine::GLProgramState* state() const { return state_; }
    // Whether the material was made; without it nothing is set.
    bool use() const;
    void setInt(const std::string& name, std::int32_t value) const;
    void setFloat(const std::string& name, float value) const;
    void setVec2(const std::string& name, float x, float y) const;
    void setFloats(const std::string& name, const float* values, std::size_t count) const;

private:
    int location(const std::string& name) const;

    engine::GLProgramState* state_ = nullptr;
};
