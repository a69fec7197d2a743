/*
 * Keeps the uniform values of one program and sends them when something is drawn. Changes go
 * through `slot`, which first makes the list of values the state's own, so snapshots handed out
 * earlier stay as they were. `getSnapshot` settles pending changes: `settle` searches for an equal
 * list by hash and adopts it, which lets states with the same values share one. `apply` puts the
 * program in use, sets the built-in matrices and walks the list, skipping numbers the program
 * already holds. `s_unsettled` and the shared lists are unlocked statics, so states must not be
 * used from several threads at once.
 */
#include "engine/renderer/GLProgramState.h"

#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// One state per program, shared by everything drawn with the plain program.
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates()
{
    // The map owns one reference to each state, and each state retains its program. A program's
    // address therefore cannot pass to another program while its entry exists.
    static std::unordered_map<GLProgram*, GLProgramState*> states;
    return states;
}

// The position in this array is the texture unit, in the same order as in
// `GLProgram::updateUniforms`.
const char* const kFixedUnitSamplers[] = {GLProgram::UNIFORM_NAME_SAMPLER0, GLProgram::UNIFORM_NAME_SAMPLER1,
                                          GLProgram::UNIFORM_NAME_SAMPLER2, GLProgram::UNIFORM_NAME_SAMPLER3};

// How a uniform's declared type takes its value.
struct Shape {
    int components = 0; // 0: not a type values are sent to
    bool floats = false;
    bool matrix = false;
};

// Each branch gives at least one component, which `applyValue` relies on when it divides by that
// number.
Shape shapeOf(unsigned int type)
{
    switch (type) {
    case GL_FLOAT:
        return {1, true, false};
    case GL_FLOAT_VEC2:
        return {2, true, false};
    case GL_FLOAT_VEC3:
        return {3, true, false};
    case GL_FLOAT_VEC4:
        return {4, true, false};
    // A 2 × 2 matrix has 4 components, just like a vec4; only the matrix flag tells `sendFloats`
    // which call to make.
    case GL_FLOAT_MAT2:
        return {4, true, true};
    case GL_FLOAT_MAT3:
        return {9, true, true};
    case GL_FLOAT_MAT4:
        return {16, true, true};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {2, false, false};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {3, false, false};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {4, false, false};
    default:
        return {1, false, false}; // int, bool, unsigned and every sampler
    }
}

// Going from float to int cuts off the fraction, so 2.9 becomes 2 and 0.5 becomes 0.
template <class To, class From>
std::vector<To> converted(const std::vector<From>& values)
{
    std::vector<To> out(values.size());
    std::transform(values.begin(), values.end(), out.begin(), [](From v) { return static_cast<To>(v); });
    return out;
}

// `count` is the number of array elements, not of floats. The caller has already checked that
// `data` holds that many whole elements.
void sendFloats(const Shape& shape, GLint location, GLsizei count, const float* data)
{
    if (shape.matrix) {
        switch (shape.components) {
        case 4:
            glUniformMatrix2fv(location, count, GL_FALSE, data);
            break;
        case 9:
            glUniformMatrix3fv(location, count, GL_FALSE, data);
            break;
        default:
            glUniformMatrix4fv(location, count, GL_FALSE, data);
            break;
        }
        return;
    }
    switch (shape.components) {
    case 1:
        glUniform1fv(location, count, data);
        break;
    case 2:
        glUniform2fv(location, count, data);
        break;
    case 3:
        glUniform3fv(location, count, data);
        break;
    default:
        glUniform4fv(location, count, data);
        break;
    }
}

// There is no matrix case, because `shapeOf` marks the matrix types as floats.
void sendInts(const Shape& shape, GLint location, GLsizei count, const int* data)
{
    switch (shape.components) {
    case 1:
        glUniform1iv(location, count, data);
        break;
    case 2:
        glUniform2iv(location, count, data);
        break;
    case 3:
        glUniform3iv(location, count, data);
        break;
    default:
        glUniform4iv(location, count, data);
        break;
    }
}

// The components of vectors made of floats only, in order.
template <class Vector>
std::vector<float> flattened(const Vector* values, std::size_t count)
{
    static_assert(sizeof(Vector) % sizeof(float) == 0, "a vector of floats");
    // Two vectors of three floats give 6 floats. Null gives an empty list, and an empty value
    // sends nothing when it is applied.
    std::vector<float> out(values == nullptr ? 0 : count * (sizeof(Vector) / sizeof(float)));
    if (!out.empty()) {
        std::memcpy(out.data(), values, out.size() * sizeof(float));
    }
    return out;
}

