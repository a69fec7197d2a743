/*
 * Keeps a node's position and load attributes and saves its link attributes with the model. The
 * count written by packConnections is compared on unpacking; when it differs, connected records
 * that no attribute claims become output links before the base class reads the connections.
 */
#include "models/VxBaseNode.h"

#include "core/VxKeyTable.h"
#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributePoint.h"

#include <cstdint>

VxBaseNode::VxBaseNode(const std::string& name)
    : VxModel(name), m_position(new VxAttributePoint("Position", this)), m_load(new VxAttribute("Load", this))
{
    m_load->setConnectionType(kConnectionInput, true);
}

// The members are looked up by name in the new node's own attributes, since copying the source's
// pointers would leave them aimed at the source's attributes.
VxBaseNode::VxBaseNode(const VxBaseNode& source)
    : VxModel(source),
      m_position(boundAttribute<VxAttributePoint>(*this, "Position")),
      m_load(boundAttribute<VxAttribute>(*this, "Load"))
{
}

void VxBaseNode::collectKeys()
{
    VxModel::collectKeys();
    addCollectedKeyName("attributesCount");
}

void VxBaseNode::packConnections(VxPackContext& context)
{
    VxModel::packConnections(context);
    context.put("attributesCount", static_cast<std::uint32_t>(attributeCount()));
}

void VxBaseNode::unpackConnections(const VxPackContext& context)
{
    std::uint32_t storedCount = 0;
    context.get("attributesCount", storedCount);
    if (storedCount != attributeCount()) {
        for (const auto& entry : context.entries()) {
            const std::string name = keyNameForId(entry.first);
            // Known attributes and bookkeeping keys need no link, and skipping existing names
            // prevents duplicates.
            if (hasAttribute(name) || name == "id" || name == "attributesCount" || name == "children") {
                continue;
            }
            const VxPackContext record = VxPackContext::fromObject(entry.second);
            if (record.isEmpty()) {
                continue;
            }
            std::uint32_t connectedId = 0;
            record.get("connectedModelId", connectedId);
            // A zero id means no connection was stored, so no link is made.
            if (connectedId == 0) {
                continue;
            }
            // The link reads its connection with the rest below.
            auto* link = new VxAttribute(name, this);
            link->setConnectionType(kConnectionOutput, true);
        }
    }
    // Must run last, so that the links just added are there when connections are read.
    VxModel::unpackConnections(context);
}

bool VxBaseNode::isNonLinkAttribute(const VxBaseAttribute* attribute) const
{
    return attribute->connectionType() != kConnectionOutput;
}
