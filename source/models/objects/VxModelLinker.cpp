#include "models/objects/VxModelLinker.h"

#include "models/objects/VxModelObject.h"

#include <unordered_set>

VX_DEFINE_MODEL_CLASS(VxModelLinker, VxModel)

std::shared_ptr<VxModel> createVxModelLinker()
{
    return adoptModel(new VxModelLinker(""));
}

namespace {

// The linker that owns a referring attribute, or empty.
std::shared_ptr<VxModelLinker> linkerOwning(const VxBaseAttribute* attribute)
{
    VxModel* owner = attribute->model();
    return owner ? modelKindCast<VxModelLinker>(owner->sharedFromThis()) : nullptr;
}

} // namespace

std::vector<std::shared_ptr<VxModelLinker>> VxModelLinker::linkersOf(const std::shared_ptr<VxModel>& object,
                                                                     bool recursive)
{
    std::vector<std::shared_ptr<VxModelLinker>> linkers;
    std::unordered_set<const VxModel*> listed;
    // A walk over the objects that linkers join (only the first one unless
    // recursive), each object and each linker visited once, with a list of
    // pending objects instead of recursion.
    std::unordered_set<const VxModel*> visited;
    std::vector<std::shared_ptr<VxModel>> pending{object};
    while (!pending.empty()) {
        std::shared_ptr<VxModel> current = pending.back();
        pending.pop_back();
        if (!current || !visited.insert(current.get()).second) {
            continue;
        }
        for (const VxBaseAttribute* attribute : current->referringAttributes()) {
            std::shared_ptr<VxModelLinker> linker = linkerOwning(attribute);
            if (!linker || !listed.insert(linker.get()).second) {
                continue;
            }
            linkers.push_back(linker);
            if (recursive) {
                pending.push_back(linker->objectB());
                pending.push_back(linker->objectA());
            }
        }
    }
    return linkers;
}
