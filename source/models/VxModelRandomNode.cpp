/*
 * Picks a navigation target by first collecting the usable outputs, then drawing one index among
 * them.
 */
#include "models/VxModelRandomNode.h"

#include "core/attributes/VxBaseAttribute.h"
#include "engine/base/RandomHelper.h"

#include <vector>

VX_DEFINE_MODEL_CLASS(VxModelRandomNode, VxModelNode)

std::shared_ptr<VxModel> VxModelRandomNode::destination()
{
    std::vector<VxBaseAttribute*> connected;
    for (VxBaseAttribute* attribute : attributes()) {
        // Testing front() here lets the chosen output be followed below without another null
        // check.
        if (attribute->connectionType() == kConnectionOutput && !attribute->connections().empty() &&
            attribute->connections().front()) {
            connected.push_back(attribute);
        }
    }
    // With an empty list, size() - 1 below would wrap to a huge index.
    if (connected.empty()) {
        return nullptr;
    }
    const std::size_t chosen = engine::RandomHelper::random_int<std::size_t>(0, connected.size() - 1);
    VxModel* target = connected[chosen]->connections().front()->model();
    return target ? target->sharedFromThis() : nullptr;
}

std::shared_ptr<VxModel> createVxModelRandomNode()
{
    return adoptModel(new VxModelRandomNode("Random"));
}
