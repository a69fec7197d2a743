#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;

// Sends what arrives on "In" again on "Out" after "Delay" seconds; "Reset"
// drops what is waiting.
class VxModelComponentDelay : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDelay)

public:
    explicit VxModelComponentDelay(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentDelay(const VxModelComponentDelay& source);

    float delay() const;
    bool in() const;
    bool reset() const;
    bool out() const;

private:
    VxAttributeFloat* m_delay = nullptr;
    VxAttributeBool* m_in = nullptr;
    VxAttributeBool* m_reset = nullptr;
    VxAttributeBool* m_out = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDelay();
