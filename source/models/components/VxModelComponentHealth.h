#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

// Health and lives of a 2D object.
class VxModelComponentHealth : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentHealth)

public:
    explicit VxModelComponentHealth(const std::string& name) : VxModelComponent(name) {}

    // The "Lives" value truncated towards zero; 0 without it.
    std::int32_t lives() const;

    // The lives left: 1 until the start of the game sets it to lives().
    std::int32_t livesLeft = 1;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentHealth();
