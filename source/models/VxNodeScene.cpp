/*
 * Defines the 2D world node; its creator passes an empty name, so the first one registered is
 * named "New World 1".
 */
#include "models/VxNodeScene.h"

VxNodeScene::VxNodeScene(const std::string& name) : VxNode(nameOrDefault(name, "New World ", staticTypeHash())) {}

VX_DEFINE_MODEL_CLASS(VxNodeScene, VxNode)

std::shared_ptr<VxModel> createVxNodeScene()
{
    return adoptModel(new VxNodeScene(""));
}
