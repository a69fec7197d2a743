#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A reusable group of 3D entities (typically an imported animated model): a
// tree of asset entities under one root entity, its first child that is
// exactly a VxModelEntityAsset, and optionally the group's skeleton, its
// first child that is exactly a VxModelSkeleton. A deep copy gives every
// entity its own copy of its asset.
class VxModelSubScene : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSubScene)

public:
    explicit VxModelSubScene(const std::string& name) : VxModel(name) {}
    VxModelSubScene(const VxModelSubScene& source) : VxModel(source) {}
    // Takes the root entity and the assets of the entity tree out of the
    // model store, unless another live model still holds the root.
    ~VxModelSubScene() override;

    // The base copy; a deep copy then points every entity of the tree at a
    // deep clone of its asset (which drops the entity's overrides).
    void copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent) override;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSubScene();
