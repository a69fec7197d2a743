/*
 * Keeps a unit's kind settings consistent with its object type and tracks its two optional
 * components. A change of the object type arrives through the attribute notification, is looked up
 * in a preset table and is written out through the ordinary setters. The child notifications
 * maintain the wake-up and spawner references, and the component getters read through these or
 * fall back to defaults. Switching spawning on or off only edits the child list and relies on
 * those notifications to update the reference.
 */
#include "models/objects/VxBaseModelObjectAssetUnit.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxModelComponentSpawner.h"
#include "models/components/VxModelComponentWakeup.h"

namespace {

// One row of the preset table; the strings are the values written to the unit's string attributes,
// and the object type is the key.
struct VxUnitPreset {
    const char* objectType;
    // The settings in the order they are made: movement first or last.
    bool movementFirst;
    const char* movement;
    const char* collision;
    const char* destroy;
    // Bullets also get a velocity: (bulletSpeed, 0) and no spin.
    bool bullet;
    float bulletSpeed;
};

// The lookup stops at the first match, so each object type has one row. The rows are filled by
// position and must follow the order of the struct's fields.
const VxUnitPreset kUnitPresets[] = {
    {"kDecorationObjectType", false, "kMovementLinear", "kNoCollision", "kDestroyNo", false, 0.0f},
    {"kPlatformObjectType", false, "kMovementLinear", "kCharacterCollision", "kDestroyNo", false, 0.0f},
    {"kPhysicsObjectType", true, "kMovementPhysics", "kCharacterCollision", "kDestroyNo", false, 0.0f},
    {"kEnemyObjectType", false, "kMovementLinear", "kCharacterCollision", "kDestroyCollision", false, 0.0f},
    {"kBulletObjectType", false, "kMovementLinear", "kNoCollision", "kDestroyCollision", true, -20.0f},
    {"kBulletCharacterObjectType", false, "kMovementLinear", "kNoCollision", "kDestroyEnemyCollision", true, 20.0f},
    {"kWheelObjectType", false, "kMovementPhysics", "kCharacterCollision", "kDestroyNo", false, 0.0f},
};

} // namespace

VxBaseModelObjectAssetUnit::VxBaseModelObjectAssetUnit(const std::string& name) : VxModelObjectAsset(name)
{
    // These two are made without an owner and inserted by index below, which puts them ahead of
    // the attributes the base has already made. Index 0 has to be filled first: inserting the
    // movement type at 1 before the object type would leave "Name" between them.
    m_objectType = new VxAttributeStringList("Object Type", nullptr);
    m_movementType = new VxAttributeStringList("Movement Type", nullptr);
    m_linearVelocity = new VxAttributePoint("Linear Velocity", this, 1);
    m_angularVelocity = new VxAttributeFloat("Angular Velocity", this, 1);
    m_collisionType = new VxAttributeStringList("Collision Type", this);
    m_destroyType = new VxAttributeStringList("Destroy Type", this);
    addAttribute(m_objectType, 0);
    addAttribute(m_movementType, 1);
}

// Each pointer is found again by name among this object's own attributes, so a renamed attribute
// must be changed in both constructors.
VxBaseModelObjectAssetUnit::VxBaseModelObjectAssetUnit(const VxBaseModelObjectAssetUnit& source)
    : VxModelObjectAsset(source), m_objectType(boundAttribute<VxAttributeStringList>(*this, "Object Type")),
      m_movementType(boundAttribute<VxAttributeStringList>(*this, "Movement Type")),
      m_linearVelocity(boundAttribute<VxAttributePoint>(*this, "Linear Velocity")),
      m_angularVelocity(boundAttribute<VxAttributeFloat>(*this, "Angular Velocity")),
      m_collisionType(boundAttribute<VxAttributeStringList>(*this, "Collision Type")),
      m_destroyType(boundAttribute<VxAttributeStringList>(*this, "Destroy Type"))
{
}

void VxBaseModelObjectAssetUnit::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    VxModelObjectAsset::attributeChanged(attribute, kind);
    // The setters used by the preset change other attributes, so a notification they cause does
    // not match here and the preset does not start itself again. The null test keeps a null
    // attribute from matching an unbound m_objectType.
    if (attribute && attribute == m_objectType) {
        applyObjectTypePreset();
    }
}

void VxBaseModelObjectAssetUnit::applyObjectTypePreset()
{
    const std::string type = objectType();
    // A type that is not in the table falls through the loop and leaves all settings as they are.
    for (const VxUnitPreset& preset : kUnitPresets) {
        if (type != preset.objectType) {
            continue;
        }
        // Since the setters notify, the position of the movement type decides whether listeners
        // see it before or after the collision and destroy types. Only "kPhysicsObjectType" has it
        // first.
        if (preset.movementFirst) {
            setMovementType(preset.movement);
        }
        setCollisionType(preset.collision);
        setDestroyType(preset.destroy);
        if (!preset.movementFirst) {
            setMovementType(preset.movement);
        }
        // For "kBulletObjectType" this sets the velocity to (-20, 0), for
        // "kBulletCharacterObjectType" to (20, 0), both with no spin. The other types do not touch
        // the velocities, so a change from bullet to enemy keeps (-20, 0).
        if (preset.bullet) {
            setLinearVelocity(engine::Vec2(preset.bulletSpeed, 0.0f));
            if (m_angularVelocity) {
                m_angularVelocity->setValue(0.0f, false);
            }
        }
        return;
    }
}

