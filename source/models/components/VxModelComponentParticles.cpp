/*
 * Defines the particle model's identity and the factory that names it "Particles".
 */
#include "models/components/VxModelComponentParticles.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentParticles, VxBaseModelComponentParticles)

std::shared_ptr<VxModel> createVxModelComponentParticles()
{
    return adoptModel(new VxModelComponentParticles("Particles"));
}
