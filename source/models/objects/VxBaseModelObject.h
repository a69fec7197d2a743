#pragma once

#include "core/VxModelCompound.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeInt;
class VxAttributePoint;

// The generated base of the 2D objects: the transform and visibility
// attributes, each animatable per state, and their evaluation at an
// animation time and state (the value plus the offset of the state's curve;
// 0 for a state without a curve).
class VxBaseModelObject : public VxModelCompound {
public:
    explicit VxBaseModelObject(const std::string& name);
    VxBaseModelObject(const VxBaseModelObject& source);

    engine::Vec2 positionAt(float time, std::int32_t state) const;
    engine::Vec2 positionOffsetAt(float time, std::int32_t state) const;
    float rotationAt(float time, std::int32_t state) const;
    float rotationOffsetAt(float time, std::int32_t state) const;
    engine::Vec2 scaleAt(float time, std::int32_t state) const;
    engine::Vec2 scaleOffsetAt(float time, std::int32_t state) const;
    float opacityAt(float time, std::int32_t state) const;
    // positionAt moved with the screen edges: near an edge of the design
    // area (outside its middle 40 %) a coordinate keeps its distance to that
    // edge of the visible area.
    engine::Vec2 stickToEdgePosition(float time, std::int32_t state) const;

    bool hidden() const;
    engine::Vec2 positionVariance() const;
    // The value spread by its variable value: value + u * variable value, u
    // uniform in [-1, 1]; a point draws y first, then x.
    engine::Vec2 randomPosition() const;
    float randomRotation() const;

    // Through the attributes' clamping setters, with notification.
    void setPosition(const engine::Vec2& position);
    void setScale(const engine::Vec2& scale);
    void setZDepth(std::int32_t zDepth);

    VxAttributePoint* positionAttribute() const { return m_position; }
    VxAttributeFloat* rotationAttribute() const { return m_rotation; }
    VxAttributePoint* scaleAttribute() const { return m_scale; }
    VxAttributeFloat* opacityAttribute() const { return m_opacity; }
    VxAttributeInt* zDepthAttribute() const { return m_zDepth; }
    VxAttributeBool* hiddenAttribute() const { return m_hidden; }

private:
    VxAttributePoint* m_position = nullptr;
    VxAttributeFloat* m_rotation = nullptr;
    VxAttributePoint* m_scale = nullptr;
    VxAttributeFloat* m_opacity = nullptr;
    VxAttributeInt* m_zDepth = nullptr;
    VxAttributeBool* m_hidden = nullptr;
};
