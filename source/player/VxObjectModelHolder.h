#pragma once

#include "engine/base/Ref.h"

#include <memory>

class VxModelObjectButton;

// The button model of an engine node, kept as the node's user object, so
// that code holding only the node reaches the model. Autoreleased when made.
class VxObjectModelHolder : public engine::Ref {
public:
    explicit VxObjectModelHolder(const std::shared_ptr<VxModelObjectButton>& model);
    ~VxObjectModelHolder() override;

    const std::shared_ptr<VxModelObjectButton>& model() const { return m_model; }

private:
    std::shared_ptr<VxModelObjectButton> m_model;
};
