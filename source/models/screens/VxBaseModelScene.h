#pragma once

#include "core/VxModelCompound.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"
#include "models/screens/VxNavigationLinks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class VxAttribute;
class VxAttributeBool;
class VxAttributeColor;
class VxAttributeFloat;
class VxAttributeInt;
class VxAttributeVector3D;
class VxBaseAttribute;

// The generated base of the 3D scene model: its "UI" link and "Load" port,
// physics ("Gravity", "Speed", "Time Warp", "Sub Steps"), the distances at
// which the path adds and deletes, background, fog, "Muted" and the path's
// rotation. It keeps the navigation link map: the id of a behaviour-component
// model that leads out of the scene to the scene's link attribute for it
// (stored as "navAttrs" in the attributes record).
class VxBaseModelScene : public VxModelCompound {
public:
    explicit VxBaseModelScene(const std::string& name);
    // Members bound again by name; the link map points at the copy's links
    // of the same names.
    VxBaseModelScene(const VxBaseModelScene& source);

    void collectKeys() override;
    // The model's record, then "navAttrs" (id to the link's current name).
    void packAttributes(VxPackContext& context) override;
    // The model's record; "Speed" set to 0 again (notified when it changed);
    // then "navAttrs": a name not starting with "vx-nav" before its first
    // "_" is put behind "vx-nav_", and the result is bound to the scene's
    // attribute of that name or to a new single output made for it; an id
    // already in the map keeps its link. A value that is no map of unsigned
    // 32-bit numbers to texts throws msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;

    // The scene's link attribute for a model that leads out of it, or null.
    VxBaseAttribute* navAttributeFor(const std::shared_ptr<VxModel>& model) const;
    // The children of the entity kind, in child order.
    std::vector<std::shared_ptr<VxModel>> entities() const;

    bool mode2D() const;
    bool essentialMode() const;
    engine::Vec3 gravity() const;
    float speed() const;
    float timeWarp() const;
    std::int32_t subSteps() const;
    std::int32_t addingThreshold() const;
    std::int32_t deletionThreshold() const;
    engine::Color4F backgroundColor() const;
    bool fog() const;
    float fogStartDistance() const;
    float fogEndDistance() const;
    bool muted() const;
    engine::Vec3 pathRotation() const;

protected:
    VxAttribute* m_ui = nullptr;
    VxAttribute* m_load = nullptr;
    VxAttributeBool* m_mode2D = nullptr;
    VxAttributeBool* m_essentialMode = nullptr;
    VxAttributeVector3D* m_gravity = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_timeWarp = nullptr;
    VxAttributeInt* m_subSteps = nullptr;
    VxAttributeInt* m_addingThreshold = nullptr;
    VxAttributeInt* m_deletionThreshold = nullptr;
    VxAttributeColor* m_backgroundColor = nullptr;
    VxAttributeBool* m_fog = nullptr;
    VxAttributeFloat* m_fogStartDistance = nullptr;
    VxAttributeFloat* m_fogEndDistance = nullptr;
    VxAttributeBool* m_muted = nullptr;
    VxAttributeVector3D* m_pathRotation = nullptr;

private:
    // The links are owned by the scene as attributes.
    VxNavigationLinkMap m_navigationLinks;
};
