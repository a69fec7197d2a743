#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxNodeUI.h"

#include <memory>
#include <string>

// The node the game flow starts from. Its name goes to the UI node's
// constructor, so an empty one becomes a default "New UI " name. Its
// inherited input port is kept without a role as "---", and "Load" is an
// output link naming the first place the game opens.
class VxNodeUIStart : public VxNodeUI {
    VX_DECLARE_MODEL_IDENTITY(VxNodeUIStart)

public:
    explicit VxNodeUIStart(const std::string& name);
};

// A new start node with the first free default UI name, not registered.
std::shared_ptr<VxModel> createVxNodeUIStart();
