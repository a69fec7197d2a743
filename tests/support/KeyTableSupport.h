#pragma once

#include <string>
#include <vector>

#include <msgpack.hpp>

// Installs a key table in which every name's id is its position in the list.
void installKeyNames(const std::vector<std::string>& names);

// Installs a table of the key names the model base, the attributes and the
// curves write, followed by the extra names given (attribute names).
void installStandardKeys(const std::vector<std::string>& extraNames = {});

// Packs an object into bytes and unpacks them again, as a model file reader
// sees them: the returned handle owns the memory of the object.
msgpack::object_handle reread(const msgpack::object& object);