// A version number used by no state before.
std::uint64_t nextVersion()
{
    // The first number given out is 1, so no state has version 0.
    static std::uint64_t last = 0;
    return ++last;
}

using Value = GLProgramState::Value;
using Values = GLProgramState::Values;

// The lists of values states may share, by the hash of what they hold. A
// list is in it while no state changes it in place: a state that holds it
// alone takes it out first. Never destroyed: lists still held by other
// static objects leave it at the program's end.
struct SharedLists {
    // Different lists can have the same hash, hence a multimap. The weak pointer lets a list end
    // while it is registered here; the raw pointer identifies its entry.
    std::unordered_multimap<std::size_t, std::pair<const Values*, std::weak_ptr<Values>>> byHash;
    // The hash each list was registered under, so that `unshare` finds the entry without hashing
    // again. Both maps must hold the same lists.
    std::unordered_map<const Values*, std::size_t> hashes;
};

SharedLists& sharedLists()
{
    static auto* lists = new SharedLists();
    return *lists;
}

// Does nothing for a list that is not registered, so callers need not check.
void unshare(const Values* values)
{
    SharedLists& lists = sharedLists();
    const auto found = lists.hashes.find(values);
    if (found == lists.hashes.end()) {
        return;
    }
    const auto range = lists.byHash.equal_range(found->second);
    for (auto entry = range.first; entry != range.second; ++entry) {
        // Lists with the same hash lie in the same range, so the address decides which entry goes.
        // The loop stops at once because erasing invalidates `entry`.
        if (entry->second.first == values) {
            lists.byHash.erase(entry);
            break;
        }
    }
    lists.hashes.erase(found);
}

// A list of its own holding the values; it leaves the shared lists when it ends.
std::shared_ptr<Values> newList(Values values)
{
    // The entries must go before the memory does: a later list could be allocated at the same
    // address and be taken for one already registered.
    return std::shared_ptr<Values>(new Values(std::move(values)), [](Values* list) {
        unshare(list);
        delete list;
    });
}

// The view points into the vector and is good only while the vector is unchanged. An empty vector
// gives an empty view.
template <class Number>
std::string_view bytesOf(const std::vector<Number>& numbers)
{
    return std::string_view(reinterpret_cast<const char*>(numbers.data()), numbers.size() * sizeof(Number));
}

// `uniform` points into the table of one program, so values set on different programs do not match
// even when their names and numbers do.
bool sameValue(const Value& a, const Value& b)
{
    if (a.kind != b.kind || a.uniform != b.uniform || a.texture != b.texture || a.textureName != b.textureName ||
        a.unit != b.unit || a.name != b.name || bytesOf(a.ints) != bytesOf(b.ints) ||
        bytesOf(a.floats) != bytesOf(b.floats)) {
        return false;
    }
    // Functions cannot be compared, so callbacks count as equal only through a shared identity
    // that is not null.
    return a.kind != Value::Kind::CALLBACK ||
           (a.callbackIdentity != nullptr && a.callbackIdentity == b.callbackIdentity);
}

// The hash of what the values hold; false when another list can never be equal (a callback without identity).
bool hashOf(const Values& values, std::size_t& hash)
{
    // Only fields that `sameValue` compares may go in here, or equal lists would get different
    // hashes and never meet. The order of the values counts, as it does in the comparison in
    // `settle`.
    hash = values.size();
    const auto mix = [&hash](std::size_t part) { hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
    for (const Value& value : values) {
        if (value.kind == Value::Kind::CALLBACK && value.callbackIdentity == nullptr) {
            return false;
        }
        mix(std::hash<std::string>()(value.name));
        mix(std::hash<const void*>()(value.uniform));
        mix(static_cast<std::size_t>(value.kind));
        mix(std::hash<std::string_view>()(bytesOf(value.ints)));
        mix(std::hash<std::string_view>()(bytesOf(value.floats)));
        mix(std::hash<const void*>()(value.texture));
        mix(value.textureName);
        mix(static_cast<std::size_t>(value.unit));
        // A value that was once a callback keeps its old identity after its kind changes.
        // `sameValue` ignores it then, so the hash has to ignore it too.
        mix(std::hash<const void*>()(value.kind == Value::Kind::CALLBACK ? value.callbackIdentity : nullptr));
    }
    return true;
}

} // namespace

