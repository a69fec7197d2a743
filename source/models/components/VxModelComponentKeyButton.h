#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeKey;

// One keyboard key: its component signals on "Pressed" and "Released".
// "Button" holds the engine's key code of the watched key.
class VxModelComponentKeyButton : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentKeyButton)

public:
    explicit VxModelComponentKeyButton(const std::string& name);
    VxModelComponentKeyButton(const VxModelComponentKeyButton& source);

    bool pressed() const;
    bool released() const;
    std::int32_t button() const;

private:
    VxAttributeBool* m_pressed = nullptr;
    VxAttributeBool* m_released = nullptr;
    VxAttributeKey* m_button = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentKeyButton();
