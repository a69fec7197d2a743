#pragma once

#include "scene3d/entities/VxEntityCc.h"

#include <string>

class VxModelObjectLabel;

namespace engine {
class LabelBMFont;
}

// The entity of a label entity model: its label object's bitmap-font label
// (in a plain 3D sprite container), whose text follows every frame a score
// ("Action" "kScoreVector": "World", "Score Type", "Amount") or the loading
// progress ("kLoadingCounter"), any other action leaving it alone. With
// "Autohide" > 0 it fades out over 2 s once it has been visible that long
// (hidden time not counted).
class VxEntityLabelCc : public VxEntityCc {
public:
    VxEntityLabelCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    static VxEntityCc* create(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);

    void update(float dt) override;

    engine::LabelBMFont* label() const { return label_; }
    bool isFading() const { return fading_; }
    // The text of the score the label object chooses, with no decimals.
    static std::string scoreText(const VxModelObjectLabel& object);

    static constexpr float kFadeSeconds = 2.0f;

private:
    std::shared_ptr<VxModelObjectLabel> object_;
    engine::LabelBMFont* label_ = nullptr;
    bool fading_ = false;
    float visibleTime_ = 0.0f;
};
