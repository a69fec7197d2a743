#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxBaseModelLevelSection.h"

#include <memory>
#include <string>
#include <vector>

// A section of an endless level.
class VxModelLevelSection : public VxBaseModelLevelSection {
    VX_DECLARE_MODEL_IDENTITY(VxModelLevelSection)

public:
    explicit VxModelLevelSection(const std::string& name) : VxBaseModelLevelSection(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLevelSection();

// The registered models of exactly the level-section class that are direct
// children of the model, in the store's order.
std::vector<std::shared_ptr<VxModelLevelSection>> levelSectionsOf(const std::shared_ptr<VxModel>& model);
