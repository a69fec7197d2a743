#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeStringList;

// Spawns instances of an asset at a rate. "Spawn Rate" is variable: its
// variable value is the spread of the rate.
class VxModelComponentSpawner : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSpawner)

public:
    explicit VxModelComponentSpawner(const std::string& name);
    VxModelComponentSpawner(const VxModelComponentSpawner& source);

    bool enabled() const;
    float spawnRateValue() const;
    std::string spawnAction() const;
    std::string spawnAsset() const;
    // The randomised rate: value + variable value * r, r uniform in [-1, 1],
    // one draw per call.
    float spawnRate() const;
    // The value converted, clamped, stored and notified only when it changes.
    void setSpawnRate(float rate);

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttribute* m_object = nullptr;
    VxAttributeFloat* m_spawnRateValue = nullptr;
    VxAttributeStringList* m_spawnAction = nullptr;
    VxAttributeStringList* m_spawnAsset = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSpawner();
