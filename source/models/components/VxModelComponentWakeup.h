#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributeStringList;

// When a unit wakes up ("kNoWakeup", "kTimeBasedWakeup",
// "kCollisionBasedWakeup") and goes to sleep ("kNoSleep",
// "kDistanceBasedSleep").
class VxModelComponentWakeup : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentWakeup)

public:
    explicit VxModelComponentWakeup(const std::string& name);
    VxModelComponentWakeup(const VxModelComponentWakeup& source);

    std::string wakeUp() const;
    float wakeupDistance() const;
    std::string sleep() const;
    float sleepDistance() const;

private:
    VxAttributeStringList* m_wakeUp = nullptr;
    VxAttributeFloat* m_wakeupDistance = nullptr;
    VxAttributeStringList* m_sleep = nullptr;
    VxAttributeFloat* m_sleepDistance = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentWakeup();
