/*
 * Blurs the ring's current target in place of the ring: configure stores the settings, weights
 * turns the blur size into shader weights, and apply uploads them and draws two quads per pass.
 * The result is left in the target the ring moved to last.
 */
#include "scene3d/rendering/VxGaussianBlurFboEffect.h"

#include "core/VxTypeHash.h"
#include "models/components/VxModelComponentGaussianBlurEffect.h"
#include "scene3d/rendering/VxFboRing.h"
#include "scene3d/rendering/VxFboTarget.h"
#include "scene3d/rendering/VxMaterial.h"

#include <algorithm>
#include <cmath>

VxGaussianBlurFboEffect::VxGaussianBlurFboEffect() : program_(kMaterialGaussianBlurPostEffect) {}

VxGaussianBlurFboEffect::~VxGaussianBlurFboEffect() = default;

std::uint32_t VxGaussianBlurFboEffect::staticTypeHash()
{
    return typeHashOf<VxGaussianBlurFboEffect>();
}

void VxGaussianBlurFboEffect::configure(const VxModelComponentGaussianBlurEffect& model)
{
    passes_ = model.passesCount();
    blurSize_ = std::clamp<std::uint32_t>(model.blurSize(), 1, kMaxBlurSize);
    horizontalOffset_ = model.horizontalOffset();
    verticalOffset_ = model.verticalOffset();
    setEnabled(true);
}

std::vector<float> VxGaussianBlurFboEffect::weights(std::uint32_t n)
{
    n = std::clamp<std::uint32_t>(n, 1, kMaxBlurSize);
    std::vector<float> result(n, 0.0f);
    // With n = 1 the loop below does not run, so the centre keeps the full weight and n - 1 is not
    // divided by.
    result[0] = 1.0f;
    const float divisor = std::sqrt(2.0f * 3.14159265f) * 0.33333334f * static_cast<float>(n);
    for (std::uint32_t i = 1; i < n; ++i) {
        // x runs up to 1 at the outermost tap, three standard deviations out. For n = 5 the
        // weights are about 0.440, 0.181, 0.078, 0.019 and 0.003, and the centre plus twice the
        // others makes 1.
        const float x = static_cast<float>(i) / static_cast<float>(n - 1);
        result[i] = std::exp(-4.4999995f * x * x) / divisor;
        result[0] -= 2.0f * result[i];
    }
    return result;
}

void VxGaussianBlurFboEffect::apply(VxFboRing& ring)
{
    VxFboTarget* source = ring.current();
    if (passes_ == 0 || source == nullptr || !program_.use()) {
        return;
    }
    const std::vector<float> taps = weights(blurSize_);
    // Set once from the first source, so it fits the later draws only while the ring's targets
    // share one size.
    program_.setVec2("pixelSize", 1.0f / static_cast<float>(source->width()),
                     1.0f / static_cast<float>(source->height()));
    program_.setFloats("weights", taps.data(), taps.size());
    program_.setInt("passesCount", static_cast<std::int32_t>(taps.size()));
    program_.setVec2("horizontalOffset", horizontalOffset_.x, horizontalOffset_.y);
    program_.setVec2("verticalOffset", verticalOffset_.x, verticalOffset_.y);
    for (std::uint32_t pass = 0; pass < passes_; ++pass) {
        program_.setInt("horizontal", 1);
        const unsigned int sourceTexture = source->texture();
        VxFboTarget* across = ring.advance();
        across->drawQuad(program_.state(), sourceTexture);
        // The draw comes between two uniform changes, so the program is put in use again before
        // the next one.
        program_.use();
        program_.setInt("horizontal", 0);
        const unsigned int acrossTexture = across->texture();
        VxFboTarget* down = ring.advance();
        down->drawQuad(program_.state(), acrossTexture);
        program_.use();
        source = down;
    }
}
