#pragma once

#include "scene3d/rendering/VxBaseRenderPass.h"

#include <memory>
#include <vector>

class VxBaseFboEffect;
class VxFboRing;
class VxModel;

// The pass that runs full-screen effects over the scene's picture: it keeps
// the effects a post-effects component configures from its model's effect
// children and applies the enabled ones, in list order, through a ring of
// render targets. No scene puts one in its pass list; the post-effects
// component finds it by its type hash when one is there.
class VxFboPostEffectsPass : public VxBaseRenderPass {
public:
    explicit VxFboPostEffectsPass(VxScreenScene3D* scene);
    ~VxFboPostEffectsPass() override;

    static std::uint32_t staticTypeHash();
    std::uint32_t typeHash() const override { return staticTypeHash(); }

    // Makes one simple and one blur effect on first use; then each effect
    // child of the model, in order, configures the first unconfigured effect
    // of its class, which moves to the front part of the list; the effects
    // left over are disabled and follow.
    void applyEffectModels(const std::shared_ptr<VxModel>& model);
    void disableEffects();
    // Applies the enabled effects, in order, through the ring.
    void applyEffects(VxFboRing& ring);

    const std::vector<std::unique_ptr<VxBaseFboEffect>>& effects() const { return effects_; }

private:
    std::vector<std::unique_ptr<VxBaseFboEffect>> effects_;
};
