#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxNode.h"

#include <memory>
#include <string>

// The node of an interface screen in the game flow.
class VxNodeUI : public VxNode {
    VX_DECLARE_MODEL_IDENTITY(VxNodeUI)

public:
    // An empty name becomes "New UI " and the first number that no model
    // registered as exactly a VxNodeUI is named with (start nodes do not
    // count).
    explicit VxNodeUI(const std::string& name);
};

// A new UI node with the first free default name, not registered.
std::shared_ptr<VxModel> createVxNodeUI();
