#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributePoint;

// The mouse wheel: its component sends the wheel's movement on "Scroll".
class VxModelComponentMouseScroll : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMouseScroll)

public:
    explicit VxModelComponentMouseScroll(const std::string& name);
    VxModelComponentMouseScroll(const VxModelComponentMouseScroll& source);

    engine::Vec2 scroll() const;

private:
    VxAttributePoint* m_scroll = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMouseScroll();
