/*
 * Turns a class name into a new attribute through two tables searched in order: a fixed one for
 * the core classes, then a list filled at run time by registerAttributeClass. Creation and
 * registration both go through findMaker, so they agree on which names are taken, and the first
 * match wins. A class must be registered before an attribute of it is requested, or
 * createAttribute returns null.
 */
#include "core/attributes/VxAttributeFactory.h"

#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeDouble.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeGradient.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeUInt.h"
#include "core/attributes/VxAttributeVector3D.h"

#include <vector>

namespace {

struct VxAttributeRow {
    const char* className;
    VxAttributeMaker make;
};

// The compared text comes from the class token itself, so name and constructed type cannot drift
// apart. A lambda without captures converts to the plain function pointer the row holds.
#define VX_ATTRIBUTE_MAKER(Class)                                                                                      \
    {                                                                                                                  \
#Class, [](const std::string& name, VxModel* owner) -> VxBaseAttribute* { return new Class(name, owner); }     \
    }

// The classes of core a model file may declare, in the order they are
// compared; the classes registered later come after them.
const VxAttributeRow kAttributeMakers[] = {
    VX_ATTRIBUTE_MAKER(VxAttributeColor),    VX_ATTRIBUTE_MAKER(VxAttributeInt),
    VX_ATTRIBUTE_MAKER(VxAttributeUInt),     VX_ATTRIBUTE_MAKER(VxAttributeBool),
    VX_ATTRIBUTE_MAKER(VxAttributeFloat),    VX_ATTRIBUTE_MAKER(VxAttributeDouble),
    VX_ATTRIBUTE_MAKER(VxAttributeGradient), VX_ATTRIBUTE_MAKER(VxAttributePoint),
    VX_ATTRIBUTE_MAKER(VxAttributeRect),     VX_ATTRIBUTE_MAKER(VxAttributeSize),
    VX_ATTRIBUTE_MAKER(VxAttributeString),   VX_ATTRIBUTE_MAKER(VxAttributeStringList),
    VX_ATTRIBUTE_MAKER(VxAttributeVector3D), VX_ATTRIBUTE_MAKER(VxAttribute),
};

#undef VX_ATTRIBUTE_MAKER

// The classes registered when the program starts, in their order.
std::vector<VxAttributeRow>& registeredMakers()
{
    // A function-local static is built on first use, so registration works even from another
    // file's static initialiser.
    static std::vector<VxAttributeRow> registered;
    return registered;
}

// The maker of the named class, or null.
VxAttributeMaker findMaker(const std::string& className)
{
    for (const VxAttributeRow& maker : kAttributeMakers) {
        if (className == maker.className) {
            return maker.make;
        }
    }
    // Reached only when no core class matched, so a registered class cannot shadow a core one.
    for (const VxAttributeRow& maker : registeredMakers()) {
        if (className == maker.className) {
            return maker.make;
        }
    }
    return nullptr;
}

} // namespace

VxBaseAttribute* createAttribute(const std::string& className, const std::string& name, VxModel* owner)
{
    if (className.empty()) {
        return nullptr;
    }
    VxAttributeMaker make = findMaker(className);
    return make != nullptr ? make(name, owner) : nullptr;
}

void registerAttributeClass(const char* className, VxAttributeMaker make)
{
    if (findMaker(className) == nullptr) {
        // The row stores just the pointer, so the text must outlive the table, as a string literal
        // does.
        registeredMakers().push_back(VxAttributeRow{className, make});
    }
}
