#pragma once

#include <string>
#include <vector>

class VxBaseAttribute;
class VxModel;

// One line per attribute for golden tests of a model's attribute list:
// "Name: Class", then " = value" and " in [min, max]" for the value kinds
// that have them, " variable v" for a non-zero variable value, " empty" or
// " empty allowed" for numbers that may be empty, " role 1"/" role 2" for
// ports, " single" for a port that keeps one connection, " flag f" for a
// non-zero variable flag (the attribute's declared flag, not its variable
// value), " overridable" for attributes an asset entity may override.
// Reference kinds show only their class.
std::string describeAttribute(const VxBaseAttribute& attribute);
std::vector<std::string> describeAttributes(const VxModel& model);
