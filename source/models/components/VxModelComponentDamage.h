#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeFloat;

// The damage a 2D object deals, with a delay.
class VxModelComponentDamage : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDamage)

public:
    explicit VxModelComponentDamage(const std::string& name);
    VxModelComponentDamage(const VxModelComponentDamage& source);

    float damage() const;
    float damageDelay() const;
    // The value converted to float and clamped to the range; stored and
    // notified only when it changes.
    void setDamage(std::int32_t damage);
    void setDamageDelay(float delay);

private:
    VxAttributeFloat* m_damage = nullptr;
    VxAttributeFloat* m_damageDelay = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDamage();