// The one state whose latest changes have not been settled, or null. It holds no reference, so the
// destructor has to clear it.
const GLProgramState* GLProgramState::s_unsettled = nullptr;

GLProgramState* GLProgramState::create(GLProgram* program)
{
    if (program == nullptr) {
        return nullptr;
    }
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

// The state is not autoreleased: the reference from `new` stays with the map until
// `destroySharedStates`. A change made to it shows in everything else that uses the same shared
// state.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program)
{
    if (program == nullptr) {
        return nullptr;
    }
    auto& states = sharedStates();
    auto found = states.find(program);
    if (found != states.end()) {
        return found->second;
    }
    auto* state = new GLProgramState(program);
    states.emplace(program, state);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& programName)
{
    // A name the cache cannot resolve arrives as a null program and comes back as a null state.
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(programName));
}

void GLProgramState::destroySharedStates()
{
    // The map is emptied before the states are released, so code that runs while they are
    // destroyed does not meet a map that is being walked.
    auto states = std::move(sharedStates());
    sharedStates().clear();
    for (auto& entry : states) {
        entry.second->release();
    }
}

GLProgramState::GLProgramState(GLProgram* program)
    : _program(program), _values(newList(Values())), _version(nextVersion())
{
    // The values point into the program's uniform table, so the program has to live at least as
    // long as the state.
    _program->retain();
}

GLProgramState* GLProgramState::clone() const
{
    auto* copy = new GLProgramState(_program);
    // Both states hold the same list until one changes; `slot` then sees the second holder and
    // copies it. The index table can be copied as it is because the order of the list is the same.
    copy->_values = _values;
    copy->_indexByLocation = _indexByLocation;
    copy->_nextTextureUnit = _nextTextureUnit;
    copy->autorelease();
    return copy;
}

GLProgramState::~GLProgramState()
{
    // Otherwise the next change to another state would call `settle` on a deleted one.
    if (s_unsettled == this) {
        s_unsettled = nullptr;
    }
    _program->release();
}

// The list behind the result does not change afterwards, because `slot` copies any list that has
// another holder. The caller can keep it and pass it to `apply` later.
std::shared_ptr<const GLProgramState::Values> GLProgramState::getSnapshot() const
{
    if (s_unsettled == this) {
        settle();
    }
    return _values;
}

// Can be const because it changes only which list holds the values, not the values themselves.
void GLProgramState::settle() const
{
    if (s_unsettled == this) {
        s_unsettled = nullptr;
    }
    SharedLists& lists = sharedLists();
    std::size_t hash = 0;
    // A list that is registered already needs no search, and one with a callback without identity
    // can never match, so it stays private.
    if (lists.hashes.count(_values.get()) != 0 || !hashOf(*_values, hash)) {
        return;
    }
    const auto range = lists.byHash.equal_range(hash);
    for (auto entry = range.first; entry != range.second; ++entry) {
        // The hash only narrows the search; the full comparison decides. `lock` gives null for a
        // list that is just ending.
        std::shared_ptr<Values> other = entry->second.second.lock();
        if (other != nullptr && other->size() == _values->size() &&
            std::equal(other->begin(), other->end(), _values->begin(), sameValue)) {
            // The index table still fits, since an equal list has the same uniforms in the same
            // order. The former list ends here unless something else holds it.
            _values = std::move(other);
            return;
        }
    }
    // No equal list exists, so this one becomes the list that others may adopt. From now on it
    // must be taken out before it is changed in place.
    lists.byHash.emplace(hash, std::make_pair(_values.get(), std::weak_ptr<Values>(_values)));
    lists.hashes.emplace(_values.get(), hash);
}

// Written by hand because each copy holds its own reference to the texture. Copying a whole list
// in `slot` thus retains each texture in it once more.
GLProgramState::Value::Value(const Value& other)
    : name(other.name), uniform(other.uniform), kind(other.kind), ints(other.ints), floats(other.floats),
      texture(other.texture), textureName(other.textureName), unit(other.unit), callback(other.callback),
      callbackIdentity(other.callbackIdentity)
{
    if (texture != nullptr) {
        texture->retain();
    }
}

