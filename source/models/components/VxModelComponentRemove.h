#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;

// Removes its entity when "Enabled" receives true.
class VxModelComponentRemove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentRemove)

public:
    explicit VxModelComponentRemove(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentRemove(const VxModelComponentRemove& source);

    bool enabled() const;

private:
    VxAttributeBool* m_enabled = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentRemove();
