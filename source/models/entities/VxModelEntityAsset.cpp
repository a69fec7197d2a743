/*
 * Places an asset in a scene and manages the overrides, extra attributes that this entity carries
 * for that asset. The overrides belong to the current asset, so setAsset() removes them whenever
 * it is called. Packing writes a descriptor for each one beside the ordinary attributes, and
 * unpacking creates the attributes from those descriptors before the base class loads the values.
 * The override list points at attributes of this same entity, so copying has to rebuild it.
 */
#include "models/entities/VxModelEntityAsset.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxDeclaredAttribute.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/objects/VxModelAsset.h"

#include <algorithm>

VX_DEFINE_MODEL_CLASS(VxModelEntityAsset, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityAsset()
{
    return adoptModel(new VxModelEntityAsset(""));
}

namespace {

// The descriptor of one override: the attribute's name, class and the two
// flags its re-creation needs.
struct VxAttributeOverride {
    std::string name;
    std::string className;
    // Both flags stay false when a stored descriptor does not mention them.
    bool hasVariance = false;
    bool hasEmpty = false;
};

// A stored descriptor; a missing entry keeps the field's default.
VxAttributeOverride readOverride(const msgpack::object& map)
{
    VxAttributeOverride record;
    // The entries may come in any order and an unknown key is skipped. A value of the wrong type
    // makes as() throw, which ends the whole unpacking.
    forEachDeclarationEntry(map, [&](const std::string& key, const msgpack::object& value) {
        if (key == "name") {
            record.name = value.as<std::string>();
        } else if (key == "className") {
            record.className = value.as<std::string>();
        } else if (key == "hasVariance") {
            record.hasVariance = value.as<bool>();
        } else if (key == "hasEmpty") {
            record.hasEmpty = value.as<bool>();
        }
    });
    return record;
}

} // namespace

VxModelEntityAsset::VxModelEntityAsset(const std::string& name, const std::shared_ptr<VxModel>& asset)
    : VxModelEntity(name), m_asset(new VxAttributeAsset("Asset", this))
{
    // No overrides exist yet, so this only stores the asset.
    setAsset(asset);
}

VxModelEntityAsset::VxModelEntityAsset(const VxModelEntityAsset& source)
    : VxModelEntity(source), m_asset(boundAttribute<VxAttributeAsset>(*this, "Asset"))
{
    // Walks the attributes of the copy and keeps those whose name is an override in the source;
    // taking the source's pointers would tie the copy to another model's attributes. If the source
    // has "Position", "Asset" and an override "Speed", only the copy's "Speed" is listed.
    // Overrides removed from the source earlier are not carried over.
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

// The overrides go even when the asset is the one already set, so a caller that wants new ones
// must add them after this call.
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
    // Cleared only after the loop, which still needs the pointers. From here on packing writes no
    // descriptor for the removed attributes.
    m_overrides.clear();
}

void VxModelEntityAsset::collectKeys()
{
    VxModelEntity::collectKeys();
    // The same key as in packAttributes() and unpackAttributes(); the three must change together.
    addCollectedKeyName("overrides");
}

void VxModelEntityAsset::packAttributes(VxPackContext& context)
{
    VxModelEntity::packAttributes(context);
    msgpack::zone& zone = context.zone();
    std::vector<msgpack::object> records;
    records.reserve(m_overrides.size());
    for (const VxBaseAttribute* attribute : m_overrides) {
        // The strings are copied into the zone, so the records stay valid when an attribute is
        // later renamed or removed. The entries written here are the ones that readOverride()
        // looks for.
        records.push_back(declarationMap({{"name", msgpack::object(attribute->name(), zone)},
                                          {"className", msgpack::object(attribute->className(), zone)},
                                          {"hasVariance", msgpack::object(attribute->variable() == 1)},
                                          {"hasEmpty", msgpack::object(declaredEmptyAllowed(*attribute))}},
                                         zone));
    }
    // Written even when there are no overrides, as an empty array.
    context.put("overrides", records);
}

void VxModelEntityAsset::unpackAttributes(const VxPackContext& context)
{
    // Data without this key is accepted and simply creates no overrides.
    if (const msgpack::object* stored = context.find("overrides")) {
        if (stored->type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        // Reads every descriptor before creating anything, so a malformed one throws while the
        // entity still has its old attributes.
        std::vector<VxAttributeOverride> records;
        for (std::uint32_t i = 0; i < stored->via.array.size; ++i) {
            records.push_back(readOverride(stored->via.array.ptr[i]));
        }
        for (const VxAttributeOverride& record : records) {
            // A descriptor that yields no attribute is passed over and the others are still
            // created.
            if (VxBaseAttribute* attribute = createDeclaredAttribute(*this, record.className, record.name,
                                                                     record.hasEmpty, record.hasVariance, true)) {
                m_overrides.push_back(attribute);
            }
        }
    }
    // Must come after the creation above: the base loads values into attributes that exist, and a
    // stored override value would otherwise have no attribute to go to.
    VxModelEntity::unpackAttributes(context);
}
