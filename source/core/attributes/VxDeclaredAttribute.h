#pragma once

#include <msgpack.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class VxBaseAttribute;
class VxModel;

// Attributes that a model file declares and loading creates before their
// values are read: the settings and ports of a script component, the
// per-instance overrides of an asset entity. Both declare a class name, a
// name, whether the variable flag is 1 and whether the value may be empty.

// Creates the declared attribute at the end of the owner's list through the
// attribute factory; then, for a float, clears its empty mark when emptiness
// is not allowed and allows it as hasEmpty says; for a point or a 3D vector,
// allows or forbids emptiness (notifying unless silent); finally sets the
// variable flag to 1 or 0 as hasVariance says. Creates nothing and returns
// null for an empty or unknown class name or a name the owner already has.
VxBaseAttribute* createDeclaredAttribute(VxModel& owner, const std::string& className, const std::string& name,
                                         bool hasEmpty, bool hasVariance, bool silent);

// The empty-allowed flag of a float, point or 3D vector attribute; false for
// every other class.
bool declaredEmptyAllowed(const VxBaseAttribute& attribute);

// Calls visit(key, value) for each entry of a declaration: a MessagePack map
// with text keys (entries with other keys are passed over). Anything but a
// map throws msgpack::type_error.
void forEachDeclarationEntry(const msgpack::object& declaration,
                             const std::function<void(const std::string&, const msgpack::object&)>& visit);

// A MessagePack map with text keys holding the entries in the given order,
// allocated in the zone.
msgpack::object declarationMap(const std::vector<std::pair<const char*, msgpack::object>>& entries,
                               msgpack::zone& zone);
