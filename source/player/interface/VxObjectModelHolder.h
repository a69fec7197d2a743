#pragma once

#include "engine/base/Ref.h"

#include <memory>

class VxModelObject;
class VxModelObjectButton;

// The object model of an engine node (a button's or a swipe control's), kept
// as the node's user object, so that code holding only the node reaches the
// model. Autoreleased when made.
class VxObjectModelHolder : public engine::Ref {
public:
    explicit VxObjectModelHolder(const std::shared_ptr<VxModelObjectButton>& model);
    explicit VxObjectModelHolder(const std::shared_ptr<VxModelObject>& model);
    ~VxObjectModelHolder() override;

    // The held model as a button model; empty when it is not one.
    const std::shared_ptr<VxModelObjectButton>& model() const { return m_model; }
    // The held model, whatever its class.
    const std::shared_ptr<VxModelObject>& objectModel() const { return m_objectModel; }

private:
    std::shared_ptr<VxModelObjectButton> m_model;
    std::shared_ptr<VxModelObject> m_objectModel;
};