// Takes over the texture reference without retaining. Being `noexcept`, it lets a growing vector
// move its values instead of copying them.
GLProgramState::Value::Value(Value&& other) noexcept
    : name(std::move(other.name)), uniform(other.uniform), kind(other.kind), ints(std::move(other.ints)),
      floats(std::move(other.floats)), texture(other.texture), textureName(other.textureName), unit(other.unit),
      callback(std::move(other.callback)), callbackIdentity(other.callbackIdentity)
{
    // The emptied value's destructor would otherwise release the reference that has just moved.
    other.texture = nullptr;
}

GLProgramState::Value& GLProgramState::Value::operator=(const Value& other)
{
    if (this != &other) {
        name = other.name;
        uniform = other.uniform;
        kind = other.kind;
        ints = other.ints;
        floats = other.floats;
        assignRetained(texture, other.texture);
        textureName = other.textureName;
        unit = other.unit;
        callback = other.callback;
        callbackIdentity = other.callbackIdentity;
    }
    return *this;
}

GLProgramState::Value& GLProgramState::Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        name = std::move(other.name);
        uniform = other.uniform;
        kind = other.kind;
        ints = std::move(other.ints);
        floats = std::move(other.floats);
        // If both values hold the same texture, each has its own reference, so releasing this one
        // leaves the other to take over.
        if (texture != nullptr) {
            texture->release();
        }
        texture = other.texture;
        other.texture = nullptr;
        textureName = other.textureName;
        unit = other.unit;
        callback = std::move(other.callback);
        callbackIdentity = other.callbackIdentity;
    }
    return *this;
}

GLProgramState::Value::~Value()
{
    if (texture != nullptr) {
        texture->release();
    }
}

void GLProgramState::apply(const Mat4& projection, const Mat4& modelView)
{
    apply(projection, modelView, *_values);
}

void GLProgramState::apply(const Mat4& projection, const Mat4& modelView, const Values& values)
{
    apply(projection, modelView, values, nullptr);
}

// Values of this state can also be sent to another program; null stands for the state's own.
void GLProgramState::apply(const Mat4& projection, const Mat4& modelView, const Values& values, GLProgram* program)
{
    if (program == nullptr) {
        program = _program;
    }
    // The program must be in use before any uniform is set. The values come after the built-ins,
    // so one stored under a built-in's name wins.
    program->use();
    program->setUniformsForBuiltins(projection, modelView);
    applyValues(values, program);
}

// Sends only the stored values: the program must be in use already, and the built-in matrices are
// left alone.
void GLProgramState::applyUniforms()
{
    applyValues(*_values, _program);
}

void GLProgramState::applyValues(const Values& values, GLProgram* program)
{
    for (const Value& value : values) {
        // The stored pointer is valid only for the state's own program. For another one the
        // uniform is looked up by name, and values it has no uniform for are skipped.
        const GLProgram::Uniform* uniform =
            program == _program && value.uniform != nullptr ? value.uniform : program->getUniform(value.name);
        if (uniform != nullptr) {
            applyValue(value, program, *uniform);
        }
    }
}

void GLProgramState::applyValue(const Value& value, GLProgram* program, const GLProgram::Uniform& uniform)
{
    switch (value.kind) {
    case Value::Kind::CALLBACK:
        // Runs at each apply; nothing here compares what it sends with earlier values.
        value.callback(program, &uniform);
        return;
    case Value::Kind::TEXTURE:
        // A texture object takes precedence over a plain name, and its name is read now, so a
        // change to it is picked up. The sampler itself receives the unit, not the texture.
        GLStateCache::bindTexture2D(value.unit,
                                    value.texture != nullptr ? value.texture->getName() : value.textureName);
        program->setUniformLocationWith1i(uniform.location, value.unit);
        return;
    default:
        break;
    }
    const Shape shape = shapeOf(uniform.type);
    const size_t available = value.kind == Value::Kind::INTS ? value.ints.size() : value.floats.size();
    // Only whole elements are sent, and no more than the uniform declares. Seven floats for an
    // array of four vec3 give 7 / 3 = 2 elements; the seventh float is ignored.
    const auto count = static_cast<GLsizei>(
        std::min(available / static_cast<size_t>(shape.components), static_cast<size_t>(std::max(uniform.size, 0))));
    // With too few numbers for one element, such as 2 floats for a vec3, the uniform keeps what it
    // had.
    if (count == 0) {
        return;
    }
    const std::size_t components = static_cast<std::size_t>(count) * static_cast<std::size_t>(shape.components);
    if (shape.floats) {
        if (value.kind == Value::Kind::FLOATS) {
            if (program->needsUniform(uniform.location, value.floats.data(), components * sizeof(float))) {
                sendFloats(shape, uniform.location, count, value.floats.data());
            }
        } else {
            // The comparison uses the converted numbers, because those are the bytes the program
            // receives.
            const std::vector<float> floats = converted<float>(value.ints);
            if (program->needsUniform(uniform.location, floats.data(), components * sizeof(float))) {
                sendFloats(shape, uniform.location, count, floats.data());
            }
        }
    } else if (value.kind == Value::Kind::INTS) {
        if (program->needsUniform(uniform.location, value.ints.data(), components * sizeof(int))) {
            sendInts(shape, uniform.location, count, value.ints.data());
        }
    } else {
        const std::vector<int> ints = converted<int>(value.floats);
        if (program->needsUniform(uniform.location, ints.data(), components * sizeof(int))) {
            sendInts(shape, uniform.location, count, ints.data());
        }
    }
}

