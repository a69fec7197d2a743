/*
 * Names UI nodes against VxNodeUI's own type hash, also when a derived constructor runs.
 */
#include "models/screens/VxNodeUI.h"

VxNodeUI::VxNodeUI(const std::string& name) : VxNode(nameOrDefault(name, "New UI ", staticTypeHash())) {}

VX_DEFINE_MODEL_CLASS(VxNodeUI, VxNode)

std::shared_ptr<VxModel> createVxNodeUI()
{
    return adoptModel(new VxNodeUI(""));
}
