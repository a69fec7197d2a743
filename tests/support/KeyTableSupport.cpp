/*
 * Gives tests a key table and small MessagePack records that use its ids. The install functions
 * turn a list of names into ids by position, and the packing helpers look those ids up, so a table
 * has to be installed before a record is written. Records go through real bytes and back, as
 * stored data would.
 */
#include "support/KeyTableSupport.h"

#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxPackContext.h"

void installKeyNames(const std::vector<std::string>& names)
{
    VxKeyMap table;
    for (std::size_t i = 0; i < names.size(); ++i) {
        table.emplace(names[i], static_cast<std::int32_t>(i));
    }
    installKeyTable(table);
}

void installStandardKeys(const std::vector<std::string>& extraNames)
{
    std::vector<std::string> names = {
        "id",
        "Class Name",
        "Name",
        "children",
        "value",
        "variableValue",
        "isEmpty",
        "animations",
        "overridden",
        "enum",
        "state",
        "animation",
        "points",
        "preset",
        "connectedModelId",
        "attributeName",
        "connectedModels",
        "connectedAttributes",
        "isXEmpty",
        "isYEmpty",
        "isZEmpty",
        "animationsX",
        "animationsY",
        "animationsZ",
        "gradients",
        "pos",
        "color",
    };
    // Extra names go after the 27 fixed ones, which keep their ids: "value" is 4 in each table and
    // the first extra name is 27.
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    installKeyNames(names);
}

msgpack::object_handle reread(const msgpack::object& object)
{
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, object);
    // Unpacking copies strings and binary data into the handle's own memory, so the local buffer
    // may go away on return.
    return msgpack::unpack(buffer.data(), buffer.size());
}

msgpack::object_handle packed(const VxPackWriter& write)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    write(packer);
    return msgpack::unpack(buffer.data(), buffer.size());
}

void packFlatCurveElement(msgpack::packer<msgpack::sbuffer>& packer, int state, float value)
{
    // MessagePack headers state their entry count up front: a key added here needs a larger count.
    // With value 0.5 the points are [0, 0.5] and [0.5, 0.5].
    packer.pack_map(2);
    packer.pack(keyIdForUnpacking("state"));
    packer.pack(state);
    packer.pack(keyIdForUnpacking("animation"));
    packer.pack_map(1);
    packer.pack(keyIdForUnpacking("points"));
    packer.pack_array(2);
    packer.pack_array(2);
    packer.pack(0);
    packer.pack_float(value);
    packer.pack_array(2);
    packer.pack_float(value);
    packer.pack_float(value);
}

void loadFloat(VxModel& model, const std::string& name, float value)
{
    installStandardKeys({name});
    msgpack::object_handle record = packed([&](msgpack::packer<msgpack::sbuffer>& packer) {
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking(name));
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking("value"));
        packer.pack(value);
    });
    // The record, {name: {"value": value}}, stays in a local because its handle owns the memory
    // being read here.
    model.unpackAttributes(VxPackContext::fromObject(record.get()));
}
