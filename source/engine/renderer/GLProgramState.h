#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/GLProgram.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mat4;
class Texture2D;
struct Vec2;
struct Vec3;
struct Vec4;

// A program with uniform values of its own, applied whenever something is
// drawn with it. Values are set by name and sent as the uniform's declared
// type wants them: an int sent to a float uniform arrives as a float, a float
// sent to an int or bool uniform as an int. Names the program does not use
// (unknown, or optimised away by the driver) are ignored without a message.
//
// States whose values are equal share one list of them: a state's changed
// values join an equal list already held by another state once they are
// used (a snapshot taken) or another state's values change, so that a
// thousand meshes drawn alike hold their values once. Values holding a
// callback are equal only when set with the same identity.
class GLProgramState : public Ref {
public:
    // Called at every `apply` to set the uniform itself (the program is in use): through the program's
    // setters, and textures through `GLStateCache::bindTexture2D` (or `GLStateCache::forget` after
    // binding them otherwise), so that the renderer's state cache knows what it did.
    using UniformCallback = std::function<void(GLProgram*, const GLProgram::Uniform*)>;

    // One uniform's value. A copy holds its own reference to the texture.
    struct Value {
        enum class Kind {
            INTS,
            FLOATS,
            TEXTURE,
            CALLBACK,
        };
        Value() = default;
        Value(const Value& other);
        Value(Value&& other) noexcept;
        Value& operator=(const Value& other);
        Value& operator=(Value&& other) noexcept;
        ~Value();

        std::string name;
        // The uniform of the state's own program (set with the value).
        const GLProgram::Uniform* uniform = nullptr;
        Kind kind = Kind::FLOATS;
        std::vector<int> ints;
        std::vector<float> floats;
        Texture2D* texture = nullptr; // retained
        unsigned int textureName = 0;
        int unit = -1; // -1 until the sampler gets its unit
        UniformCallback callback;
        // Callbacks set with the same identity do the same; null: like no other.
        const void* callbackIdentity = nullptr;
    };
    using Values = std::vector<Value>;

    // A new state of the program, autoreleased; null without a program.
    static GLProgramState* create(GLProgram* program);
    // The one shared state of the program (made on first request).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of the cached program of that name; null without one.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& programName);
    // Releases the shared states (the director does this when it ends).
    static void destroySharedStates();

    ~GLProgramState() override;

    // A new state of the same program holding a copy of every value set so far (the textures
    // retained again, the samplers on the same units), autoreleased; later changes to either state
    // leave the other as it is.
    GLProgramState* clone() const;

    GLProgram* getGLProgram() const { return _program; }

    // Uses the program, sets its built-in matrices, then every uniform value.
    void apply(const Mat4& projection, const Mat4& modelView);
    // The same with values taken from this state earlier (`getValues`) instead of the current ones:
    // a command queued now and drawn later keeps the values of the moment it was queued.
    void apply(const Mat4& projection, const Mat4& modelView, const Values& values);
    // The same drawn by another program of the same uniforms (a variant of the state's program compiled for
    // less; uniforms it does not use are left out); null draws with the state's own.
    void apply(const Mat4& projection, const Mat4& modelView, const Values& values, GLProgram* program);
    // Sets every uniform value and runs the callbacks (the program must be in use).
    void applyUniforms();
    // The values as they stand, in the order first set.
    const Values& getValues() const { return *_values; }
    // Where the uniform's value is in the values (and in every snapshot taken since it was first set),
    // else -1.
    int indexOf(const GLProgram::Uniform* uniform) const;
    // Changes whenever a value does; never the same for two states (nor for a state and its clone).
    std::uint64_t getVersion() const { return _version; }
    // The same, kept as they are now: setting a value afterwards (to anything
    // but what it holds) changes a copy, never what a snapshot holds. Taking
    // one copies nothing (values changed since the last one join an equal
    // list first, when there is one).
    std::shared_ptr<const Values> getSnapshot() const;

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // Arrays: `count` elements (at most the array's declared length are sent).
    void setUniformFloatv(const std::string& name, std::size_t count, const float* values);
    void setUniformVec3v(const std::string& name, std::size_t count, const Vec3* values);
    void setUniformVec4v(const std::string& name, std::size_t count, const Vec4* values);
    void setUniformMat4v(const std::string& name, std::size_t count, const Mat4* values);
    // A sampler: the texture is bound on a texture unit of its own (units from
    // 1 upwards, in the order samplers are first set; CC_Texture0 to
    // CC_Texture3 keep units 0 to 3) when the state is applied. The texture is
    // retained; null or the name 0 leaves the unit empty.
    void setUniformTexture(const std::string& name, Texture2D* texture);
    void setUniformTexture(const std::string& name, unsigned int textureName);
    // The same on the given texture unit (a shadow map takes unit 4).
    void setUniformTexture(const std::string& name, unsigned int textureName, int unit);
    // `identity` (when not null) promises that every callback set with it does the same, for a uniform of
    // that name (one that only calls on the object it names, say): states holding it may share their values.
    void setUniformCallback(const std::string& name, const UniformCallback& callback, const void* identity = nullptr);

private:
    explicit GLProgramState(GLProgram* program);
    // The value held for the uniform, else null.
    const Value* held(const GLProgram::Uniform* uniform) const;
    // The value slot of a uniform the program uses (the values copied first
    // when a snapshot shares them), else null.
    Value* slot(const std::string& name, Value::Kind kind);
    void setFloats(const std::string& name, const float* values, std::size_t count);
    // A unit of -1 keeps the sampler's unit, or gives it one of its own.
    void setTexture(const std::string& name, Texture2D* texture, unsigned int textureName, int unit);
    void applyValues(const Values& values, GLProgram* program);
    // Takes an equal list of values held elsewhere in place of its own, else offers its own to others.
    void settle() const;
    static void applyValue(const Value& value, GLProgram* program, const GLProgram::Uniform& uniform);

    GLProgram* _program; // retained
    // In the order first set; shared with snapshots and with states of equal values (`settle` changes which
    // of equal lists it is, never what it holds).
    mutable std::shared_ptr<Values> _values;
    // The state whose values changed last and have not settled yet.
    static const GLProgramState* s_unsettled;
    int _nextTextureUnit = 1;
    std::uint64_t _version;
    // By uniform location, the index of its value in `_values` (-1: none).
    std::vector<int> _indexByLocation;
};

} // namespace engine
