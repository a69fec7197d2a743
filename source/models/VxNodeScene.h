#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxNode.h"

#include <memory>
#include <string>

// The node of a 2D world in the game flow.
class VxNodeScene : public VxNode {
    VX_DECLARE_MODEL_IDENTITY(VxNodeScene)

public:
    // An empty name becomes "New World " and the first number that no
    // registered world node is named with.
    explicit VxNodeScene(const std::string& name);
};

// A new world node with the first free default name, not registered.
std::shared_ptr<VxModel> createVxNodeScene();
