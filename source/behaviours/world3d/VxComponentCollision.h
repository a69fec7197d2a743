#pragma once

#include "behaviours/world3d/VxAffectedAsset.h"
#include "behaviours/world3d/VxShapeSettings.h"
#include "components/VxComponent.h"
#include "scene3d/physics/VxBodyOwner.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class btPairCachingGhostObject;
class VxModelAsset;

// A sensor: a Bullet ghost object (no contact response) shaped by the
// component's shape settings, kept on its entity's place every update, that
// reports on "Collide" when entities start (true, once per entity) and stop
// (false, once when all that went unreported leave together) overlapping
// it. "Affected Asset" chooses what it sees: all bodies (mask 3), a kind of
// entity, level paths (10) or the entities of one asset (9 or 10 by that
// asset's physics type); "kNone", or an asset without physics, keeps it out
// of the world. Sensors never see each other. "Enabled" puts it into the
// world or takes it out (silently). Outside an asset entity's container it
// never enters a world.
class VxComponentCollision : public VxComponent {
public:
    VxComponentCollision();
    ~VxComponentCollision() override;

    void init() override;
    void update(float dt) override;
    void setEnabled(bool enabled) override;
    void setCompound(VxCompound* compound) override;
    // "Enabled" enables or disables the sensor.
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    // The scene's dispatch: the ghost overlaps the object of the owner.
    void onOverlap(const VxBodyOwner* other);
    void onTouchingEntityDestroyed(VxEntityCc* entity);

    VxEntityCc* ownerEntity() const { return entity_; }
    btPairCachingGhostObject* ghost() const { return ghost_; }
    const VxBodyOwner& owner() const { return owner_; }
    bool isInWorld() const;
    // The world is going while the entity stays: the sensor leaves it and
    // the entities inside are forgotten (silently).
    void forgetWorld();

    // The entity that entered last (null once it left).
    VxEntityCc* collisionEntity() const { return collisionEntity_; }
    const std::set<VxEntityCc*>& overlapping() const { return overlapping_; }

    std::int32_t affectedValue() const { return affectedValue_; }
    std::string affectedAsset() const { return VxAffectedAsset::nameOf(affectedValue_); }
    std::shared_ptr<VxModelAsset> affectedAssetModel() const { return VxAffectedAsset::assetModel(affectedValue_); }
    void setAffectedAsset(const std::string& name);
    void setAffectedAsset(const std::shared_ptr<VxModelAsset>& asset);

    VxShapeSettings& shapeSettings() { return shapeSettings_; }
    void setMesh(const std::string& name) { shapeSettings_.setMesh(name); }
    // A new shape from the settings; an enabled sensor that left the world
    // enters it again.
    void rebuildShape();

private:
    void placeGhost();
    void changeAffected(std::int32_t value);
    void emitCollide(bool value);

    VxEntityCc* entity_ = nullptr;
    VxDiscreteDynamicsWorld* ghostWorld_ = nullptr;
    VxShapeSettings shapeSettings_;
    std::set<VxEntityCc*> overlapping_;
    std::set<VxEntityCc*> touchedThisStep_;
    VxEntityCc* collisionEntity_ = nullptr;
    std::int32_t affectedValue_ = VxAffectedAsset::kNone;
    bool fixedRotation_ = false;
    btPairCachingGhostObject* ghost_ = nullptr;
    VxBodyOwner owner_;
};
