#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeStringList;

// One mouse button: its component signals on "Pressed" and "Released".
// "Mouse Buttons" holds the engine's number of the button (0 left, 1 right,
// 2 middle) as decimal text.
class VxModelComponentMouseButton : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMouseButton)

public:
    explicit VxModelComponentMouseButton(const std::string& name);
    VxModelComponentMouseButton(const VxModelComponentMouseButton& source);

    std::string mouseButtons() const;
    // The text of "Mouse Buttons" as a signed decimal number; 0 when it does
    // not begin with one.
    std::int32_t mouseButton() const;
    bool pressed() const;
    bool released() const;

private:
    VxAttributeStringList* m_mouseButtons = nullptr;
    VxAttributeBool* m_pressed = nullptr;
    VxAttributeBool* m_released = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMouseButton();
