/*
 * Decides which value each OpenGL switch takes when several layers of settings apply. A block
 * pairs its values with a mask of the switches that were set: setters write a value and raise its
 * bit, and merging copies only switches whose bit is still clear, so the layer merged first wins.
 * Binding a block and resolving a chain of parents both end by merging the default block, whose
 * mask is full, so no switch is left undecided.
 */
#include "engine/renderer/RenderState.h"

#include "engine/renderer/GLStateCache.h"

namespace engine {

// --- Switches --------------------------------------------------------------------------------------------

void RenderState::Switches::fillFrom(const Switches& other)
{
    // With own bits 0b0011 and other bits 0b0110 only 0b0100 is missing, so the switch both of
    // them set keeps this object's value.
    const uint32_t missing = other.overrides & ~overrides;
    if (missing & StateBlock::RS_BLEND) {
        blendEnabled = other.blendEnabled;
    }
    if (missing & StateBlock::RS_BLEND_FUNC) {
        blendFunc = other.blendFunc;
    }
    if (missing & StateBlock::RS_CULL_FACE) {
        cullFaceEnabled = other.cullFaceEnabled;
    }
    if (missing & StateBlock::RS_CULL_FACE_SIDE) {
        cullFaceSide = other.cullFaceSide;
    }
    if (missing & StateBlock::RS_FRONT_FACE) {
        frontFace = other.frontFace;
    }
    if (missing & StateBlock::RS_DEPTH_TEST) {
        depthTestEnabled = other.depthTestEnabled;
    }
    if (missing & StateBlock::RS_DEPTH_WRITE) {
        depthWriteEnabled = other.depthWriteEnabled;
    }
    if (missing & StateBlock::RS_DEPTH_FUNC) {
        depthFunction = other.depthFunction;
    }
    // Marks the copied switches as set, so a later call with a farther level passes over them.
    overrides |= other.overrides;
}

void RenderState::Switches::apply() const
{
    GLStateCache::applySwitches(*this);
}

// --- StateBlock ------------------------------------------------------------------------------------------

RenderState::StateBlock* RenderState::StateBlock::create()
{
    auto* block = new StateBlock();
    block->autorelease();
    return block;
}

RenderState::StateBlock* RenderState::StateBlock::getDefaultState()
{
    // Lives as long as the process; it holds no OpenGL object.
    static StateBlock* const block = [] {
        auto* made = new StateBlock();
        // The values are the member defaults of `Switches`; the full mask is what lets `fillFrom`
        // copy them into a block that leaves them unset.
        made->_switches.overrides = RS_ALL;
        return made;
    }();
    return block;
}

void RenderState::StateBlock::setBlend(bool enabled)
{
    _switches.blendEnabled = enabled;
    _switches.overrides |= RS_BLEND;
}

void RenderState::StateBlock::setBlendFunc(const BlendFunc& blendFunc)
{
    _switches.blendFunc = blendFunc;
    // A later `setBlend` can still turn this flag the other way without touching the function.
    _switches.blendEnabled = blendFunc != BlendFunc::DISABLE;
    _switches.overrides |= RS_BLEND | RS_BLEND_FUNC;
}

void RenderState::StateBlock::setCullFace(bool enabled)
{
    _switches.cullFaceEnabled = enabled;
    _switches.overrides |= RS_CULL_FACE;
}

void RenderState::StateBlock::setCullFaceSide(CullFaceSide side)
{
    _switches.cullFaceSide = side;
    _switches.overrides |= RS_CULL_FACE_SIDE;
}

void RenderState::StateBlock::setFrontFace(FrontFace winding)
{
    _switches.frontFace = winding;
    _switches.overrides |= RS_FRONT_FACE;
}

void RenderState::StateBlock::setDepthTest(bool enabled)
{
    _switches.depthTestEnabled = enabled;
    _switches.overrides |= RS_DEPTH_TEST;
}

void RenderState::StateBlock::setDepthWrite(bool enabled)
{
    _switches.depthWriteEnabled = enabled;
    _switches.overrides |= RS_DEPTH_WRITE;
}

void RenderState::StateBlock::setDepthFunction(DepthFunction function)
{
    _switches.depthFunction = function;
    _switches.overrides |= RS_DEPTH_FUNC;
}

void RenderState::StateBlock::clearOverrides()
{
    // Without its mask the default block would no longer fill in anything, and changes made to it
    // would stop reaching other blocks.
    if (this != getDefaultState()) {
        _switches.overrides = 0;
    }
}

void RenderState::StateBlock::bind() const
{
    // Merged in a copy, so the block itself still reports only its own switches as set.
    Switches full = _switches;
    full.fillFrom(getDefaultState()->_switches);
    full.apply();
}

// --- RenderState -----------------------------------------------------------------------------------------

RenderState::~RenderState()
{
    if (_state != nullptr) {
        _state->release();
    }
}

RenderState::StateBlock* RenderState::getStateBlock()
{
    if (_state == nullptr) {
        _state = new StateBlock();
    }
    return _state;
}

void RenderState::setStateBlock(StateBlock* block)
{
    assignRetained(_state, block);
}

void RenderState::copySwitchesFrom(const RenderState& other)
{
    // Drops a block held from before, so the parents' switches show through again.
    if (other._state == nullptr) {
        setStateBlock(nullptr);
        return;
    }
    // A separate block, not a shared one: setters called later on either object leave the other as
    // it is.
    StateBlock* block = StateBlock::create();
    block->_switches = other._state->_switches;
    setStateBlock(block);
}

RenderState::Switches RenderState::resolveSwitches() const
{
    // Walks outward from nothing set. If a pass sets the depth test and its technique sets both
    // depth test and culling, the result has the pass's depth test and the technique's culling.
    Switches switches;
    for (const RenderState* level = this; level != nullptr; level = level->_parent) {
        if (level->_state != nullptr) {
            switches.fillFrom(level->_state->_switches);
        }
    }
    switches.fillFrom(StateBlock::getDefaultState()->_switches);
    return switches;
}

} // namespace engine
