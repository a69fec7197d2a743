/*
 * Packs a whole text-to-text map under "value" and reads it back by replacement, not by merging.
 * The map is built aside and swapped in once complete, so a malformed entry leaves the previous
 * content in place.
 */
#include "core/attributes/VxAttributeStringMap.h"
#include "core/VxFieldKeys.h"

#include "core/VxPackContext.h"

VxAttributeStringMap::VxAttributeStringMap(const std::string& name, VxModel* model, int variable)
    : VxAttributeValue<std::unordered_map<std::string, std::string>>(name, model, variable)
{
}

VxAttributeStringMap::VxAttributeStringMap(const std::string& name, VxModel* model, const VxAttributeStringMap& source)
    : VxAttributeValue<std::unordered_map<std::string, std::string>>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeStringMap, "VxAttributeStringMap")

void VxAttributeStringMap::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", m_value);
}

void VxAttributeStringMap::unpackAttributes(const VxPackContext& context)
{
    if (const msgpack::object* value = context.find(vxfield::value)) {
        if (value->type != msgpack::type::MAP) {
            throw msgpack::type_error();
        }
        // Each as<std::string>() below can throw; filling a local map keeps m_value untouched
        // until every pair has converted.
        std::unordered_map<std::string, std::string> texts;
        const msgpack::object_kv* pairs = value->via.map.ptr;
        for (std::uint32_t i = 0; i < value->via.map.size; ++i) {
            texts[pairs[i].key.as<std::string>()] = pairs[i].val.as<std::string>();
        }
        // Entries that were in the old map but not in the stored one disappear here.
        m_value.swap(texts);
    }
    VxAttribute::unpackAttributes(context);
}
