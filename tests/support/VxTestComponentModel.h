#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;

// A component model for container tests: inputs "In" (bool) and "F" (float),
// the output "Out" (bool) and the setting "Speed" (float), in that order.
class VxTestComponentModel : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxTestComponentModel)

public:
    explicit VxTestComponentModel(const std::string& name);
    VxTestComponentModel(const VxTestComponentModel& source);

    // A new model in a shared pointer, not registered.
    static std::shared_ptr<VxTestComponentModel> make(const std::string& name);

    VxAttributeBool* in = nullptr;
    VxAttributeFloat* f = nullptr;
    VxAttributeBool* out = nullptr;
    VxAttributeFloat* speed = nullptr;
};
