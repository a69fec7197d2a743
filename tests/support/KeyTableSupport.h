#pragma once

#include <functional>
#include <string>
#include <vector>

#include <msgpack.hpp>

class VxModel;

// Installs a key table in which every name's id is its position in the list.
void installKeyNames(const std::vector<std::string>& names);

// Installs a table of the key names the model base, the attributes and the
// curves write, followed by the extra names given (attribute names).
void installStandardKeys(const std::vector<std::string>& extraNames = {});

// Packs an object into bytes and unpacks them again, as a model file reader
// sees them: the returned handle owns the memory of the object.
msgpack::object_handle reread(const msgpack::object& object);

// Writes MessagePack with msgpack-c's packer directly (records "built by
// hand") and unpacks the bytes; the handle owns the object's memory.
using VxPackWriter = std::function<void(msgpack::packer<msgpack::sbuffer>&)>;
msgpack::object_handle packed(const VxPackWriter& write);

// One element of a stored curve list: {"state": state, "animation": a curve
// that holds value at every time}; key ids from the installed table.
void packFlatCurveElement(msgpack::packer<msgpack::sbuffer>& packer, int state, float value);

// Gives a float attribute of the model its value as a game file does: read,
// not set, so the setter's range does not apply (the standard keys and the
// attribute's name are installed).
void loadFloat(VxModel& model, const std::string& name, float value);
