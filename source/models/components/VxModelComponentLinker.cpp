/*
 * Provides a model with a single input, "Object", created as a port for new models and found by
 * name in copies.
 */
#include "models/components/VxModelComponentLinker.h"

#include "core/attributes/VxAttribute.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentLinker, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentLinker()
{
    return adoptModel(new VxModelComponentLinker("Linker"));
}

VxModelComponentLinker::VxModelComponentLinker(const std::string& name) : VxModelComponent(name)
{
    // A plain VxAttribute, so the copy constructor must ask for that same class.
    m_object = newPortAttribute<VxAttribute>("Object", this, kConnectionInput);
}

VxModelComponentLinker::VxModelComponentLinker(const VxModelComponentLinker& source)
    : VxModelComponent(source), m_object(boundAttribute<VxAttribute>(*this, "Object"))
{
}
