#pragma once

#include "engine/base/BlendFunc.h"

#include <string>

namespace engine {

// What a particle technique draws with, from the first pass of a material of
// a material script: the texture of its first texture unit (none: white),
// the blend function ("scene_blend"; alpha blending when not given), depth
// write ("depth_write"; off when not given, as particles want) and depth test
// ("depth_check"). Particles are never lit.
struct PUMaterial {
    std::string name;
    std::string texture;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool depthWrite = false;
    bool depthTest = true;
    bool lighting = false;
};

} // namespace engine
