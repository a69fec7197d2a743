#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"
#include "scene3d/rendering/VxLightSelection.h"

#include <cstdint>

// One light of a 3D scene or interface screen: a plain node with a kind, a
// colour, an intensity, a range, a cut-off angle and a direction, kept in the
// process-wide `lightList` from its creation to its destruction, from which
// every 3D sprite picks the lights it is drawn with. Light entities (sun,
// point and spot lights) own one each as a child.
class VxEntityLightCc : public engine::Node {
public:
    // A light of the kind (VxLightRecord::POINT, DIRECTIONAL or SPOT), autoreleased, at the end of the
    // list and updated every frame; null when the node cannot be initialised.
    static VxEntityLightCc* create(int kind);

    ~VxEntityLightCc() override;

    // Turns `direction` into world space: by the light's own rotation for a directional light,
    // else by its rotation and that of every ancestor.
    void update(float delta) override;

    int kind() const { return m_kind; }
    std::uint32_t lightMask() const { return m_lightMask; }
    void setLightMask(std::uint32_t mask) { m_lightMask = mask; }
    const engine::Vec3& color() const { return m_color; }
    void setColor(const engine::Vec3& color) { m_color = color; }
    float intensity() const { return m_intensity; }
    void setIntensity(float intensity) { m_intensity = intensity; }
    // In the light's own node space.
    const engine::Vec3& direction() const { return m_direction; }
    void setDirection(const engine::Vec3& direction) { m_direction = direction; }
    float cutOffAngle() const { return m_cutOffAngle; }
    void setCutOffAngle(float degrees) { m_cutOffAngle = degrees; }
    float range() const { return m_range; }
    void setRange(float range) { m_range = range; }
    const engine::Vec3& worldDirection() const { return m_worldDirection; }

    // What a sprite needs of the light now (position: the translation of its node-to-world transform).
    VxLightRecord record() const;
    // The records of every light of `lightList`, in list order: the sprites' light source.
    static void listRecords(std::vector<VxLightRecord>& records);

private:
    explicit VxEntityLightCc(int kind);

    int m_kind;
    std::uint32_t m_lightMask = 1;
    engine::Vec3 m_color;
    float m_intensity = 1.0f;
    engine::Vec3 m_direction{0, 0, 1};
    float m_cutOffAngle = 45.0f;
    float m_range = 100.0f;
    engine::Vec3 m_worldDirection{0, 0, 1};
};
