#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;

// An on-screen touch joystick that sends its X and Y deflection. The offset
// is stored as "Offest".
class VxModelComponentJoystick : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentJoystick)

public:
    explicit VxModelComponentJoystick(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentJoystick(const VxModelComponentJoystick& source);

    float x() const;
    float y() const;
    engine::Vec2 scale() const;
    engine::Vec2 offset() const;
    std::string controlStyle() const;

private:
    VxAttributeFloat* m_x = nullptr;
    VxAttributeFloat* m_y = nullptr;
    VxAttributePoint* m_scale = nullptr;
    VxAttributePoint* m_offset = nullptr;
    VxAttributeStringList* m_controlStyle = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentJoystick();
