#pragma once

#include "core/attributes/VxBaseAttribute.h"

#include <memory>
#include <vector>

class VxModel;

// An object that listens to a model (VxModel::addListener). A listener
// removes itself from the model before it dies.
class VxModelConsumer {
public:
    virtual ~VxModelConsumer() = default;
    virtual void modelChanged(const std::shared_ptr<VxModel>& model) = 0;
    virtual void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) = 0;
    virtual void childAdded(const std::shared_ptr<VxModel>& model, const std::shared_ptr<VxModel>& child) = 0;
    virtual void childRemoved(const std::shared_ptr<VxModel>& model, const std::shared_ptr<VxModel>& child) = 0;
    virtual void childrenCleared(const std::shared_ptr<VxModel>& model,
                                 const std::vector<std::shared_ptr<VxModel>>& removedChildren) = 0;
};
