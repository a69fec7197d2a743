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

// Makes a new attribute of one class with the name, attached to the owner.
using VxAttributeMaker = VxBaseAttribute* (*)(const std::string& name, VxModel* owner);

// Adds a class the factory makes, compared after the ones it has: the typed
// model references, which live with the models, register here when the
// program starts (VxModelAttributeClasses::registerAll). A name the factory
// makes already keeps its maker. The name is kept, not copied.
void registerAttributeClass(const char* className, VxAttributeMaker make);