void VxBaseModelObjectAssetUnit::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModelObjectAsset::childAdded(child);
    // If several components of one kind are added, the latest is the one kept, as each match
    // overwrites the reference.
    if (std::shared_ptr<VxModelComponentWakeup> wakeup = modelCast<VxModelComponentWakeup>(child)) {
        m_wakeup = wakeup;
    } else if (std::shared_ptr<VxModelComponentSpawner> spawner = modelCast<VxModelComponentSpawner>(child)) {
        m_spawner = spawner;
    }
}

void VxBaseModelObjectAssetUnit::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModelObjectAsset::childRemoved(child);
    // Only the removal of the tracked component itself clears the reference; removing another
    // child of the same kind leaves it in place.
    if (child && child == m_wakeup) {
        m_wakeup.reset();
    } else if (child && child == m_spawner) {
        m_spawner.reset();
    }
}

void VxBaseModelObjectAssetUnit::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModelObjectAsset::childrenCleared(removedChildren);
    // No children are left at this point, so both references go without looking through the
    // removed ones.
    m_wakeup.reset();
    m_spawner.reset();
}

bool VxBaseModelObjectAssetUnit::kindQueryFlag() const
{
    return m_spawner != nullptr;
}

float VxBaseModelObjectAssetUnit::kindQueryValue() const
{
    // The rate is randomised, so a caller that needs one consistent figure should call once and
    // keep the result.
    return m_spawner ? m_spawner->spawnRate() : 1.0f;
}

std::string VxBaseModelObjectAssetUnit::objectType() const
{
    return valueOf(m_objectType);
}

std::string VxBaseModelObjectAssetUnit::movementType() const
{
    return valueOf(m_movementType);
}

engine::Vec2 VxBaseModelObjectAssetUnit::linearVelocity() const
{
    return valueOf(m_linearVelocity);
}

const engine::Vec2& VxBaseModelObjectAssetUnit::linearVelocityVariance() const
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const engine::Vec2 kNoVariance;
    return m_linearVelocity ? m_linearVelocity->variableValue() : kNoVariance;
}

float VxBaseModelObjectAssetUnit::angularVelocity() const
{
    return valueOf(m_angularVelocity);
}

float VxBaseModelObjectAssetUnit::angularVelocityVariance() const
{
    return m_angularVelocity ? m_angularVelocity->variableValue() : 0.0f;
}

std::string VxBaseModelObjectAssetUnit::collisionType() const
{
    return valueOf(m_collisionType);
}

std::string VxBaseModelObjectAssetUnit::destroyType() const
{
    return valueOf(m_destroyType);
}

std::string VxBaseModelObjectAssetUnit::wakeupKind() const
{
    return m_wakeup ? m_wakeup->wakeUp() : std::string("kNoWakeup");
}

float VxBaseModelObjectAssetUnit::wakeupDistance() const
{
    return m_wakeup ? m_wakeup->wakeupDistance() : 0.0f;
}

std::string VxBaseModelObjectAssetUnit::sleepKind() const
{
    return m_wakeup ? m_wakeup->sleep() : std::string("kNoSleep");
}

float VxBaseModelObjectAssetUnit::sleepDistance() const
{
    return m_wakeup ? m_wakeup->sleepDistance() : 0.0f;
}

std::string VxBaseModelObjectAssetUnit::spawnAction() const
{
    return m_spawner ? m_spawner->spawnAction() : std::string();
}

void VxBaseModelObjectAssetUnit::setCollisionType(const std::string& type)
{
    if (m_collisionType) {
        m_collisionType->setValue(type, false);
    }
}

void VxBaseModelObjectAssetUnit::setDestroyType(const std::string& type)
{
    if (m_destroyType) {
        m_destroyType->setValue(type, false);
    }
}

void VxBaseModelObjectAssetUnit::setMovementType(const std::string& type)
{
    if (m_movementType) {
        m_movementType->setValue(type, false);
    }
}

void VxBaseModelObjectAssetUnit::setLinearVelocity(const engine::Vec2& velocity)
{
    if (m_linearVelocity) {
        m_linearVelocity->setValue(velocity, false);
    }
}

void VxBaseModelObjectAssetUnit::setSpawnAction(const std::string& action)
{
    if (!m_spawner) {
        return;
    }
    // The action is reached by attribute name on the spawner, and a spawner without that attribute
    // is left unchanged.
    if (VxAttributeStringList* spawnAction = boundAttribute<VxAttributeStringList>(*m_spawner, "Spawn Action")) {
        spawnAction->setValue(action, false);
    }
}

void VxBaseModelObjectAssetUnit::setSpawnInterval(float rate)
{
    if (m_spawner) {
        // The argument is passed on as a rate without any conversion from an interval.
        m_spawner->setSpawnRate(rate);
    }
}

void VxBaseModelObjectAssetUnit::setSpawning(bool spawning)
{
    if (spawning) {
        // Repeated calls with true stop here, so they do not pile up spawners.
        if (kindQueryFlag()) {
            return;
        }
        // m_spawner is not assigned here; childAdded picks the new spawner up from the child list
        // change.
        addChild(VxModelController::getInstance()->createSpawnerModel(), false);
    } else if (m_spawner) {
        // This separate reference keeps the spawner alive through the removal, while childRemoved
        // resets m_spawner.
        const std::shared_ptr<VxModel> spawner = m_spawner;
        removeChild(spawner, false);
    }
}
