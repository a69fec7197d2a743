#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

namespace engine {
class LabelBMFont;
}

// A bitmap font resource.
class VxModelFont : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelFont)

public:
    explicit VxModelFont(const std::string& name) : VxModel(name) {}

    // DATA/fonts/VxModelFont_ID<id>.fnt.
    virtual std::string filePath() const;

    // A label of this font showing "0", left-aligned without a width limit,
    // anchored at its left middle (0, 0.5); null when the font file cannot
    // be read or its page picture cannot be loaded. Not autoreleased: the
    // caller owns the label's one reference. Main thread only.
    engine::LabelBMFont* createLabel() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelFont();
