#pragma once

#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPRawGeometry.h"

#include <box2d/b2_world_callbacks.h>

#include <vector>

class b2Fixture;
class VxModelObjectLight;

namespace engine {
class GLProgram;
class Texture2D;
} // namespace engine

// Collects the fixtures whose world object casts shadows, at most 80; the
// query always goes on.
class VxLightFixturesQueryCallback : public b2QueryCallback {
public:
    static constexpr std::size_t kMaxFixtures = 80;
    bool ReportFixture(b2Fixture* fixture) override;
    std::vector<b2Fixture*> fixtures;
};

// Ends a ray at the nearest fixture of a shadow-casting world object;
// sensors and other fixtures let it through.
class VxLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
};

// A light of a 2D world: a fan of "Radius" (metres) around its position,
// textured with the light map and tinted with "Color", whose outline stops
// at the shadow-casting bodies of the Box2D world. It has no body; its
// update rebuilds the fan, its argument-less draw draws it.
class VxPObjectAssetLight : public VxPObjectAsset {
public:
    // Room for the fan, its centre and the closing vertex included.
    static constexpr int kCapacity = 1024;

    explicit VxPObjectAssetLight(const std::shared_ptr<VxModelObject>& model);
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // Keeps the world; makes no body.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // Stores the state; the removed state drops the model, which ends
    // updating and drawing.
    void setState(std::int32_t state) override;
    engine::Rect boundingRect() const override;
    void update(float dt) override;
    void draw() override;

    std::shared_ptr<VxModelObjectLight> lightModel() const { return m_light; }
    // The fan of the last update (pixels, relative to the light), centre first.
    int fanVertexCount() const { return m_fanCount; }
    const engine::Vec2* fanVertices() const { return m_fan; }
    int targetCount() const { return m_targetCount; }
    // Orders the fan by angle (largest first), closes it and computes its
    // texture coordinates; false when there is nothing to draw.
    bool prepareFan();
    // The texture coordinates of the last draw, the closing vertex included.
    const engine::Vec2* texCoords() const { return m_texCoords; }

private:
    void addFanVertex(const b2Vec2& metres);
    void collectTargets(const std::vector<b2Fixture*>& fixtures);
    void addTarget(const b2Vec2& target, const b2Vec2& offset);

    std::shared_ptr<VxModelObjectLight> m_light;
    int m_colorLocation = -1;
    engine::GLProgram* m_program = nullptr;
    b2World* m_world = nullptr;
    engine::Vec2 m_fan[kCapacity];
    engine::Vec2 m_texCoords[kCapacity];
    b2Vec2 m_targets[kCapacity];
    b2Vec2 m_targetOffsets[kCapacity];
    int m_targetCount = 0;
    engine::Texture2D* m_lightMap = nullptr;
    int m_fanCount = 0;
    b2Vec2 m_lower{0.0f, 0.0f};
    b2Vec2 m_upper{0.0f, 0.0f};
    b2Vec2 m_centre{0.0f, 0.0f};
    VxPRawGeometry m_geometry;
};
