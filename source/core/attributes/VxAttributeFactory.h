#pragma once

#include <string>

class VxBaseAttribute;
class VxModel;

// The attribute factory for the attributes that models declare in their own
// files: a new attribute of the named class (exact text) with the name and
// the class's defaults, attached to the owner, or null when the class name
// is empty or not one the factory makes. An owner that already has an
// attribute of that name throws its std::logic_error.
VxBaseAttribute* createAttribute(const std::string& className, const std::string& name, VxModel* owner);
