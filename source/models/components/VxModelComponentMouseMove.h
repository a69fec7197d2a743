#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributePoint;

// The mouse pointer: its component sends the pointer's position on "Position".
class VxModelComponentMouseMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMouseMove)

public:
    explicit VxModelComponentMouseMove(const std::string& name);
    VxModelComponentMouseMove(const VxModelComponentMouseMove& source);

    engine::Vec2 position() const;

private:
    VxAttributePoint* m_position = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMouseMove();
