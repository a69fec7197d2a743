#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributeStringList;

// An on-screen control whose sensitivity and control style the interface's
// joystick-like controls read.
class VxModelObjectManipulator : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectManipulator)

public:
    explicit VxModelObjectManipulator(const std::string& name);
    VxModelObjectManipulator(const VxModelObjectManipulator& source);

    float sensitivity() const;
    // The control-style text as stored ("kControlStyleAbsolute", ...).
    std::string controlStyle() const;

private:
    VxAttributeFloat* m_sensitivity = nullptr;
    VxAttributeStringList* m_controlStyle = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectManipulator();
