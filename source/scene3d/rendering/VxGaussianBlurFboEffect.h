#pragma once

#include "engine/math/Vec2.h"
#include "scene3d/rendering/VxBaseFboEffect.h"
#include "scene3d/rendering/VxFboEffectProgram.h"

#include <cstdint>
#include <vector>

class VxModelComponentGaussianBlurEffect;
namespace engine {
class GLProgramState;
}

// A separable Gaussian blur: each of its passes draws horizontally into the
// next target and vertically into the one after.
class VxGaussianBlurFboEffect : public VxBaseFboEffect {
public:
    // The most weights the shader holds.
    static constexpr std::uint32_t kMaxBlurSize = 64;

    VxGaussianBlurFboEffect();
    ~VxGaussianBlurFboEffect() override;

    static std::uint32_t staticTypeHash();
    std::uint32_t typeHash() const override { return staticTypeHash(); }
    // Nothing with no passes.
    void apply(VxFboRing& ring) override;

    // Takes the model's settings ("Blur Size" held to 1..64) and enables
    // the effect.
    void configure(const VxModelComponentGaussianBlurEffect& model);

    // The n weights of the taps from the centre out: the centre's is 1 less
    // twice the sum of the others.
    static std::vector<float> weights(std::uint32_t n);

    engine::GLProgramState* programState() const { return program_.state(); }
    std::uint32_t passes() const { return passes_; }
    std::uint32_t blurSize() const { return blurSize_; }
    const engine::Vec2& horizontalOffset() const { return horizontalOffset_; }
    const engine::Vec2& verticalOffset() const { return verticalOffset_; }

private:
    VxFboEffectProgram program_;
    std::uint32_t passes_ = 5;
    std::uint32_t blurSize_ = 5;
    engine::Vec2 horizontalOffset_{1.0f, 1.0f};
    engine::Vec2 verticalOffset_{1.0f, 1.0f};
};
