#pragma once

#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPRawGeometry.h"

class VxStripSettings;

namespace engine {
class GLProgram;
class Texture2D;
} // namespace engine

// What trails and flags share: drawn as textured triangle strips with the
// position-colour program, tinted by their opacity; no collision, linear
// movement on.
class VxPObjectAssetStrip : public VxPObjectAsset {
public:
    // The 100 x 100 square centred on the game-field position.
    engine::Rect boundingRect() const override;

protected:
    VxPObjectAssetStrip(const std::shared_ptr<VxModelObject>& model, const VxStripSettings* settings);

    // The model's texture (frame 0 of its container), else the built-in map
    // file under the data directory, else null.
    static engine::Texture2D* stripTexture(const VxStripSettings* settings, const char* builtInFile);
    // "Opacity" (time 0, state 0) times the object's opacity.
    float drawOpacity() const;

    const VxStripSettings* m_settings = nullptr;
    engine::GLProgram* m_program = nullptr;
    int m_colorLocation = -1;
    VxPRawGeometry m_geometry;
};

// A ribbon left behind as the node moves: up to 39 points of its path in
// game-field coordinates that drift with "Speed" and sway with noise, drawn
// as a strip narrowing from "Start Width" to "End Width". It has no body.
class VxPObjectAssetTrail : public VxPObjectAssetStrip {
public:
    static constexpr int kPointSlots = 40;
    static constexpr int kMaxPoints = 39;

    explicit VxPObjectAssetTrail(const std::shared_ptr<VxModelObject>& model);
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // Fills every point with the current game-field position; no body.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    void update(float dt) override;
    void draw() override;

    int pointCount() const { return m_count; }
    const engine::Vec2* points() const { return m_points; }
    engine::Texture2D* texture() const { return m_texture; }
    void setPhase(float phase) { m_phase = phase; }

private:
    // "Length" / 40.
    float segmentLength() const;

    engine::Vec2 m_points[kPointSlots];
    float m_sways[kPointSlots] = {};
    int m_count = 0;
    float m_time = 0.0f;
    float m_phase = 0.0f;
    engine::Texture2D* m_texture = nullptr;
    float m_lastDistance = 0.0f;
};

// A strip of 20 columns along the node's x axis whose centre line waves
// over time; it has the asset's body.
class VxPObjectAssetFlag : public VxPObjectAssetStrip {
public:
    static constexpr int kColumns = 20;

    explicit VxPObjectAssetFlag(const std::shared_ptr<VxModelObject>& model);
    ~VxPObjectAssetFlag() override;
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    void update(float dt) override;
    void draw() override;

    float phase() const { return m_phase; }
    engine::Texture2D* texture() const { return m_texture; }
    // Builds the strip at the current phase: two vertices per column.
    void updateVertices();
    // The vertices of the last draw, two per column.
    const engine::Vec2* vertices() const { return m_vertices; }

private:
    engine::Texture2D* m_texture = nullptr;
    float m_phase = 0.0f;
    engine::Vec2 m_vertices[kColumns * 2];
    engine::Vec2 m_texCoords[kColumns * 2];
};
