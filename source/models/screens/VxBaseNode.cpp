/*
 * Lets a flow node keep links that were added after its construction when its connections are
 * written and read back. Writing stores the attribute count beside the connections. Both readers,
 * for packed records and for dictionaries, compare that count with the node's own and create the
 * missing outputs first. Only then do they hand over to the base class, which reads the
 * connections of old and new links together.
 */
#include "models/screens/VxBaseNode.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributePoint.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

#include <cstdint>

VxBaseNode::VxBaseNode(const std::string& name)
    : VxModel(name), m_position(new VxAttributePoint("Position", this)), m_load(new VxAttribute("Load", this))
{
    m_load->setConnectionType(kConnectionInput, true);
}

VxBaseNode::VxBaseNode(const VxBaseNode& source)
    : VxModel(source), m_position(boundAttribute<VxAttributePoint>(*this, "Position")),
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
    // Equal counts skip the scan. If construction made 5 attributes and the record says 7, the
    // entries naming no attribute are examined, and those with a connected model become outputs.
    if (storedCount != attributeCount()) {
        for (const auto& entry : context.entries()) {
            const std::string name = keyNameForId(entry.first);
            // The three literal names are the record's own fields and not links. They must be
            // skipped before the conversion below, which throws on an entry that is no map.
            if (hasAttribute(name) || name == "id" || name == "attributesCount" || name == "children") {
                continue;
            }
            const VxPackContext record = VxPackContext::fromObject(entry.second);
            if (record.isEmpty()) {
                continue;
            }
            std::uint32_t connectedId = 0;
            record.get("connectedModelId", connectedId);
            if (connectedId == 0) {
                continue;
            }
            // The link reads its connection with the rest below.
            auto* link = new VxAttribute(name, this);
            link->setConnectionType(kConnectionOutput, true);
        }
    }
    VxModel::unpackConnections(context);
}

// No field names need excluding here, because a text such as "attributesCount" fails the cast to a
// dictionary. A null dictionary skips the rebuilding but is still passed to the base.
void VxBaseNode::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    const engine::__String* countText = dictionaryText(dictionary, "attributesCount");
    const std::uint32_t storedCount = countText ? countText->uintValue() : 0;
    if (dictionary != nullptr && storedCount != attributeCount()) {
        for (const auto& entry : dictionary->entries()) {
            const auto* record = dynamic_cast<const engine::__Dictionary*>(entry.second);
            std::string connectedId;
            if (record == nullptr || hasAttribute(entry.first) ||
                !dictionaryNonEmptyText(record, "connectedModelId", connectedId)) {
                continue;
            }
            // The link reads its connection with the rest below.
            auto* link = new VxAttribute(entry.first, this);
            link->setConnectionType(kConnectionOutput, true);
        }
    }
    VxModel::initConnectionsWithDictionary(dictionary);
}

engine::__Dictionary* VxBaseNode::connectionsToDictionary() const
{
    engine::__Dictionary* dictionary = VxModel::connectionsToDictionary();
    putDictionaryFormat(dictionary, "attributesCount", "%u", static_cast<std::uint32_t>(attributeCount()));
    return dictionary;
}

// The attribute is dereferenced without a test, so it must not be null.
bool VxBaseNode::isNonLinkAttribute(const VxBaseAttribute* attribute) const
{
    return attribute->connectionType() != kConnectionOutput;
}
