/*
 * Deletes the model's meshes together with the struct that holds them.
 */
#include "engine/3d/MeshDatas.h"

namespace engine {

MeshDatas::~MeshDatas()
{
    for (MeshData* mesh : meshDatas) {
        delete mesh;
    }
}

} // namespace engine
