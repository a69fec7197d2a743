#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;

// Switches the full-screen effects of a 3D scene on; the effects are its
// simple-effects and Gaussian-blur children.
class VxModelComponentPostEffects : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentPostEffects)

public:
    explicit VxModelComponentPostEffects(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentPostEffects(const VxModelComponentPostEffects& source);

    bool enabled() const;

    // True when "Enabled" is true and nothing is connected to it.
    bool enabledAtStart() const;

private:
    VxAttributeBool* m_enabled = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentPostEffects();
