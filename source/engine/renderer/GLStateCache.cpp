/*
 * Filters OpenGL state calls so that those repeating what was last sent are dropped. A single
 * record holds the last program, vertex array, texture per unit and render switches, and it is
 * trusted only while the cache is enabled and at least one `begin` awaits its `end`. Within such a
 * run each setter compares, sends on a difference and records; outside it the setters send without
 * touching the record. `forget` empties the record at both edges of a run, so nothing sent outside
 * one can be mistaken for known state.
 */
#include "engine/renderer/GLStateCache.h"

#include <GL/glew.h>

namespace engine {

namespace {

// Distinct from 0, which is a real binding meaning none: after a `forget`, binding 0 still differs
// from the record and is sent.
constexpr unsigned int kUnknown = ~0u;
constexpr std::size_t kUnitCount = 16;

struct Known {
    bool enabled = true;
    int depth = 0; // nested runs of the renderer
    unsigned int generation = 1;
    unsigned int program = kUnknown;
    unsigned int vertexArray = kUnknown;
    unsigned int textures[kUnitCount];
    // While false, the contents of `switches` mean nothing and must not be compared.
    bool switchesKnown = false;
    RenderState::Switches switches;

    Known() { forgetTextures(); }
    void forgetTextures()
    {
        for (unsigned int& texture : textures) {
            texture = kUnknown;
        }
    }
};

Known& known()
{
    static Known state;
    return state;
}

// Indexed by the enum's numeric value, so the table must keep the order in which the enum declares
// its functions.
GLenum glDepthFunction(RenderState::DepthFunction function)
{
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kFunctions[static_cast<int>(function)];
}

GLenum glCullFaceSide(RenderState::CullFaceSide side)
{
    switch (side) {
    case RenderState::CullFaceSide::FRONT:
        return GL_FRONT;
    case RenderState::CullFaceSide::FRONT_AND_BACK:
        return GL_FRONT_AND_BACK;
    default:
        return GL_BACK;
    }
}

void enable(GLenum capability, bool on)
{
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Sends the switches of `wanted` that differ from `now` (all of them without `now`).
void sendSwitches(const RenderState::Switches& wanted, const RenderState::Switches* now)
{
    if (now == nullptr || now->blendEnabled != wanted.blendEnabled) {
        enable(GL_BLEND, wanted.blendEnabled);
    }
    // The blend function is skipped while blending is off, yet `applySwitches` records it all the
    // same. So after a draw without blending the recorded function may never have been sent:
    // blending on with X, off with Y, then on with Y finds Y recorded while OpenGL still holds X.
    // Testing `!now->blendEnabled` sends Y then.
    if (wanted.blendEnabled && (now == nullptr || !now->blendEnabled || now->blendFunc != wanted.blendFunc)) {
        glBlendFunc(wanted.blendFunc.src, wanted.blendFunc.dst);
    }
    if (now == nullptr || now->cullFaceEnabled != wanted.cullFaceEnabled) {
        enable(GL_CULL_FACE, wanted.cullFaceEnabled);
    }
    if (now == nullptr || now->cullFaceSide != wanted.cullFaceSide) {
        glCullFace(glCullFaceSide(wanted.cullFaceSide));
    }
    if (now == nullptr || now->frontFace != wanted.frontFace) {
        glFrontFace(wanted.frontFace == RenderState::FrontFace::CLOCK_WISE ? GL_CW : GL_CCW);
    }
    if (now == nullptr || now->depthTestEnabled != wanted.depthTestEnabled) {
        enable(GL_DEPTH_TEST, wanted.depthTestEnabled);
    }
    if (now == nullptr || now->depthWriteEnabled != wanted.depthWriteEnabled) {
        glDepthMask(wanted.depthWriteEnabled ? GL_TRUE : GL_FALSE);
    }
    if (now == nullptr || now->depthFunction != wanted.depthFunction) {
        glDepthFunc(glDepthFunction(wanted.depthFunction));
    }
}

// Sends the name unless the cache knows OpenGL holds it already in that place.
void sendUnlessHeld(unsigned int& held, unsigned int name, void (*send)(unsigned int))
{
    if (!GLStateCache::isRemembering()) {
        send(name);
        return;
    }
    if (held != name) {
        send(name);
        held = name;
    }
}

} // namespace

void GLStateCache::setEnabled(bool enabled)
{
    if (known().enabled != enabled) {
        // Must run before the flag changes: it also unbinds a vertex array the run had left bound.
        forget();
        known().enabled = enabled;
    }
}

bool GLStateCache::isEnabled()
{
    return known().enabled;
}

bool GLStateCache::isRemembering()
{
    return known().enabled && known().depth > 0;
}

void GLStateCache::begin()
{
    forget();
    ++known().depth;
}

void GLStateCache::end()
{
    forget();
    // An `end` without a `begin` leaves the depth at 0, so the next `begin` still starts a run.
    if (known().depth > 0) {
        --known().depth;
    }
}

void GLStateCache::forget()
{
    Known& state = known();
    ++state.generation;
    state.program = kUnknown;
    // A vertex array left bound would take in later element buffer and attribute changes made by
    // other code.
    if (state.vertexArray != kUnknown && state.vertexArray != 0) {
        glBindVertexArray(0);
    }
    state.vertexArray = kUnknown;
    state.forgetTextures();
    state.switchesKnown = false;
}

unsigned int GLStateCache::generation()
{
    return known().generation;
}

void GLStateCache::useProgram(unsigned int program)
{
    sendUnlessHeld(known().program, program, [](unsigned int name) { glUseProgram(name); });
}

void GLStateCache::bindVertexArray(unsigned int vertexArray)
{
    sendUnlessHeld(known().vertexArray, vertexArray, [](unsigned int name) { glBindVertexArray(name); });
}

void GLStateCache::unbindVertexArray()
{
    if (!isRemembering()) {
        glBindVertexArray(0);
    }
}

void GLStateCache::bindTexture2D(int unit, unsigned int texture)
{
    Known& state = known();
    // Units from 16 up have no place in the record, so they are bound every time.
    const bool remember = isRemembering() && unit >= 0 && static_cast<std::size_t>(unit) < kUnitCount;
    if (remember && state.textures[unit] == texture) {
        return;
    }
    // Relies on unit 0 being active on entry, as each call leaves it: unit 3 is selected, bound,
    // then unit 0 selected again, while unit 0 needs no switching.
    if (unit != 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) {
        glActiveTexture(GL_TEXTURE0);
    }
    if (remember) {
        state.textures[unit] = texture;
    }
}

void GLStateCache::applySwitches(const RenderState::Switches& switches)
{
    Known& state = known();
    if (!isRemembering()) {
        sendSwitches(switches, nullptr);
        return;
    }
    sendSwitches(switches, state.switchesKnown ? &state.switches : nullptr);
    state.switches = switches;
    state.switchesKnown = true;
}

} // namespace engine
