#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/VxModelAnimation.h"

#include <memory>
#include <string>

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

    // The container last given as the frame source, or empty.
    virtual std::shared_ptr<VxModel> frameSource() const { return m_frameSource; }
    bool loop() const { return m_loop; }

protected:
    VxBaseAttributeAnimation(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}
    VxBaseAttributeAnimation(const std::string& name, VxModel* model, const VxBaseAttributeAnimation& source);

private:
    std::shared_ptr<VxModel> m_frameSource;
    bool m_loop = true;
};
