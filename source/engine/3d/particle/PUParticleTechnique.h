#pragma once

#include "engine/3d/particle/PUAffector.h"
#include "engine/3d/particle/PUEmitter.h"
#include "engine/3d/particle/PUParticle.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace engine {

struct PUScriptNode;

// One technique of a particle effect: its emitters and affectors, the
// material it names, its particle quota and default particle size, and its
// live particles, drawn as billboards facing the camera. Read from a
// "technique" block: "visual_particle_quota", "material",
// "default_particle_width", "default_particle_height", "enabled", one
// "renderer Billboard" block and its "emitter" and "affector" blocks; other
// statements are skipped with one line each.
class PUParticleTechnique {
public:
    static constexpr std::size_t kDefaultQuota = 500;
    // Live particles of one particle system, all its techniques together, are never more than this.
    static constexpr std::size_t kMaxParticles = 10000;

    // Reads the block; false when the technique cannot be drawn (switched off, a renderer of another kind,
    // no emitter), told in one line.
    bool read(const PUScriptNode& block, const std::string& file);

    const std::string& materialName() const { return _materialName; }
    std::size_t quota() const { return _quota; }
    const std::vector<PUEmitter>& emitters() const { return _emitters; }
    const std::vector<PUAffector>& affectors() const { return _affectors; }
    const std::vector<PUParticle>& particles() const { return _particles; }

    // Ages the live particles by `delta` seconds and drops those past their time to live.
    void age(float delta);
    // Lets the affectors change every live particle over `delta` seconds and moves it, then, when
    // `emitting`, emits the particles of `delta` seconds (at most `room` of them, which is lowered by as
    // many, and never beyond the quota), as the affectors have them at age 0.
    void advance(float delta, bool emitting, std::size_t& room, std::minstd_rand& random);
    // Every particle gone at once.
    void clear() { _particles.clear(); }

private:
    bool readRenderer(const PUScriptNode& block, const std::string& file);

    std::string _materialName;
    std::size_t _quota = kDefaultQuota;
    float _defaultWidth = 1.0f;
    float _defaultHeight = 1.0f;
    std::vector<PUEmitter> _emitters;
    std::vector<PUAffector> _affectors;
    std::vector<PUParticle> _particles;
};

} // namespace engine
