/*
 * Stores a component's script text together with the attributes which that script declares.
 * Packing writes the text and one descriptor for each attribute the model has; unpacking reads the
 * descriptors, creates the attributes from them and then lets the base class read its part. The
 * model also tells whether its parent is an asset or a scene, and that parent's name.
 */
#include "models/components/VxModelComponentScript.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxDeclaredAttribute.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"

#include <cstdint>
#include <utility>
#include <vector>

VX_DEFINE_MODEL_CLASS(VxModelComponentScript, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentScript()
{
    return adoptModel(new VxModelComponentScript("Script"));
}

namespace {

// A new script has five functions with empty bodies, except that requested() returns this.
const char* const kDefaultScript = "function init(){\n\n}\n\n"
                                   "function start(){\n\n}\n\n"
                                   "function update(dt){\n\n}\n\n"
                                   "function signal(name, value, sender){\n\n}\n\n"
                                   "function requested(name, arg, sender){\n    return this;\n}\n";

// One attribute a script declares. editable, overidden, essential and
// listItems are kept for the editor; the player does not use them.
struct VxScriptAttributeDescriptor {
    std::string name;
    std::string className;
    // Kept as the raw stored number; declaredRole() checks its range before it becomes a role.
    std::int32_t connectionType = 0;
    bool editable = false;
    // The spelling matches the stored key "overidden", so changing the key would break reading of
    // packed data.
    bool overidden = false;
    bool essential = false;
    std::vector<std::pair<std::string, std::string>> listItems;
    bool hasVariance = false;
    bool hasEmpty = false;
};

// A stored descriptor, its entries read by name; a missing entry keeps the
// field's default.
VxScriptAttributeDescriptor readDescriptor(const msgpack::object& map)
{
    VxScriptAttributeDescriptor descriptor;
    // Entries may come in any order and unknown names are skipped. A value of the wrong type makes
    // as() throw.
    forEachDeclarationEntry(map, [&](const std::string& key, const msgpack::object& value) {
        if (key == "name") {
            descriptor.name = value.as<std::string>();
        } else if (key == "className") {
            descriptor.className = value.as<std::string>();
        } else if (key == "connectionType") {
            descriptor.connectionType = value.as<std::int32_t>();
        } else if (key == "editable") {
            descriptor.editable = value.as<bool>();
        } else if (key == "overidden") {
            descriptor.overidden = value.as<bool>();
        } else if (key == "essential") {
            descriptor.essential = value.as<bool>();
        } else if (key == "listItems") {
            descriptor.listItems = value.as<std::vector<std::pair<std::string, std::string>>>();
        } else if (key == "hasVariance") {
            descriptor.hasVariance = value.as<bool>();
        } else if (key == "hasEmpty") {
            descriptor.hasEmpty = value.as<bool>();
        }
    });
    return descriptor;
}

// A declared role outside the three known ones makes a plain setting.
VxAttributeConnectionType declaredRole(std::int32_t connectionType)
{
    // The range check comes before the cast, so a stored -1 gives kConnectionNone and not an
    // invalid enum value.
    return connectionType >= kConnectionNone && connectionType <= kConnectionOutput
               ? static_cast<VxAttributeConnectionType>(connectionType)
               : kConnectionNone;
}

// The descriptor of an attribute, with its nine entries in their order.
msgpack::object descriptorOf(const VxBaseAttribute& attribute, msgpack::zone& zone)
{
    // The three editor flags are written as false and the list as empty, whatever was read before.
    // Names and classes are copied into the zone, so the result must not outlive it.
    return declarationMap({{"name", msgpack::object(attribute.name(), zone)},
                           {"className", msgpack::object(attribute.className(), zone)},
                           {"connectionType", msgpack::object(static_cast<std::int32_t>(attribute.connectionType()))},
                           {"editable", msgpack::object(false)},
                           {"overidden", msgpack::object(false)},
                           {"essential", msgpack::object(false)},
                           {"listItems", msgpack::object(std::vector<msgpack::object>(), zone)},
                           {"hasVariance", msgpack::object(attribute.variable() == 1)},
                           {"hasEmpty", msgpack::object(declaredEmptyAllowed(attribute))}},
                          zone);
}

} // namespace

// Creates no attributes of its own; those of the script come from unpackAttributes().
VxModelComponentScript::VxModelComponentScript(const std::string& name)
    : VxModelComponent(name), m_script(kDefaultScript)
{
}

// The script source base is built afresh, since only the model part and the text are taken from
// the source.
VxModelComponentScript::VxModelComponentScript(const VxModelComponentScript& source)
    : VxModelComponent(source), VxComponentScriptSource(), m_script(source.m_script)
{
}

void VxModelComponentScript::collectKeys()
{
    VxModelComponent::collectKeys();
    // These two names must match the keys used in packAttributes() and unpackAttributes().
    addCollectedKeyName("attributes");
    addCollectedKeyName("script");
}

void VxModelComponentScript::packAttributes(VxPackContext& context)
{
    VxModelComponent::packAttributes(context);
    context.put("script", m_script);
    msgpack::zone& zone = context.zone();
    std::vector<msgpack::object> descriptors;
    // Descriptors are built from the attributes as they are now, not kept from loading.
    for (const VxBaseAttribute* attribute : attributes()) {
        descriptors.push_back(descriptorOf(*attribute, zone));
    }
    context.put("attributes", descriptors);
}

void VxModelComponentScript::unpackAttributes(const VxPackContext& context)
{
    // Without a "script" entry the present text stays, which for a new model is the default
    // script.
    if (const msgpack::object* script = context.find("script")) {
        m_script = script->as<std::string>();
    }
    if (const msgpack::object* stored = context.find("attributes")) {
        // The array fields lie in a union, so the type must be checked before they are read.
        if (stored->type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        // All descriptors are read before the first attribute is created, so a malformed one
        // throws without leaving half of the attributes behind.
        std::vector<VxScriptAttributeDescriptor> descriptors;
        for (std::uint32_t i = 0; i < stored->via.array.size; ++i) {
            descriptors.push_back(readDescriptor(stored->via.array.ptr[i]));
        }
        for (const VxScriptAttributeDescriptor& descriptor : descriptors) {
            VxBaseAttribute* attribute = createDeclaredAttribute(*this, descriptor.className, descriptor.name,
                                                                 descriptor.hasEmpty, descriptor.hasVariance, false);
            // A descriptor that yields no attribute is skipped, and the rest are still created.
            if (!attribute) {
                continue;
            }
            attribute->setConnectionType(declaredRole(descriptor.connectionType), false);
            attribute->setOverridable(true);
        }
    }
    // The base runs last here, though first when packing, so that the declared attributes already
    // exist when it reads its part.
    VxModelComponent::unpackAttributes(context);
}

VxComponentScriptSource::OwnerKind VxModelComponentScript::ownerKind() const
{
    const std::shared_ptr<VxModel> owner = parent();
    // Assets are matched by kind, but scenes below by exact type hash, so a type with another hash
    // is not taken for a scene.
    if (owner && owner->isKindOf(VxModelAsset::staticTypeHash())) {
        return OwnerKind::kAsset;
    }
    if (owner && owner->typeHash() == VxModelScene::staticTypeHash()) {
        return OwnerKind::kScene;
    }
    return OwnerKind::kNone;
}

std::string VxModelComponentScript::ownerName() const
{
    const std::shared_ptr<VxModel> owner = parent();
    // A parent that is neither asset nor scene gives an empty name, just like no parent at all.
    return owner && ownerKind() != OwnerKind::kNone ? owner->name() : std::string();
}
