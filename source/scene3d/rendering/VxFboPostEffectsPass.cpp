/*
 * Keeps a reusable set of full-screen effects and runs the enabled ones over the ring in list
 * order. applyEffectModels matches the effects to a model's child components and puts them in the
 * children's order; applyEffects then walks that list. Until the first call of applyEffectModels
 * the list is empty, and the other methods do nothing.
 */
#include "scene3d/rendering/VxFboPostEffectsPass.h"

#include "core/VxModelCast.h"
#include "core/VxTypeHash.h"
#include "models/components/VxModelComponentGaussianBlurEffect.h"
#include "models/components/VxModelComponentSimpleEffects.h"
#include "scene3d/rendering/VxGaussianBlurFboEffect.h"
#include "scene3d/rendering/VxSimpleFboEffects.h"

#include <algorithm>

VxFboPostEffectsPass::VxFboPostEffectsPass(VxScreenScene3D* scene) : VxBaseRenderPass(scene) {}

VxFboPostEffectsPass::~VxFboPostEffectsPass() = default;

std::uint32_t VxFboPostEffectsPass::staticTypeHash()
{
    return typeHashOf<VxFboPostEffectsPass>();
}

void VxFboPostEffectsPass::applyEffectModels(const std::shared_ptr<VxModel>& model)
{
    // The effects are made once, one of each class, and later calls only reorder and reconfigure
    // them.
    if (effects_.empty()) {
        effects_.push_back(std::make_unique<VxSimpleFboEffects>());
        effects_.push_back(std::make_unique<VxGaussianBlurFboEffect>());
    }
    std::vector<std::unique_ptr<VxBaseFboEffect>> taken;
    // The swap leaves effects_ empty, so it can be refilled in the children's order: a blur child
    // before a simple one puts the blur first.
    taken.swap(effects_);
    // Moves the first taken effect of the class to the end of the list.
    const auto takeFirst = [&](std::uint32_t hash) -> VxBaseFboEffect* {
        auto found = std::find_if(taken.begin(), taken.end(), [hash](const std::unique_ptr<VxBaseFboEffect>& effect) {
            return effect && effect->typeHash() == hash;
        });
        if (found == taken.end()) {
            return nullptr;
        }
        // The move leaves an empty pointer in `taken`, which the erase removes; the returned raw
        // pointer stays valid because the effect itself does not move in memory.
        effects_.push_back(std::move(*found));
        taken.erase(found);
        return effects_.back().get();
    };
    if (model) {
        for (const std::shared_ptr<VxModel>& child : model->children()) {
            if (const auto simple = modelCast<VxModelComponentSimpleEffects>(child)) {
                // The cast relies on the hash match in takeFirst. A second child of the same class
                // finds no effect left and is skipped.
                if (auto* effect = static_cast<VxSimpleFboEffects*>(takeFirst(VxSimpleFboEffects::staticTypeHash()))) {
                    effect->configure(*simple);
                }
            } else if (const auto blur = modelCast<VxModelComponentGaussianBlurEffect>(child)) {
                if (auto* effect =
                        static_cast<VxGaussianBlurFboEffect*>(takeFirst(VxGaussianBlurFboEffect::staticTypeHash()))) {
                    effect->configure(*blur);
                }
            }
        }
    }
    // Effects no child claimed go to the end, disabled but kept for a later call; a null model
    // leaves them all here.
    for (std::unique_ptr<VxBaseFboEffect>& effect : taken) {
        effect->setEnabled(false);
        effects_.push_back(std::move(effect));
    }
}

void VxFboPostEffectsPass::disableEffects()
{
    // Only the flag changes; the order and the effect objects remain.
    for (const std::unique_ptr<VxBaseFboEffect>& effect : effects_) {
        effect->setEnabled(false);
    }
}

void VxFboPostEffectsPass::applyEffects(VxFboRing& ring)
{
    for (const std::unique_ptr<VxBaseFboEffect>& effect : effects_) {
        if (effect->isEnabled()) {
            effect->apply(ring);
        }
    }
}
