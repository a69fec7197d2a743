#pragma once

#include "core/VxModel.h"

#include <string>

class VxAttribute;
class VxAttributePoint;
class VxBaseAttribute;

// The generated base of the nodes of the 2D game flow: "Position" and the
// input port "Load" that links to the node point at. Its connections record
// also holds "attributesCount", the number of attributes the node had when it
// was written; a different count on reading means the node had links added
// after construction, which are made again from the record's entries.
class VxBaseNode : public VxModel {
public:
    explicit VxBaseNode(const std::string& name);
    // "Load" is the copy's attribute of that name, whatever its class.
    VxBaseNode(const VxBaseNode& source);

    void collectKeys() override;
    // The model's record, then "attributesCount".
    void packConnections(VxPackContext& context) override;
    // Makes the links missing from the node again (when the stored count
    // differs from the node's), then reads the connections. A count or a
    // "connectedModelId" that is no unsigned 32-bit number, or an entry that
    // is no map, throws msgpack::type_error; an entry whose key id has no
    // name throws the key table's error.
    void unpackConnections(const VxPackContext& context) override;
    // The same from the dictionary form: "attributesCount" is a "%u" text
    // (0 when absent or no number), and a missing link is a key naming no
    // attribute whose value is a dictionary with a non-empty
    // "connectedModelId" text.
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;
    // The model's connections dictionary, then "attributesCount" ("%u").
    engine::__Dictionary* connectionsToDictionary() const override;

    // True for an attribute that is no link (its role is not output).
    virtual bool isNonLinkAttribute(const VxBaseAttribute* attribute) const;

protected:
    VxAttributePoint* m_position = nullptr;
    VxAttribute* m_load = nullptr;
};
