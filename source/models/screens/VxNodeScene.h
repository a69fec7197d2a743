#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxNode.h"

#include <memory>
#include <string>

// The node of a 2D world in the game flow, with the output "UI".
class VxNodeScene : public VxNode {
    VX_DECLARE_MODEL_IDENTITY(VxNodeScene)

public:
    // An empty name becomes "New World " and the first number that no
    // registered world node is named with.
    explicit VxNodeScene(const std::string& name);
    VxNodeScene(const VxNodeScene& source);

    // The link "UI" to the node of the world's interface screen counts as
    // no link either.
    bool isNonLinkAttribute(const VxBaseAttribute* attribute) const override;

protected:
    VxAttribute* m_ui = nullptr;
};

// A new world node with the first free default name, not registered.
std::shared_ptr<VxModel> createVxNodeScene();
