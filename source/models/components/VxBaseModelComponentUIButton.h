#pragma once

#include "models/components/VxModelComponent.h"

#include <string>

class VxAttributeBool;
class VxAttributeStringList;

// The generated base of the interface button component model: its
// attributes. It has no identity of its own.
class VxBaseModelComponentUIButton : public VxModelComponent {
public:
    explicit VxBaseModelComponentUIButton(const std::string& name);
    VxBaseModelComponentUIButton(const VxBaseModelComponentUIButton& source);

    // The name of the interface button watched; "kNone" and "kScreen" are
    // the component's own choices.
    std::string uiButtons() const;
    bool enabled() const;
    bool pressed() const;
    bool released() const;

protected:
    VxAttributeStringList* m_uiButtons = nullptr;
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeBool* m_pressed = nullptr;
    VxAttributeBool* m_released = nullptr;
};
