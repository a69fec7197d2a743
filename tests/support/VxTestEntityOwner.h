#pragma once

#include "components/VxCompound.h"

#include <memory>
#include <string>
#include <vector>

class VxModelEntityAsset;
class VxTestSceneOwner;

// The container of an asset entity as the entity holds it, for tests: built
// from the asset its entity model refers to, in a scene owner (whose paused
// flag it follows), with the entity model whose per-instance overrides its
// components see. Components added at run time get the entity's drawing
// depth, 3D model components join the entity's list of 3D models, and they
// count toward the scene owner's budget of added components.
class VxTestEntityOwner : public VxCompound {
public:
    VxTestEntityOwner(std::shared_ptr<VxModelEntityAsset> entity, VxTestSceneOwner* scene, float globalDepth = 0.0f);
    // Tears down as an entity does: the flag first.
    ~VxTestEntityOwner() override;

    // The entity node the container answers as its owner (not owned); null
    // unless a test sets one.
    void setEntityNode(VxEntityCc* node) { entityNode_ = node; }
    VxEntityCc* entityNode() const override { return entityNode_; }

    VxComponent* addComponent(const std::string& kind, const std::string& name) override;
    void removeComponent(VxComponent* component) override;
    std::shared_ptr<VxModelEntityAsset> entityModel() const override { return entity_; }
    bool isScenePaused() const override;
    // Components added at run time count toward the scene owner's budget.
    VxCompound* budgetOwner() const override;

    const std::vector<VxComponent*>& models3D() const { return models3D_; }

private:
    std::shared_ptr<VxModelEntityAsset> entity_;
    VxTestSceneOwner* scene_;
    VxEntityCc* entityNode_ = nullptr;
    float globalDepth_;
    std::vector<VxComponent*> models3D_;
};
