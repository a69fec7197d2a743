#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;

// The minimum, maximum and increase of a 2D world's game speed under forced
// movement.
class VxModelComponentForcedMovement : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentForcedMovement)

public:
    explicit VxModelComponentForcedMovement(const std::string& name);
    VxModelComponentForcedMovement(const VxModelComponentForcedMovement& source);

    float forceMin() const;
    float forceMax() const;
    float forceIncrease() const;

private:
    VxAttributeFloat* m_forceMin = nullptr;
    VxAttributeFloat* m_forceMax = nullptr;
    VxAttributeFloat* m_forceIncrease = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentForcedMovement();
