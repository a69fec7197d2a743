#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeFloat;
class VxAttributeSound;
class VxModelAnimation;
class VxModelSound;

// Health and lives of a 2D asset, with what is shown and heard when it
// takes damage.
class VxModelComponentHealth : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentHealth)

public:
    explicit VxModelComponentHealth(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentHealth(const VxModelComponentHealth& source);

    std::shared_ptr<VxModelAnimation> takingDamageAnimation() const;
    std::shared_ptr<VxModelSound> takingDamageSound() const;
    float deathDelay() const;
    // "Health" and "Lives" cut toward zero to whole numbers (NaN gives 0).
    std::int32_t health() const;
    std::int32_t lives() const;

    // The lives left: 1 until the end of loading sets it to lives(); a copy
    // keeps the source's.
    std::int32_t livesLeft = 1;

private:
    VxAttributeAnimation* m_takingDamageAnimation = nullptr;
    VxAttributeSound* m_takingDamageSound = nullptr;
    VxAttributeFloat* m_deathDelay = nullptr;
    VxAttributeFloat* m_health = nullptr;
    VxAttributeFloat* m_lives = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentHealth();
