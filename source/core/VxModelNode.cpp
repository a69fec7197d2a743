/*
 * Gives a node its "Load" input port: a new node makes the attribute, while a copy binds to the
 * one in its own compound.
 */
#include "core/VxModelNode.h"

#include "core/attributes/VxAttribute.h"

VxModelNode::VxModelNode(const std::string& name) : VxModelCompound(name)
{
    m_loadAttribute = new VxAttribute("Load", this, 0);
    m_loadAttribute->setConnectionType(kConnectionInput, true);
}

VxModelNode::VxModelNode(const VxModelNode& source)
    : VxModelCompound(source), m_loadAttribute(boundAttribute<VxAttribute>(*this, "Load"))
{
}

VX_DEFINE_MODEL_TYPE(VxModelNode, VxModelCompound)
