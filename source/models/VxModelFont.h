#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A bitmap font resource.
class VxModelFont : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelFont)

public:
    explicit VxModelFont(const std::string& name) : VxModel(name) {}

    // DATA/fonts/VxModelFont_ID<id>.fnt.
    virtual std::string filePath() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelFont();
