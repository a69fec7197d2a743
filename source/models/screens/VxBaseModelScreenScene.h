#pragma once

#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "models/screens/VxModelScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeRect;
class VxModelComponentDeletionThreshold;
class VxModelComponentForcedMovement;
class VxModelLevelSection;

// The generated base of the 2D world screen: physics and camera settings,
// the distances beyond which objects are deleted and the object frame. It
// keeps its level sections in the order added, and a forced-movement and a
// deletion-threshold child whose values replace the world's own speeds and
// thresholds while they are children.
class VxBaseModelScreenScene : public VxModelScreen {
public:
    explicit VxBaseModelScreenScene(const std::string& name);
    // Members bound again by name; sections and components fill as the
    // children are copied.
    VxBaseModelScreenScene(const VxBaseModelScreenScene& source);

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;
    // The connections (from a record, or from the dictionary form), then
    // the two components taken again from the children: the first of
    // exactly each class.
    void unpackConnections(const VxPackContext& context) override;
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;
    // The children copied; in a deep copy, each character in a group of a
    // section other than the init section is replaced by the init section's
    // first character of the same "Z Depth", when there is one.
    void copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent) override;

    // A direct child of the world or of one of its sections.
    bool containsModel(const std::shared_ptr<VxModel>& model) const override;
    // The world's own objects, then each section's, in section order.
    std::vector<std::shared_ptr<VxModel>> objectList() const override;

    engine::Vec2 gravity() const;
    float timeWarp() const;
    // The forced-movement child's values when there is one.
    float gameSpeedMin() const;
    float gameSpeedMax() const;
    float speedIncrease() const;
    float friction() const;
    float velocityDrag() const;
    float bounce() const;
    float scoreMultiplier() const;
    float gameDirection() const;
    float cameraSmooth() const;
    bool alignCameraBorders() const;
    // The deletion-threshold child's values when there is one.
    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;
    engine::Rect objectFrameRect() const;
    // "Object Frame State" index + 1 for the indices 0 to 3 (top, right,
    // bottom, left); 0 for any other index.
    std::int32_t objectFrameState(std::int32_t index) const;

    // The first section marked "Init Section", or empty.
    std::shared_ptr<VxModelLevelSection> initSection() const;
    const std::vector<std::shared_ptr<VxModelLevelSection>>& sections() const { return m_sections; }
    std::shared_ptr<VxModelComponentForcedMovement> forcedMovement() const { return m_forcedMovement; }
    std::shared_ptr<VxModelComponentDeletionThreshold> deletionThreshold() const { return m_deletionThreshold; }

protected:
    VxAttributePoint* m_gravity = nullptr;
    VxAttributeFloat* m_timeWarp = nullptr;
    VxAttributeFloat* m_gameSpeedMin = nullptr;
    VxAttributeFloat* m_gameSpeedMax = nullptr;
    VxAttributeFloat* m_speedIncrease = nullptr;
    VxAttributeFloat* m_friction = nullptr;
    VxAttributeFloat* m_velocityDrag = nullptr;
    VxAttributeFloat* m_bounce = nullptr;
    VxAttributeFloat* m_scoreMultiplier = nullptr;
    VxAttributeFloat* m_gameDirection = nullptr;
    VxAttributeFloat* m_cameraSmooth = nullptr;
    VxAttributeBool* m_alignCameraBorders = nullptr;
    VxAttributeFloat* m_backDeletionThreshold = nullptr;
    VxAttributeFloat* m_sidesDeletionThreshold = nullptr;
    VxAttributeRect* m_objectFrameRect = nullptr;
    VxAttributeFrameEdgeState* m_objectFrameStates[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    // The forced-movement and deletion-threshold members: the first child of
    // exactly each class, or none.
    void takeComponentsFromChildren();

    std::vector<std::shared_ptr<VxModelLevelSection>> m_sections;
    std::shared_ptr<VxModelComponentForcedMovement> m_forcedMovement;
    std::shared_ptr<VxModelComponentDeletionThreshold> m_deletionThreshold;
};
