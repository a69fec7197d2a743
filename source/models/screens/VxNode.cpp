/*
 * Gives flow nodes their screen lookup and their default names, which are chosen against the
 * models registered at the time of the call.
 */
#include "models/screens/VxNode.h"

#include "core/VxModelController.h"
#include "models/screens/VxModelScreen.h"

#include <memory>
#include <vector>

VX_DEFINE_MODEL_CLASS(VxNode, VxModel)

std::shared_ptr<VxModelScreen> VxNode::screen() const
{
    return firstChildOfClass<VxModelScreen, kKindCast>();
}

std::string VxNode::nameOrDefault(const std::string& name, const std::string& prefix, std::uint32_t typeHash)
{
    if (!name.empty()) {
        return name;
    }
    const std::vector<std::shared_ptr<VxModel>> registered =
        VxModelController::getInstance()->getModelsOfType(typeHash);
    // Ends because n registered models can block at most n numbers: with "New UI 1" and "New UI 3"
    // taken, the result is "New UI 2". The name is not reserved until a model carrying it is
    // registered.
    for (std::uint32_t number = 1;; ++number) {
        std::string candidate = prefix + std::to_string(number);
        bool taken = false;
        for (const std::shared_ptr<VxModel>& model : registered) {
            if (model->name() == candidate) {
                taken = true;
                break;
            }
        }
        if (!taken) {
            return candidate;
        }
    }
}
