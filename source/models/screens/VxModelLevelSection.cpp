/*
 * Creates level sections and finds those under a given model by filtering the controller's store
 * instead of walking the model's children.
 */
#include "models/screens/VxModelLevelSection.h"

#include "core/VxModelController.h"

VX_DEFINE_MODEL_CLASS(VxModelLevelSection, VxModel)

std::shared_ptr<VxModel> createVxModelLevelSection()
{
    return adoptModel(new VxModelLevelSection(""));
}

std::vector<std::shared_ptr<VxModelLevelSection>> levelSectionsOf(const std::shared_ptr<VxModel>& model)
{
    std::vector<std::shared_ptr<VxModelLevelSection>> sections;
    if (!model) {
        return sections;
    }
    const auto store = VxModelController::getInstance()->getModelsOfType(VxModelLevelSection::staticTypeHash());
    for (const std::shared_ptr<VxModel>& section : store) {
        if (model->hasChild(section, false)) {
            // The store was queried by this class's own type hash, which is what the unchecked
            // cast relies on.
            sections.push_back(std::static_pointer_cast<VxModelLevelSection>(section));
        }
    }
    return sections;
}
