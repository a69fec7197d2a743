/*
 * Defines the particle object's identity and a factory naming it "Particle".
 */
#include "models/objects/VxModelObjectParticles.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectParticles, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectParticles()
{
    return adoptModel(new VxModelObjectParticles("Particle"));
}
