/*
 * Defines the identity of obstacle assets and creates them named "Obstacle".
 */
#include "models/objects/VxModelAssetObstacle.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetObstacle, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetObstacle()
{
    return adoptModel(new VxModelAssetObstacle("Obstacle"));
}
