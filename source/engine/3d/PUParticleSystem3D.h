#pragma once

#include "engine/3d/particle/PUMaterial.h"
#include "engine/3d/particle/PUParticleTechnique.h"
#include "engine/renderer/ColouredVertexStream.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// A 3D particle effect read from an effect script, with the materials of a
// material script. Its techniques' particles live in this node's own space
// (its position and scale place and size the whole effect), are simulated in
// the node's own update, every frame by the frame's time, and are drawn as
// billboards facing the visiting camera, in one draw per technique with the
// technique's material. At most kMaxParticles particles live at once in one
// effect, and kMaxLiveParticles in all effects together (the one 3D scene
// that plays): past that, emission waits until particles die, told once per
// effect file.
class PUParticleSystem3D : public Node {
public:
    static constexpr std::size_t kMaxParticles = PUParticleTechnique::kMaxParticles;
    static constexpr std::size_t kMaxLiveParticles = 200000;

    // The effect of the effect script `filePath` (found through the engine's file search), with the
    // material script `materialPath`, found through the file search as it is, under "data/", or beside
    // the effect script. Autoreleased; not emitting until started. Null (with one line) when the effect
    // script is missing, refused, or has no technique that can be drawn. A missing material script or
    // material leaves the technique white and alpha blended, with one line.
    static PUParticleSystem3D* create(const std::string& filePath, const std::string& materialPath);

    ~PUParticleSystem3D() override;

    // New particles are emitted from now on.
    virtual void startParticleSystem();
    // No new particles; the live ones finish their life.
    virtual void stopParticleSystem();
    bool isEmitting() const { return _emitting; }

    std::size_t getAliveParticleCount() const;
    // The live particles of every effect.
    static std::size_t getLiveParticleCountOfAll();
    std::size_t getTechniqueCount() const { return _techniques.size(); }
    const PUParticleTechnique& getTechnique(std::size_t index) const { return _techniques[index]; }
    const PUMaterial& getMaterial(std::size_t index) const { return _drawn[index]->material; }
    Texture2D* getTexture(std::size_t index) const { return _drawn[index]->texture; }

    void onEnter() override;
    // Simulates the particles over `delta` seconds.
    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    struct Drawn {
        PUMaterial material;
        Texture2D* texture = nullptr; // retained; null: white
        std::vector<float> vertices;
        ColouredVertexStream stream;
        CustomCommand command;
    };

    PUParticleSystem3D() = default;
    void useMaterials(const std::string& effectFile, const std::string& materialPath);
    void build(const PUParticleTechnique& technique, Drawn& drawn, const Mat4& transform);
    static void drawTechnique(Drawn& drawn);

    std::string _file; // the effect script's full path
    std::vector<PUParticleTechnique> _techniques;
    std::vector<std::unique_ptr<Drawn>> _drawn;
    bool _emitting = false;
    std::minstd_rand _random;
};

} // namespace engine
