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
    // The techniques of an effect file read at most this many emitters, and this many affectors, together;
    // further emitter (affector) blocks are skipped, told as one kind of problem of the file.
    static constexpr std::size_t kMaxEmitters = 64;
    static constexpr std::size_t kMaxAffectors = 64;

    // Emitters and affectors read so far from the techniques of one file.
    struct BlocksRead {
        std::size_t emitters = 0;
        std::size_t affectors = 0;
    };

    // Reads the block; false when the technique cannot be drawn (switched off, a renderer of another kind,
    // no emitter), told in one line. `blocksRead` counts the file's emitters and affectors up to their bounds.
    bool read(const PUScriptNode& block, const std::string& file, BlocksRead& blocksRead);

    const std::string& materialName() const { return _materialName; }
    std::size_t quota() const { return _quota; }
    const std::vector<PUEmitter>& emitters() const { return _emitters; }
    const std::vector<PUAffector>& affectors() const { return _affectors; }
    const std::vector<PUParticle>& particles() const { return _particles; }

    // Ages the live particles by `delta` seconds and drops those past their time to live.
    void age(float delta);
    // Lets the affectors change every live particle over `delta` seconds and moves it, then, when
    // `emitting`, emits the particles of `delta` seconds (at most `room` of them, which is lowered by as
    // many, and never beyond the quota), as the affectors have them at age 0. True when emission waited
    // because `room` ran out.
    bool advance(float delta, bool emitting, std::size_t& room, std::minstd_rand& random);
    // Every particle gone at once.
    void clear() { _particles.clear(); }

private:
    // Particles a technique keeps room for however few are live.
    static constexpr std::size_t kKeptCapacity = 256;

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
