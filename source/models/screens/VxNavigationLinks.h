#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class VxBaseAttribute;
class VxModel;
class VxPackContext;

// The "navAttrs" of a screen or a 3D scene: the id of each model that leads
// out of it, mapped to the owner's output attribute that carries the link.
using VxNavigationLinkMap = std::unordered_map<std::uint32_t, VxBaseAttribute*>;

// A copy's map: the source's ids bound to the copy's own attributes of the
// same names (ids whose attribute the copy lacks are left out).
void copyNavigationLinks(const VxNavigationLinkMap& source, const VxModel& owner, VxNavigationLinkMap& links);
// Writes "navAttrs" (id → attribute name), even when empty.
void packNavigationLinks(const VxNavigationLinkMap& links, VxPackContext& context);
// Reads "navAttrs" when present: a key that occurs twice takes its later
// name; linkName turns a stored name into the attribute's name, which is made
// as a single-connection output when the owner lacks it. A value of the wrong
// shape raises msgpack's type error.
void unpackNavigationLinks(const VxPackContext& context, VxModel& owner, VxNavigationLinkMap& links,
                           const std::function<std::string(const std::string&)>& linkName);
// The attribute linked to the model, or null.
VxBaseAttribute* navigationLinkFor(const VxNavigationLinkMap& links, const std::shared_ptr<VxModel>& model);
