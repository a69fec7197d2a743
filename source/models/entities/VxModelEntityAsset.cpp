#include "models/entities/VxModelEntityAsset.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeAsset.h"
#include "core/attributes/VxAttributeFactory.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/VxModelAsset.h"

#include <algorithm>

VX_DEFINE_MODEL_CLASS(VxModelEntityAsset, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityAsset()
{
    return adoptModel(new VxModelEntityAsset(""));
}

namespace {

// One stored override: the attribute's name, class and the two flags its
// re-creation needs.
struct OverrideRecord {
    std::string name;
    std::string className;
    bool hasVariance = false;
    bool hasEmpty = false;
};

// The empty-allowed flag of the classes that have one, else false.
bool emptyAllowedOf(const VxBaseAttribute* attribute)
{
    const std::uint32_t type = attribute->typeHash();
    if (type == VxAttributeFloat::staticTypeHash()) {
        return static_cast<const VxAttributeFloat*>(attribute)->emptyAllowed();
    }
    if (type == VxAttributePoint::staticTypeHash()) {
        return static_cast<const VxAttributePoint*>(attribute)->emptyAllowed();
    }
    if (type == VxAttributeVector3D::staticTypeHash()) {
        return static_cast<const VxAttributeVector3D*>(attribute)->emptyAllowed();
    }
    return false;
}

void applyEmptyAllowed(VxBaseAttribute* attribute, bool allowed)
{
    const std::uint32_t type = attribute->typeHash();
    if (type == VxAttributeFloat::staticTypeHash()) {
        static_cast<VxAttributeFloat*>(attribute)->setEmptyAllowed(allowed);
    } else if (type == VxAttributePoint::staticTypeHash()) {
        static_cast<VxAttributePoint*>(attribute)->setEmptyAllowed(allowed, true);
    } else if (type == VxAttributeVector3D::staticTypeHash()) {
        static_cast<VxAttributeVector3D*>(attribute)->setEmptyAllowed(allowed, true);
    }
}

// The entries of one stored override, keyed by plain text.
OverrideRecord readOverride(const msgpack::object& map)
{
    if (map.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    OverrideRecord record;
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        const msgpack::object_kv& entry = map.via.map.ptr[i];
        const std::string key = entry.key.as<std::string>();
        if (key == "name") {
            record.name = entry.val.as<std::string>();
        } else if (key == "className") {
            record.className = entry.val.as<std::string>();
        } else if (key == "hasVariance") {
            record.hasVariance = entry.val.as<bool>();
        } else if (key == "hasEmpty") {
            record.hasEmpty = entry.val.as<bool>();
        }
    }
    return record;
}

}  // namespace

VxModelEntityAsset::VxModelEntityAsset(const std::string& name, const std::shared_ptr<VxModel>& asset)
    : VxModelEntity(name), m_asset(new VxAttributeAsset("Asset", this))
{
    setAsset(asset);
}

VxModelEntityAsset::VxModelEntityAsset(const VxModelEntityAsset& source)
    : VxModelEntity(source), m_asset(boundAttribute<VxAttributeAsset>(*this, "Asset"))
{
    for (VxBaseAttribute* attribute : attributes()) {
        const std::string& name = attribute->name();
        if (std::any_of(source.m_overrides.begin(), source.m_overrides.end(),
                        [&](const VxBaseAttribute* original) { return original->name() == name; })) {
            m_overrides.push_back(attribute);
        }
    }
}

std::shared_ptr<VxModelAsset> VxModelEntityAsset::asset() const
{
    return valueOf(m_asset);
}

void VxModelEntityAsset::setAsset(const std::shared_ptr<VxModel>& asset)
{
    if (m_asset) {
        m_asset->setValue(modelKindCast<VxModelAsset>(asset), false);
    }
    // A component runtime built before may still hold a removed override:
    // the entity keeps it, detached, until it dies itself.
    for (VxBaseAttribute* attribute : m_overrides) {
        removeAttribute(attribute);
        m_removedOverrides.emplace_back(attribute);
    }
    m_overrides.clear();
}

void VxModelEntityAsset::collectKeys()
{
    VxModelEntity::collectKeys();
    addCollectedKeyName("overrides");
}

void VxModelEntityAsset::packAttributes(VxPackContext& context)
{
    VxModelEntity::packAttributes(context);
    msgpack::zone& zone = context.zone();
    std::vector<msgpack::object> records;
    records.reserve(m_overrides.size());
    for (const VxBaseAttribute* attribute : m_overrides) {
        // Plain text keys, in this order.
        msgpack::object record;
        record.type = msgpack::type::MAP;
        record.via.map.size = 4;
        record.via.map.ptr = static_cast<msgpack::object_kv*>(zone.allocate_align(sizeof(msgpack::object_kv) * 4));
        msgpack::object_kv* entries = record.via.map.ptr;
        entries[0] = {msgpack::object("name", zone), msgpack::object(attribute->name(), zone)};
        entries[1] = {msgpack::object("className", zone), msgpack::object(attribute->className(), zone)};
        entries[2] = {msgpack::object("hasVariance", zone), msgpack::object(attribute->variable() == 1)};
        entries[3] = {msgpack::object("hasEmpty", zone), msgpack::object(emptyAllowedOf(attribute))};
        records.push_back(record);
    }
    context.put("overrides", records);
}

void VxModelEntityAsset::unpackAttributes(const VxPackContext& context)
{
    if (const msgpack::object* stored = context.find("overrides")) {
        if (stored->type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        std::vector<OverrideRecord> records;
        for (std::uint32_t i = 0; i < stored->via.array.size; ++i) {
            records.push_back(readOverride(stored->via.array.ptr[i]));
        }
        for (const OverrideRecord& record : records) {
            if (hasAttribute(record.name)) {
                continue;
            }
            VxBaseAttribute* attribute = createAttribute(record.className, record.name, this);
            if (!attribute) {
                continue;
            }
            applyEmptyAllowed(attribute, record.hasEmpty);
            attribute->setVariable(record.hasVariance ? 1 : 0);
            m_overrides.push_back(attribute);
        }
    }
    VxModelEntity::unpackAttributes(context);
}
