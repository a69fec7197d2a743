#pragma once

#include "core/attributes/VxAttribute.h"

// The "Emitters" of a particle object: a marker without a value. The
// emitters themselves are the object's children; the attribute stores and
// reads only the keys of the attribute base.
class VxAttributeParticlesEmitters : public VxAttribute {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeParticlesEmitters(const std::string& name, VxModel* model);

protected:
    VxAttributeParticlesEmitters(const std::string& name, VxModel* model, const VxAttributeParticlesEmitters& source);
};
