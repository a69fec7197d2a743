#pragma once

#include "core/attributes/VxBaseAttribute.h"

#include <string>

class VxModel;

// A new attribute of class A attached to the owner and made a port of the
// given role (input or output), silently: the ports of component models.
template <typename A>
A* newPortAttribute(const std::string& name, VxModel* owner, VxAttributeConnectionType role)
{
    A* attribute = new A(name, owner);
    attribute->setConnectionType(role, true);
    return attribute;
}
