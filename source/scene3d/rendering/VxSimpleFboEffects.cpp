/*
 * Draws the ring's current picture into the ring's next target through one shader program, with
 * the settings last taken by configure() sent as uniforms.
 */
#include "scene3d/rendering/VxSimpleFboEffects.h"

#include "core/VxTypeHash.h"
#include "models/components/VxModelComponentSimpleEffects.h"
#include "scene3d/rendering/VxFboRing.h"
#include "scene3d/rendering/VxFboTarget.h"
#include "scene3d/rendering/VxMaterial.h"

VxSimpleFboEffects::VxSimpleFboEffects() : program_(kMaterialSimplePostEffect) {}

VxSimpleFboEffects::~VxSimpleFboEffects() = default;

std::uint32_t VxSimpleFboEffects::staticTypeHash()
{
    return typeHashOf<VxSimpleFboEffects>();
}

void VxSimpleFboEffects::configure(const VxModelComponentSimpleEffects& model)
{
    const std::string kernel = model.kernelEffect();
    kernelType_ = kernel == "kSharpen" ? 1 : kernel == "kBlur" ? 2 : 0;
    kernelOffset_ = model.kernelOffset();
    grayscale_ = model.grayscale();
    pixelateAmount_ = model.pixelateAmount();
    setEnabled(true);
}

void VxSimpleFboEffects::apply(VxFboRing& ring)
{
    VxFboTarget* source = ring.current();
    // Returning before advance() leaves the ring on its current target, so the picture goes on
    // unchanged when the program cannot be used.
    if (source == nullptr || !program_.use()) {
        return;
    }
    program_.setInt("kernelEffectType", kernelType_);
    program_.setInt("grayscaleState", grayscale_ ? 1 : 0);
    program_.setFloat("kernelOffset", kernelOffset_);
    program_.setVec2("pixelateAmount", pixelateAmount_.x, pixelateAmount_.y);
    // The texture is fetched before the ring advances, because the draw reads the old target while
    // writing into the one advance() returns.
    const unsigned int sourceTexture = source->texture();
    ring.advance()->drawQuad(program_.state(), sourceTexture);
}
