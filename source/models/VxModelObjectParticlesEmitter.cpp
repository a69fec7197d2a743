/*
 * Defines VxModelObjectParticlesEmitter as a VxModelObjectAsset and supplies its factory function.
 */
#include "models/VxModelObjectParticlesEmitter.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectParticlesEmitter, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectParticlesEmitter()
{
    return adoptModel(new VxModelObjectParticlesEmitter(""));
}
