#pragma once

#include "core/VxModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;
class VxAttributeFloat;

// The generated base of a level section: when the section may be chosen
// ("Init Section", "Muted", "Solo", "Start Distance", "End Distance"), its
// "Width" and its "Play Cooldown". It keeps its object children in a list of
// their own, and two numbers the world writes while playing: the remaining
// cooldown and the distance at which it laid the section.
class VxBaseModelLevelSection : public VxModel {
public:
    explicit VxBaseModelLevelSection(const std::string& name);
    // Members bound again by name; the remaining cooldown and the lay
    // distance taken over; the object list fills as the children are copied.
    VxBaseModelLevelSection(const VxBaseModelLevelSection& source);

    // Store the flag (clamped), notifying only a change.
    virtual void setMuted(bool muted);
    virtual void setSolo(bool solo);

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;
    // Its objects' list.
    void collectFurtherHeldModels(std::vector<VxModel*>& models) const override;
    // The section's children removed silently first. A deep copy clones each
    // child and then joins every entity linker to the clones of the entities
    // it joined in the source (a clone of another class than an asset
    // entity gives an empty side; an entity that is not a child of the
    // source stays as it is).
    void copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent) override;

    bool initSection() const;
    bool muted() const;
    bool solo() const;
    float startDistance() const;
    float endDistance() const;
    float width() const;
    // Cut toward zero.
    std::int32_t playCooldown() const;

    // The object child at the index (in the order added), or empty.
    std::shared_ptr<VxModel> objectAt(std::size_t index) const;
    const std::vector<std::shared_ptr<VxModel>>& objectList() const { return m_objects; }
    // The children of exactly the entity linker class, in child order.
    std::vector<std::shared_ptr<VxModel>> entityLinkers() const;
    // The children of the entity kind, in child order.
    std::vector<std::shared_ptr<VxModel>> entities() const;

    std::int32_t remainingCooldown() const { return m_remainingCooldown; }
    void setRemainingCooldown(std::int32_t cooldown) { m_remainingCooldown = cooldown; }
    float layDistance() const { return m_layDistance; }
    void setLayDistance(float distance) { m_layDistance = distance; }

protected:
    VxAttributeBool* m_initSection = nullptr;
    VxAttributeBool* m_muted = nullptr;
    VxAttributeBool* m_solo = nullptr;
    VxAttributeFloat* m_startDistance = nullptr;
    VxAttributeFloat* m_endDistance = nullptr;
    VxAttributeFloat* m_width = nullptr;
    VxAttributeFloat* m_playCooldown = nullptr;

private:
    std::int32_t m_remainingCooldown = 0;
    float m_layDistance = 0.0f;
    std::vector<std::shared_ptr<VxModel>> m_objects;
};
