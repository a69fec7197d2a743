#pragma once

#include "engine/particle/ParticleSystem.h"
#include "engine/renderer/QuadCommand.h"

#include <vector>

namespace engine {

// A particle system whose particles are drawn as textured squares (the whole
// texture, turned by the particle's spin, tinted by its colour) through the
// renderer's quad batching with the built-in textured program.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Autoreleased; null when `initWithTotalParticles` fails.
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    ParticleSystemQuad() = default;

    // The quads of the last draw, one per live particle, in the node's space.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void updateQuads();

    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
};

} // namespace engine
