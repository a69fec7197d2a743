#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/resources/VxModelAnimation.h"

#include <memory>
#include <string>

class VxModelSpriteContainer;

extern template class VxBaseAttributeModel<VxModelAnimation>;

// A reference to a 2D animation (of its kind) with a loop flag that mirrors
// the animation's "Loop", and the sprite container its frames were last
// built from. A copy refers to a deep copy of the animation, registered when
// the animation is, keeps the loop flag and has no frame source.
class VxBaseAttributeAnimation : public VxBaseAttributeModel<VxModelAnimation> {
public:
    // The reference as every model reference reads it; then, with an
    // animation referred to, the loop flag becomes its "Loop".
    void unpackConnections(const VxPackContext& context) override;
    // The same for the dictionary form.
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;
    // The animation and the frame source.
    void collectHeldModels(std::vector<VxModel*>& models) const override;
    void releaseHeldModels() override;

    // The container last given as the frame source, or empty.
    virtual std::shared_ptr<VxModel> frameSource() const { return m_frameSource; }
    bool loop() const { return m_loop; }

    // Rebuilds the referred animation to play the container: the animation's
    // frames are removed (without an animation a new registered one is made,
    // with the loop flag and a duration of 3 s), then a new registered image
    // object named like the container and showing it becomes its one frame,
    // lasting 1/30 s per sprite of the container. Notifies a value change.
    void setFrameSource(const std::shared_ptr<VxModelSpriteContainer>& container);

protected:
    VxBaseAttributeAnimation(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}
    VxBaseAttributeAnimation(const std::string& name, VxModel* model, const VxBaseAttributeAnimation& source);

private:
    std::shared_ptr<VxModel> m_frameSource;
    bool m_loop = true;
};
