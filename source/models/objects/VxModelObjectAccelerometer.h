#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectManipulator.h"

#include <memory>
#include <string>

class VxAttributeStringList;

// A control driven by the device's tilt: the kind of control and the axes
// that the tilt moves, as texts ("kControlTypeMove", "kActiveAxeX", ...).
class VxModelObjectAccelerometer : public VxModelObjectManipulator {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAccelerometer)

public:
    explicit VxModelObjectAccelerometer(const std::string& name);
    VxModelObjectAccelerometer(const VxModelObjectAccelerometer& source);

    // 60 x 60 at every time.
    engine::Size contentSize(float time) const override;

    std::string controlType() const;
    std::string activeAxes() const;

private:
    VxAttributeStringList* m_controlType = nullptr;
    VxAttributeStringList* m_activeAxes = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAccelerometer();
