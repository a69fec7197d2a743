#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeAnimation;
class VxModelAnimation;

// An animation whose frame follows the rotation of a 2D asset's body.
class VxModelComponentRotationMapper : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentRotationMapper)

public:
    explicit VxModelComponentRotationMapper(const std::string& name);
    VxModelComponentRotationMapper(const VxModelComponentRotationMapper& source);

    std::shared_ptr<VxModelAnimation> animation() const;

private:
    VxAttributeAnimation* m_animation = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentRotationMapper();
