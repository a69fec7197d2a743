#pragma once

#include "engine/math/Vec2.h"
#include "scene3d/rendering/VxBaseFboEffect.h"
#include "scene3d/rendering/VxFboEffectProgram.h"

#include <cstdint>

class VxModelComponentSimpleEffects;
namespace engine {
class GLProgramState;
}

// A sharpen or blur kernel, grey conversion and pixelation in one draw
// with the simple post-effect material.
class VxSimpleFboEffects : public VxBaseFboEffect {
public:
    VxSimpleFboEffects();
    ~VxSimpleFboEffects() override;

    static std::uint32_t staticTypeHash();
    std::uint32_t typeHash() const override { return staticTypeHash(); }
    void apply(VxFboRing& ring) override;

    // Takes the model's settings and enables the effect. "Kernel Effect"
    // "kSharpen" is kernel 1, "kBlur" 2, anything else 0.
    void configure(const VxModelComponentSimpleEffects& model);

    engine::GLProgramState* programState() const { return program_.state(); }
    std::int32_t kernelType() const { return kernelType_; }
    bool grayscale() const { return grayscale_; }
    float kernelOffset() const { return kernelOffset_; }
    const engine::Vec2& pixelateAmount() const { return pixelateAmount_; }

private:
    VxFboEffectProgram program_;
    std::int32_t kernelType_ = 0;
    bool grayscale_ = false;
    float kernelOffset_ = 300.0f;
    engine::Vec2 pixelateAmount_{150.0f, 125.0f};
};
