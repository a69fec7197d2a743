#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;

// Pulls its entity toward the target entity received on "Target".
class VxModelComponentAttraction : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAttraction)

public:
    explicit VxModelComponentAttraction(const std::string& name);
    VxModelComponentAttraction(const VxModelComponentAttraction& source);

    bool enabled() const;
    // The strength of the pull.
    float magnitude() const;
    float speed() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeFloat* m_magnitude = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttribute* m_target = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAttraction();
