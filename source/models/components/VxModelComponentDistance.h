#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;

// Signals "Reached" when its entity has gone the "Target" distance.
class VxModelComponentDistance : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDistance)

public:
    explicit VxModelComponentDistance(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentDistance(const VxModelComponentDistance& source);

    bool reached() const;
    float target() const;

private:
    VxAttributeBool* m_reached = nullptr;
    VxAttributeFloat* m_target = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDistance();
