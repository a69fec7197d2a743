/*
 * Supplies entity tests with key names, golden lines and records packed by hand. The two functions
 * that build records look up ids in the key table as they pack, then let the model read the result
 * through a VxPackContext. The table in place at that moment therefore decides which ids the
 * record carries.
 */
#include "support/VxEntitySupport.h"

#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxPackContext.h"
#include "models/entities/VxModelEntityAsset.h"

const std::vector<std::string>& entityAttributeNames()
{
    static const std::vector<std::string> names = {"Position", "Rotation", "Scale",  "Hidden",
                                                   "Locked",   "Duration", "Looped", "Global Z"};
    return names;
}

// The list is taken by value, so the caller's stays unchanged. {"Asset"} gives "Asset", "Position"
// and so on up to "Global Z".
std::vector<std::string> withEntityAttributeNames(std::vector<std::string> names)
{
    names.insert(names.end(), entityAttributeNames().begin(), entityAttributeNames().end());
    return names;
}

std::vector<std::string> entityLines(const std::string& name, const std::vector<std::string>& own)
{
    // These texts must match describeAttribute exactly. The limits of "Global Z" are those of
    // float, cut to the six digits a string stream prints.
    std::vector<std::string> lines = {
        "Name: VxAttributeString = \"" + name + "\"",
        "Position: VxAttributeVector3D",
        "Rotation: VxAttributeVector3D",
        "Scale: VxAttributeVector3D",
        "Hidden: VxAttributeBool = false",
        "Locked: VxAttributeBool = false",
        "Duration: VxAttributeInt = 100 in [-2147483648, 2147483647]",
        "Looped: VxAttributeBool = false",
        "Global Z: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
    };
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

void unpackRecord(VxModel& model, const std::vector<VxRecordEntry>& entries, bool connections)
{
    msgpack::object_handle record = packed([&](msgpack::packer<msgpack::sbuffer>& packer) {
        // The header promises entries.size() pairs, so each entry's write must pack exactly one
        // object; one more or less would shift whatever follows.
        packer.pack_map(static_cast<std::uint32_t>(entries.size()));
        for (const VxRecordEntry& entry : entries) {
            packer.pack(keyIdForUnpacking(entry.key));
            if (!entry.field) {
                packer.pack_map(1);
                packer.pack(keyIdForUnpacking("value"));
            }
            entry.write(packer);
        }
    });
    const VxPackContext context = VxPackContext::fromObject(record.get());
    if (connections) {
        model.unpackConnections(context);
    } else {
        model.unpackAttributes(context);
    }
}

void declareOverrides(const std::shared_ptr<VxModelEntityAsset>& entity,
                      const std::vector<std::pair<std::string, std::string>>& overrides)
{
    std::vector<std::string> keys = {"overrides", "Asset"};
    for (const auto& entry : overrides) {
        keys.push_back(entry.first);
    }
    // Must come before packing, because the id of "overrides" is looked up while the record is
    // built.
    installStandardKeys(withEntityAttributeNames(keys));
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("overrides"));
        p.pack_array(static_cast<std::uint32_t>(overrides.size()));
        // Inside an override the keys are plain strings, not ids: ("Speed", "VxAttributeFloat")
        // packs as {"name": "Speed", "className": "VxAttributeFloat"}.
        for (const auto& [name, className] : overrides) {
            p.pack_map(2);
            p.pack(std::string("name"));
            p.pack(name);
            p.pack(std::string("className"));
            p.pack(className);
        }
    });
    entity->unpackAttributes(VxPackContext::fromObject(record.get()));
}
