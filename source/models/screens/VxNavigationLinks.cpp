/*
 * Copies, saves, restores and searches a map from model ids to link attributes. The map holds
 * plain pointers into one owner, so what is saved is the attributes' names, and copying and
 * reading find them again by name on the new owner.
 */
#include "models/screens/VxNavigationLinks.h"

#include "core/VxModel.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"

#include <map>

void copyNavigationLinks(const VxNavigationLinkMap& source, const VxModel& owner, VxNavigationLinkMap& links)
{
    for (const auto& link : source) {
        if (VxBaseAttribute* own = owner.attribute(link.second->name())) {
            // An id already in links keeps its present attribute, as emplace does not overwrite.
            links.emplace(link.first, own);
        }
    }
}

void packNavigationLinks(const VxNavigationLinkMap& links, VxPackContext& context)
{
    std::unordered_map<std::uint32_t, std::string> names;
    for (const auto& link : links) {
        names.emplace(link.first, link.second->name());
    }
    context.put("navAttrs", names);
}

void unpackNavigationLinks(const VxPackContext& context, VxModel& owner, VxNavigationLinkMap& links,
                           const std::function<std::string(const std::string&)>& linkName)
{
    const msgpack::object* entry = context.find("navAttrs");
    if (!entry) {
        return;
    }
    if (entry->type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    // All pairs are converted before the owner is touched, so a wrong type makes no attributes.
    // The ordered map makes missing ones in ascending id: pairs 7 "B", 3 "A", 7 "C" give 3 "A",
    // then 7 "C".
    std::map<std::uint32_t, std::string> names;
    for (std::uint32_t i = 0; i < entry->via.map.size; ++i) {
        const msgpack::object_kv& pair = entry->via.map.ptr[i];
        names[pair.key.as<std::uint32_t>()] = pair.val.as<std::string>();
    }
    for (const auto& name : names) {
        const std::string attributeName = linkName(name.second);
        VxBaseAttribute* link = owner.attribute(attributeName);
        if (!link) {
            link = new VxAttribute(attributeName, &owner);
            link->setConnectionType(kConnectionOutput, true);
            link->setAllowsMultipleConnections(false);
        }
        links.emplace(name.first, link);
    }
}

VxBaseAttribute* navigationLinkFor(const VxNavigationLinkMap& links, const std::shared_ptr<VxModel>& model)
{
    if (!model) {
        return nullptr;
    }
    auto found = links.find(model->id());
    return found == links.end() ? nullptr : found->second;
}
