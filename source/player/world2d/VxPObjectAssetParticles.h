#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <memory>
#include <unordered_map>

class VxModelObjectParticlesEmitter;

namespace engine {
class ParticleSystemQuad;
} // namespace engine

// A particles object of a 2D world: one engine particle system per emitter
// of its model, advanced by this object's update. Inside a 2D world the
// systems live on the game field beside the other world objects (particles
// stay where they were born when the object moves); otherwise they are the
// object's children.
class VxPObjectAssetParticles : public VxPObjectAsset {
public:
    using Emitters = std::unordered_map<std::shared_ptr<VxModelObjectParticlesEmitter>, engine::ParticleSystemQuad*>;

    explicit VxPObjectAssetParticles(const std::shared_ptr<VxModelObject>& model);
    // Takes every system off its parent and releases it.
    ~VxPObjectAssetParticles() override;
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // Makes the emitter's system and applies its settings; an emitter without
    // a texture is skipped, one whose system cannot start is skipped with a
    // log line.
    void createEmitter(const std::shared_ptr<VxModelObjectParticlesEmitter>& emitter);

    void update(float dt) override;
    // On a game field the systems emit while the object is shown; particles
    // already out live on.
    void setVisible(bool visible) override;
    // Scales the four colours of every system, alpha included.
    void setOpacity(float opacity) override;
    void setGameField(engine::Node* gameField) override;
    // The engine's resume, then every system restarts.
    void resume() override;
    // Every system stops emitting; live particles finish.
    void stop();
    bool isOnScreen() const override { return true; }

    const Emitters& emitters() const { return m_emitters; }
    bool isReparented() const { return m_reparented; }

private:
    void attach(const std::shared_ptr<VxModelObjectParticlesEmitter>& emitter, engine::ParticleSystemQuad* system);
    // The emitter's "Position" taken in this object's space, in the game
    // field's space.
    engine::Vec2 emitterPosition(const std::shared_ptr<VxModelObjectParticlesEmitter>& emitter) const;

    Emitters m_emitters;
    bool m_reparented = false;
};
