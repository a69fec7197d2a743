#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// An on-screen joystick that moves an entity.
class VxModelComponentJoystick : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentJoystick)

public:
    explicit VxModelComponentJoystick(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentJoystick();