// Gives -1 for a uniform without a value. Stored indexes stay right because values are only
// appended to a list, never removed or reordered.
int GLProgramState::indexOf(const GLProgram::Uniform* uniform) const
{
    if (uniform == nullptr || uniform->location < 0) {
        return -1;
    }
    const auto location = static_cast<std::size_t>(uniform->location);
    return location < _indexByLocation.size() ? _indexByLocation[location] : -1;
}

// The pointer is good only until the next `slot`, which may copy the list or make it grow.
const GLProgramState::Value* GLProgramState::held(const GLProgram::Uniform* uniform) const
{
    if (uniform == nullptr) {
        return nullptr;
    }
    const int index = indexOf(uniform);
    return index >= 0 ? &(*_values)[static_cast<std::size_t>(index)] : nullptr;
}

// Prepares the value for writing and returns it, adding it if the uniform has none. The pointer is
// good until the next call.
GLProgramState::Value* GLProgramState::slot(const std::string& name, Value::Kind kind)
{
    // A name the program does not use leaves before anything changes, so the version and the list
    // stay as they are.
    const GLProgram::Uniform* uniform = _program->getUniform(name);
    if (uniform == nullptr) {
        return nullptr;
    }
    // The values that changed before another state's settle first: they may join this state's.
    if (s_unsettled != this) {
        if (s_unsettled != nullptr) {
            s_unsettled->settle();
        }
        s_unsettled = this;
    }
    _version = nextVersion();
    // Another holder, such as a snapshot or a clone, must not see the change, so the state gets
    // its own copy. A list held alone is changed in place, but leaves the shared lists first: its
    // registered hash would no longer fit its contents.
    if (_values.use_count() > 1) {
        _values = newList(*_values);
    } else {
        unshare(_values.get());
    }
    int index = indexOf(uniform);
    if (index < 0) {
        // The first value of a state, for a uniform at location 5, gets index 0; the table grows
        // to six entries and entry 5 holds 0, the others -1.
        index = static_cast<int>(_values->size());
        const auto location = static_cast<std::size_t>(uniform->location);
        if (_indexByLocation.size() <= location) {
            _indexByLocation.resize(location + 1, -1);
        }
        _indexByLocation[location] = index;
        _values->emplace_back();
        _values->back().name = name;
        _values->back().uniform = uniform;
    }
    Value& found = (*_values)[static_cast<std::size_t>(index)];
    // Dropping the texture leaves `unit` as it is, so a sampler that gets a texture again later
    // returns to the same unit.
    if (found.texture != nullptr && kind != Value::Kind::TEXTURE) {
        found.texture->release();
        found.texture = nullptr;
    }
    found.kind = kind;
    return &found;
}

void GLProgramState::setUniformInt(const std::string& name, int value)
{
    const Value* now = held(_program->getUniform(name));
    // Leaving before `slot` for an unchanged value keeps the list shared and the version the same.
    if (now != nullptr && now->kind == Value::Kind::INTS && now->ints.size() == 1 && now->ints.front() == value) {
        return;
    }
    if (Value* v = slot(name, Value::Kind::INTS)) {
        v->ints.assign(1, value);
    }
}

void GLProgramState::setFloats(const std::string& name, const float* values, std::size_t count)
{
    const Value* now = held(_program->getUniform(name));
    // The kind and the length must match before the bytes are compared. With no floats the
    // pointers may be null, and `memcmp` is not called.
    if (now != nullptr && now->kind == Value::Kind::FLOATS && now->floats.size() == count &&
        (count == 0 || std::memcmp(now->floats.data(), values, count * sizeof(float)) == 0)) {
        return;
    }
    if (Value* v = slot(name, Value::Kind::FLOATS)) {
        v->floats.assign(values, values + count);
    }
}

