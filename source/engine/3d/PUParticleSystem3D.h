#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A 3D particle effect of the particle-universe kind. The player has no
// reader for its effect and material files: `create` always gives null.
class PUParticleSystem3D : public Node {
public:
    // Null, with one log line naming the effect file.
    static PUParticleSystem3D* create(const std::string& filePath, const std::string& materialPath);

    virtual void startParticleSystem() {}
    virtual void stopParticleSystem() {}

private:
    PUParticleSystem3D() = default;
};

} // namespace engine
