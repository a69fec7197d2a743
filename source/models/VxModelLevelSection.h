#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A section of a scrolling 2D level.
class VxModelLevelSection : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelLevelSection)

public:
    explicit VxModelLevelSection(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLevelSection();
