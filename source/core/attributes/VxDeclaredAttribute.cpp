/*
 * Creates attributes from a declared class name and flags, and provides the MessagePack helpers
 * for reading and building such declarations. Creation goes through the attribute factory, then
 * applies the emptiness setting by concrete class and the variable flag to whatever was created.
 * The same three classes are recognised when the emptiness setting is read back.
 */
#include "core/attributes/VxDeclaredAttribute.h"

#include "core/VxModel.h"
#include "core/attributes/VxAttributeFactory.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"

#include <cstdint>

VxBaseAttribute* createDeclaredAttribute(VxModel& owner, const std::string& className, const std::string& name,
                                         bool hasEmpty, bool hasVariance, bool silent)
{
    // Checked before the factory runs, so a duplicate name leaves the owner's existing attribute
    // untouched.
    if (owner.hasAttribute(name)) {
        return nullptr;
    }
    VxBaseAttribute* attribute = createAttribute(className, name, &owner);
    if (!attribute) {
        return nullptr;
    }
    // The exact type hash is compared before each static_cast; an attribute of another class skips
    // the emptiness step but still gets its variable flag.
    const std::uint32_t type = attribute->typeHash();
    if (type == VxAttributeFloat::staticTypeHash()) {
        auto* number = static_cast<VxAttributeFloat*>(attribute);
        // The mark is cleared before emptiness is forbidden. The float setters take no silent
        // argument here, so silent affects only points and vectors.
        if (!hasEmpty) {
            number->setEmpty(false);
        }
        number->setEmptyAllowed(hasEmpty);
    } else if (type == VxAttributePoint::staticTypeHash()) {
        static_cast<VxAttributePoint*>(attribute)->setEmptyAllowed(hasEmpty, silent);
    } else if (type == VxAttributeVector3D::staticTypeHash()) {
        static_cast<VxAttributeVector3D*>(attribute)->setEmptyAllowed(hasEmpty, silent);
    }
    attribute->setVariable(hasVariance ? 1 : 0);
    return attribute;
}

bool declaredEmptyAllowed(const VxBaseAttribute& attribute)
{
    const std::uint32_t type = attribute.typeHash();
    if (type == VxAttributeFloat::staticTypeHash()) {
        return static_cast<const VxAttributeFloat&>(attribute).emptyAllowed();
    }
    if (type == VxAttributePoint::staticTypeHash()) {
        return static_cast<const VxAttributePoint&>(attribute).emptyAllowed();
    }
    if (type == VxAttributeVector3D::staticTypeHash()) {
        return static_cast<const VxAttributeVector3D&>(attribute).emptyAllowed();
    }
    return false;
}

void forEachDeclarationEntry(const msgpack::object& declaration,
                             const std::function<void(const std::string&, const msgpack::object&)>& visit)
{
    if (declaration.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    for (std::uint32_t i = 0; i < declaration.via.map.size; ++i) {
        const msgpack::object_kv& entry = declaration.via.map.ptr[i];
        // Binary keys are taken as text too. Other key types are filtered out first, because
        // converting them to a string would throw and end the whole walk.
        if (entry.key.type == msgpack::type::STR || entry.key.type == msgpack::type::BIN) {
            visit(entry.key.as<std::string>(), entry.val);
        }
    }
}

msgpack::object declarationMap(const std::vector<std::pair<const char*, msgpack::object>>& entries, msgpack::zone& zone)
{
    msgpack::object map;
    // The map is filled in by hand. Its pairs and key texts live in the zone, which must outlive
    // the returned object; the values are copied shallowly, so the data they point to must stay
    // alive too.
    map.type = msgpack::type::MAP;
    map.via.map.size = static_cast<std::uint32_t>(entries.size());
    map.via.map.ptr =
        static_cast<msgpack::object_kv*>(zone.allocate_align(sizeof(msgpack::object_kv) * entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        map.via.map.ptr[i] = {msgpack::object(entries[i].first, zone), entries[i].second};
    }
    return map;
}
