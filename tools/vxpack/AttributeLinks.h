#pragma once

#include <string>

class VxBaseAttribute;

// What a description writes for an attribute without a value (a plain
// VxAttribute: a screen's "Load", a component's "Self", a button's link), by
// its connection role, in words: for a link, its "connections" to inputs of
// other models (under the model's "name" for a link named after its model, a
// button's or an event observer's); for an input, the entry that other
// models' links name it by; nothing for an attribute of neither role.
std::string linkKind(const VxBaseAttribute& attribute);