void GLProgramState::setUniformFloat(const std::string& name, float value)
{
    setFloats(name, &value, 1);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value)
{
    const float data[2] = {value.x, value.y};
    setFloats(name, data, 2);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value)
{
    setUniformVec3v(name, 1, &value);
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value)
{
    setUniformVec4v(name, 1, &value);
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value)
{
    setFloats(name, value.m, 16);
}

void GLProgramState::setUniformMat4v(const std::string& name, std::size_t count, const Mat4* values)
{
    std::vector<float> data;
    data.reserve(count * 16);
    // A null pointer stores an empty value, so nothing is sent for the uniform.
    for (std::size_t i = 0; values != nullptr && i < count; ++i) {
        data.insert(data.end(), values[i].m, values[i].m + 16);
    }
    setFloats(name, data.data(), data.size());
}

void GLProgramState::setUniformFloatv(const std::string& name, std::size_t count, const float* values)
{
    // Null leaves the former value in place here, whereas the matrix and vector arrays store an
    // empty one.
    if (values != nullptr) {
        setFloats(name, values, count);
    }
}

void GLProgramState::setUniformVec3v(const std::string& name, std::size_t count, const Vec3* values)
{
    const std::vector<float> data = flattened(values, count);
    setFloats(name, data.data(), data.size());
}

void GLProgramState::setUniformVec4v(const std::string& name, std::size_t count, const Vec4* values)
{
    const std::vector<float> data = flattened(values, count);
    setFloats(name, data.data(), data.size());
}

// A negative `unit` means to keep the unit the sampler has or, if it has none, to choose one.
void GLProgramState::setTexture(const std::string& name, Texture2D* texture, unsigned int textureName, int unit)
{
    const Value* now = held(_program->getUniform(name));
    // When the caller names no unit, any unit already assigned will do.
    if (now != nullptr && now->kind == Value::Kind::TEXTURE && now->texture == texture &&
        now->textureName == textureName && (unit < 0 ? now->unit >= 0 : now->unit == unit)) {
        return;
    }
    Value* v = slot(name, Value::Kind::TEXTURE);
    if (v == nullptr) {
        return;
    }
    assignRetained(v->texture, texture);
    v->textureName = textureName;
    if (unit >= 0) {
        v->unit = unit;
    } else if (v->unit < 0) {
        // The four built-in samplers keep the units that `updateUniforms` gave them.
        const auto fixed = std::find(std::begin(kFixedUnitSamplers), std::end(kFixedUnitSamplers), name);
        if (fixed != std::end(kFixedUnitSamplers)) {
            v->unit = static_cast<int>(fixed - std::begin(kFixedUnitSamplers));
        } else {
            // The next unit no other sampler of this state has taken.
            const auto taken = [this](int candidate) {
                return std::any_of(_values->begin(), _values->end(),
                                   [candidate](const Value& other) { return other.unit == candidate; });
            };
            // Explicit units can lie ahead of the counter: if it stands at 4 while 4 and 5 are
            // taken, this sampler gets 6 and the next search starts at 7. The value being set has
            // no unit yet, so it cannot block itself.
            while (taken(_nextTextureUnit)) {
                ++_nextTextureUnit;
            }
            v->unit = _nextTextureUnit++;
        }
    }
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture)
{
    setTexture(name, texture, 0, -1);
}

// A plain name carries no reference, so the caller has to keep the texture alive for as long as
// the value is applied.
void GLProgramState::setUniformTexture(const std::string& name, unsigned int textureName)
{
    setTexture(name, nullptr, textureName, -1);
}

void GLProgramState::setUniformTexture(const std::string& name, unsigned int textureName, int unit)
{
    setTexture(name, nullptr, textureName, unit);
}

// There is no early return, because functions cannot be compared: each call for a known uniform
// gives a new version. Callbacks may share an identity only if they do the same, since `settle`
// can put one in place of the other.
void GLProgramState::setUniformCallback(const std::string& name, const UniformCallback& callback, const void* identity)
{
    if (Value* v = slot(name, Value::Kind::CALLBACK)) {
        v->callback = callback;
        v->callbackIdentity = identity;
    }
}

} // namespace engine
