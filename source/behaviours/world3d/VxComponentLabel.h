#pragma once

#include "components/VxComponent.h"

#include <memory>
#include <string>

class VxModelComponentLabel;
class VxSprite3D;

namespace engine {
class LabelBMFont;
}

// Shows a text in the bitmap font "Font" names (the font model's id as
// decimal text) in the entity's 3D space: the label inside an empty 3D
// sprite placed by "Position" (× 50), "Rotation" and "Scale", always visible
// in scenes that draw in 2D only or without a scene. Without a font there is
// nothing to show. The label and its container are held here and taken out
// of the scene graph when the component goes. The twin is of the class
// "ComponentLabel".
class VxComponentLabel : public VxComponent {
public:
    VxComponentLabel();
    ~VxComponentLabel() override;

    void setCompound(VxCompound* compound) override;
    void setEnabled(bool enabled) override;
    // Every letter of the label takes the depth.
    float setGlobalDepth(float depth) override;
    // The container's position z; the largest float without one.
    float globalDepth() const override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    void setText(const std::string& text);
    // Channels 0 to 255, cut to whole numbers; alpha unused.
    void setColor(float r, float g, float b);

    engine::LabelBMFont* label() const { return label_; }
    VxSprite3D* container() const { return container_; }

private:
    engine::LabelBMFont* label_ = nullptr; // retained
    VxSprite3D* container_ = nullptr;      // retained
};
