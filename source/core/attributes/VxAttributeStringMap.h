#pragma once

#include "core/attributes/VxAttributeValue.h"

#include <string>
#include <unordered_map>

// A map of text to text, stored under "value" as a MessagePack map of str
// keys to str values. The owning model reads and writes the map directly.
class VxAttributeStringMap : public VxAttributeValue<std::unordered_map<std::string, std::string>> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeStringMap(const std::string& name, VxModel* model, int variable = 0);

    void packAttributes(VxPackContext& context) override;
    // A stored "value" replaces the whole map (a key written twice keeps its
    // last value); keys and values must be str or bin, anything else throws
    // msgpack::type_error. Then "overridden".
    void unpackAttributes(const VxPackContext& context) override;

protected:
    VxAttributeStringMap(const std::string& name, VxModel* model, const VxAttributeStringMap& source);
};
