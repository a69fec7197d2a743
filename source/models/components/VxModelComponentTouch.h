#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;

// Touch anywhere on the screen: while enabled, its component signals on
// "Pressed" and "Released".
class VxModelComponentTouch : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentTouch)

public:
    explicit VxModelComponentTouch(const std::string& name);
    VxModelComponentTouch(const VxModelComponentTouch& source);

    bool enabled() const;
    bool pressed() const;
    bool released() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeBool* m_pressed = nullptr;
    VxAttributeBool* m_released = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentTouch();
