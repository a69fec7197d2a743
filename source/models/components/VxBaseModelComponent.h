#pragma once

#include "core/VxModel.h"

#include <string>

class VxAttribute;

// The root of the component models: the output port "Self", the first
// attribute after "Name". It keeps the identity of VxModel.
class VxBaseModelComponent : public VxModel {
public:
    explicit VxBaseModelComponent(const std::string& name);
    // The model copy; "Self" is the copy's attribute of that name.
    VxBaseModelComponent(const VxBaseModelComponent& source);

    VxAttribute* selfAttribute() const { return m_self; }

private:
    VxAttribute* m_self = nullptr;
};
