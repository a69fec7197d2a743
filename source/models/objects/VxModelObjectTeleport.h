#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxModelPolygon;

// One end of a portal of a 2D world; "Group ID" ties portals together. It
// collides through a 60 x 60 square of its own (never written, never
// registered).
class VxModelObjectTeleport : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectTeleport)

public:
    explicit VxModelObjectTeleport(const std::string& name);
    // A copy shares the source's square.
    VxModelObjectTeleport(const VxModelObjectTeleport& source);

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    float groupId() const;
    bool deleteInputObject() const;
    bool singleUse() const;
    bool exitOnly() const;
    float searchRadius() const;

private:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributeFloat* m_groupId = nullptr;
    VxAttributeBool* m_deleteInputObject = nullptr;
    VxAttributeBool* m_singleUse = nullptr;
    VxAttributeBool* m_exitOnly = nullptr;
    VxAttributeFloat* m_searchRadius = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectTeleport();
