/*
 * Copies a group's children in two passes: first clone them all, then redirect the links between
 * them. The passes cannot be merged, because a child may be linked to a later sibling whose copy
 * does not exist yet.
 */
#include "models/components/VxBaseModelComponentGroup.h"

#include "core/attributes/VxBaseAttribute.h"

#include <unordered_map>
#include <utility>
#include <vector>

void VxBaseModelComponentGroup::copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy,
                                                 bool silent)
{
    if (!deep) {
        VxModelComponent::copyChildrenFrom(source, deep, registerCopy, silent);
        return;
    }
    if (!source) {
        return;
    }
    // Each source child with its copy, in child order, and the copy by the
    // source child's address.
    std::vector<std::pair<std::shared_ptr<VxModel>, std::shared_ptr<VxModel>>> copies;
    // Plain addresses serve as keys here; the list of pairs holds both models alive meanwhile.
    std::unordered_map<const VxModel*, VxModel*> copyOf;
    const VxModelList children = source->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        std::shared_ptr<VxModel> copy = child->clone(deep, registerCopy);
        copies.emplace_back(child, copy);
        copyOf.emplace(child.get(), copy.get());
        addChild(copy, silent);
    }
    for (const auto& [child, copy] : copies) {
        for (VxBaseAttribute* output : child->attributes()) {
            if (output->connectionType() != kConnectionOutput) {
                continue;
            }
            // A list of its own, so relinking inside the loop cannot disturb the iteration.
            const std::vector<VxBaseAttribute*> targets = output->connections();
            for (VxBaseAttribute* target : targets) {
                auto peer = copyOf.find(target->model());
                if (peer == copyOf.end()) {
                    continue;
                }
                VxBaseAttribute* copiedOutput = copy->attribute(output->name());
                if (!copiedOutput) {
                    continue;
                }
                // Say A's output feeds B's input. The clone A' still points at B, so that link is
                // cut and A' is joined to B' instead.
                copiedOutput->disconnect(target, true);
                copiedOutput->connect(peer->second->attribute(target->name()), true);
            }
        }
    }
}
