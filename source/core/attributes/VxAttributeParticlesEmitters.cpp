/*
 * Passes both constructors on to the valueless attribute, leaving the variable argument at its
 * default of 0; the class name, type hash and clone are its own.
 */
#include "core/attributes/VxAttributeParticlesEmitters.h"

VxAttributeParticlesEmitters::VxAttributeParticlesEmitters(const std::string& name, VxModel* model)
    : VxAttribute(name, model)
{
}

VxAttributeParticlesEmitters::VxAttributeParticlesEmitters(const std::string& name, VxModel* model,
                                                           const VxAttributeParticlesEmitters& source)
    : VxAttribute(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeParticlesEmitters, "VxAttributeParticlesEmitters")
