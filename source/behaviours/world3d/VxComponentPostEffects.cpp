/*
 * Passes the component's model to the running scene's post-effects pass, or switches that pass's
 * effects off. start() and receiveBool() each look the pass up again through findPass() and keep
 * no pointer to it.
 */
#include "behaviours/world3d/VxComponentPostEffects.h"

#include "models/components/VxModelComponent.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/rendering/VxFboPostEffectsPass.h"

VxFboPostEffectsPass* VxComponentPostEffects::findPass()
{
    const VxScreenScene3D* scene = VxNavigationController::getInstance()->scene3D();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<VxBaseRenderPass>& pass : scene->renderPasses()) {
        // The matching type hash is what justifies the static_cast below.
        if (pass->typeHash() == VxFboPostEffectsPass::staticTypeHash()) {
            return static_cast<VxFboPostEffectsPass*>(pass.get());
        }
    }
    return nullptr;
}

void VxComponentPostEffects::start()
{
    // A connected port leaves the decision to receiveBool(), so start() applies nothing ahead of
    // it.
    if (isConnected("Enabled") || !boolSetting("Enabled")) {
        return;
    }
    if (VxFboPostEffectsPass* pass = findPass()) {
        pass->applyEffectModels(model());
    }
}

void VxComponentPostEffects::receiveBool(VxComponent*, VxBaseAttribute* target, bool value)
{
    if (!isPort(target, "Enabled")) {
        return;
    }
    VxFboPostEffectsPass* pass = findPass();
    if (pass == nullptr) {
        return;
    }
    if (value) {
        pass->applyEffectModels(model());
    } else {
        pass->disableEffects();
    }
}
