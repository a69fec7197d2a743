#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Ref.h"

#include <cstdint>

namespace engine {

// The OpenGL switches a mesh is drawn with, held by a material, its techniques and their passes
// (a pass takes each switch from itself, else from its technique, else from its material, else from
// the default state block).
class RenderState : public Ref {
public:
    enum class CullFaceSide {
        BACK,
        FRONT,
        FRONT_AND_BACK,
    };
    enum class FrontFace {
        COUNTER_CLOCK_WISE,
        CLOCK_WISE,
    };
    enum class DepthFunction {
        NEVER,
        LESS,
        EQUAL,
        LEQUAL,
        GREATER,
        NOTEQUAL,
        GEQUAL,
        ALWAYS,
    };

    // Values of every switch, and which of them are set (`Override` bits).
    struct Switches {
        bool blendEnabled = false;
        BlendFunc blendFunc = BlendFunc::DISABLE;
        bool cullFaceEnabled = true;
        CullFaceSide cullFaceSide = CullFaceSide::BACK;
        FrontFace frontFace = FrontFace::COUNTER_CLOCK_WISE;
        bool depthTestEnabled = true;
        bool depthWriteEnabled = true;
        DepthFunction depthFunction = DepthFunction::LESS;
        uint32_t overrides = 0;

        // Whether every switch has the same value (which of them are set is not compared).
        bool operator==(const Switches& other) const
        {
            return blendEnabled == other.blendEnabled && blendFunc == other.blendFunc &&
                   cullFaceEnabled == other.cullFaceEnabled && cullFaceSide == other.cullFaceSide &&
                   frontFace == other.frontFace && depthTestEnabled == other.depthTestEnabled &&
                   depthWriteEnabled == other.depthWriteEnabled && depthFunction == other.depthFunction;
        }

        // Takes the switches this one leaves unset from `other`, where `other` sets them.
        void fillFrom(const Switches& other);
        // Puts OpenGL into this state (every switch, whether set or not; within the renderer's run only
        // those that differ from what it last sent, see `GLStateCache`).
        void apply() const;
    };

    // A set of switches; each one counts only once it is set (see `getOverrides`).
    class StateBlock : public Ref {
    public:
        // Which switches a block sets.
        enum Override : uint32_t {
            RS_BLEND = 1u << 0,
            RS_BLEND_FUNC = 1u << 1,
            RS_CULL_FACE = 1u << 2,
            RS_CULL_FACE_SIDE = 1u << 3,
            RS_FRONT_FACE = 1u << 4,
            RS_DEPTH_TEST = 1u << 5,
            RS_DEPTH_WRITE = 1u << 6,
            RS_DEPTH_FUNC = 1u << 7,
            RS_ALL = (1u << 8) - 1,
        };

        // An empty block, autoreleased.
        static StateBlock* create();
        // The engine's default state block: every switch set. It gives the switches a material leaves
        // unset, and face culling and depth writing to custom commands. It starts with back faces
        // culled (counter-clockwise front faces), depth test (LESS) and depth write on, and blending
        // off; code may change it, and what it says then counts from the next command.
        static StateBlock* getDefaultState();

        void setBlend(bool enabled);
        // Also switches blending on, or off for BlendFunc::DISABLE.
        void setBlendFunc(const BlendFunc& blendFunc);
        void setCullFace(bool enabled);
        void setCullFaceSide(CullFaceSide side);
        void setFrontFace(FrontFace winding);
        void setDepthTest(bool enabled);
        void setDepthWrite(bool enabled);
        void setDepthFunction(DepthFunction function);

        bool isBlend() const { return _switches.blendEnabled; }
        const BlendFunc& getBlendFunc() const { return _switches.blendFunc; }
        bool isCullFace() const { return _switches.cullFaceEnabled; }
        CullFaceSide getCullFaceSide() const { return _switches.cullFaceSide; }
        FrontFace getFrontFace() const { return _switches.frontFace; }
        bool isDepthTest() const { return _switches.depthTestEnabled; }
        bool isDepthWrite() const { return _switches.depthWriteEnabled; }
        DepthFunction getDepthFunction() const { return _switches.depthFunction; }
        uint32_t getOverrides() const { return _switches.overrides; }
        // Forgets every switch set (the default block keeps all of them).
        void clearOverrides();

        const Switches& getSwitches() const { return _switches; }
        // Puts OpenGL into this block's state, the default block's values for the switches it leaves unset.
        void bind() const;

    private:
        friend class RenderState;
        StateBlock() = default;

        Switches _switches;
    };

    ~RenderState() override;

    // This object's own block, made on first request.
    StateBlock* getStateBlock();
    void setStateBlock(StateBlock* block);

protected:
    friend class Material;
    friend class Technique;
    RenderState() = default;

    // The switches in force for this object: its own, then its parent's, and so on, then the default
    // block's.
    Switches resolveSwitches() const;
    // A block of its own holding the switches `other`'s own block sets (none when it has none).
    void copySwitchesFrom(const RenderState& other);

    RenderState* _parent = nullptr; // not retained: the parent owns this object
    StateBlock* _state = nullptr;   // retained
};

} // namespace engine
