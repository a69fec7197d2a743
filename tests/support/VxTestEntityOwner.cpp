/*
 * Wraps the base container's adding and removing of components to keep a list of the 3D model ones
 * in step, and takes the paused state and budget from the scene owner.
 */
#include "support/VxTestEntityOwner.h"

#include "components/VxComponent.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "support/VxTestSceneOwner.h"

#include <algorithm>

// The base is initialised before entity_, so the asset is read before the move; a null entity
// gives a null model.
VxTestEntityOwner::VxTestEntityOwner(std::shared_ptr<VxModelEntityAsset> entity, VxTestSceneOwner* scene,
                                     float globalDepth)
    : VxCompound(entity ? std::shared_ptr<VxModel>(entity->asset()) : nullptr, Deferred{}), entity_(std::move(entity)),
      scene_(scene), globalDepth_(globalDepth)
{
    // Called here rather than in the base constructor, so virtual calls reach this class's
    // overrides with its members ready.
    buildComponents();
}

VxTestEntityOwner::~VxTestEntityOwner()
{
    setTearingDown();
}

VxComponent* VxTestEntityOwner::addComponent(const std::string& kind, const std::string& name)
{
    VxComponent* component = VxCompound::addComponent(kind, name);
    if (component != nullptr) {
        component->setGlobalDepth(globalDepth_);
        if (modelCast<VxModelComponentAnimation3D>(component->model())) {
            models3D_.push_back(component);
        }
    }
    return component;
}

void VxTestEntityOwner::removeComponent(VxComponent* component)
{
    // The list holds raw pointers, so the entry goes before the base drops the component.
    models3D_.erase(std::remove(models3D_.begin(), models3D_.end(), component), models3D_.end());
    VxCompound::removeComponent(component);
}

VxCompound* VxTestEntityOwner::budgetOwner() const
{
    return scene_;
}

bool VxTestEntityOwner::isScenePaused() const
{
    return scene_ != nullptr && scene_->isScenePaused();
}
