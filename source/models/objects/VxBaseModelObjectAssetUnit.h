#pragma once

#include "engine/math/Vec2.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;
class VxModelComponentSpawner;
class VxModelComponentWakeup;

// The attributes and behaviour of a unit: "Object Type" and "Movement Type"
// ahead of "Name", then after the asset object's attributes "Linear
// Velocity" and "Angular Velocity" (both with a variance), "Collision Type"
// and "Destroy Type". Choosing an object type presets the other kinds. A
// wake-up and a spawner component child (exactly those classes) are kept
// and read with defaults for when they are missing.
class VxBaseModelObjectAssetUnit : public VxModelObjectAsset {
public:
    explicit VxBaseModelObjectAssetUnit(const std::string& name);
    // Binds the members by name; the copy has no wake-up nor spawner until
    // it is given children.
    VxBaseModelObjectAssetUnit(const VxBaseModelObjectAssetUnit& source);

    // The base notification, then the presets of a changed "Object Type".
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) override;
    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;
    // Whether a spawner is attached.
    bool kindQueryFlag() const override;
    // The spawner's randomised spawn rate; 1 without a spawner.
    float kindQueryValue() const override;

    std::string objectType() const;
    std::string movementType() const;
    engine::Vec2 linearVelocity() const;
    const engine::Vec2& linearVelocityVariance() const;
    float angularVelocity() const;
    float angularVelocityVariance() const;
    std::string collisionType() const;
    std::string destroyType() const;

    // The wake-up component's settings; "kNoWakeup", 0, "kNoSleep", 0
    // without one.
    std::string wakeupKind() const;
    float wakeupDistance() const;
    std::string sleepKind() const;
    float sleepDistance() const;
    // The spawner's "Spawn Action"; empty without a spawner.
    std::string spawnAction() const;

    // Setters that notify a change.
    void setCollisionType(const std::string& type);
    void setDestroyType(const std::string& type);
    void setMovementType(const std::string& type);
    void setLinearVelocity(const engine::Vec2& velocity);
    // The spawner's settings; nothing without a spawner.
    void setSpawnAction(const std::string& action);
    void setSpawnInterval(float rate);
    // True attaches a new registered spawner as the last child unless one
    // is attached; false removes the attached one from the children (it
    // stays registered).
    void setSpawning(bool spawning);

    std::shared_ptr<VxModelComponentWakeup> wakeupComponent() const { return m_wakeup; }
    std::shared_ptr<VxModelComponentSpawner> spawnerComponent() const { return m_spawner; }

protected:
    VxAttributeStringList* m_objectType = nullptr;
    VxAttributeStringList* m_movementType = nullptr;
    VxAttributePoint* m_linearVelocity = nullptr;
    VxAttributeFloat* m_angularVelocity = nullptr;
    VxAttributeStringList* m_collisionType = nullptr;
    VxAttributeStringList* m_destroyType = nullptr;

private:
    void applyObjectTypePreset();

    std::shared_ptr<VxModelComponentWakeup> m_wakeup;
    std::shared_ptr<VxModelComponentSpawner> m_spawner;
};
