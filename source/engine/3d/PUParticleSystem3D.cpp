#include "engine/3d/PUParticleSystem3D.h"

#include "engine/base/Log.h"

namespace engine {

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath, const std::string&)
{
    log("[PUParticleSystem3D] particle-universe effects are not supported: %s", filePath.c_str());
    return nullptr;
}

} // namespace engine
