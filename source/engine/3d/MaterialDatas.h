#pragma once

#include <string>
#include <vector>

namespace engine {

// The materials a 3D model names: per material id, the picture files of its
// textures.
struct MaterialDatas {
    struct Texture {
        std::string filename;
    };
    struct Material {
        std::string id;
        std::vector<Texture> textures;
    };

    std::vector<Material> materials;
    // The material of that id, or null.
    const Material* getMaterialData(const std::string& id) const
    {
        for (const Material& material : materials) {
            if (material.id == id) {
                return &material;
            }
        }
        return nullptr;
    }
};

} // namespace engine
