#pragma once

#include "core/VxModel.h"
#include "core/VxModelConsumer.h"

#include <memory>
#include <utility>
#include <vector>

// A listener bound to one model of class T for its whole life: it registers
// with the model when constructed and unregisters before it lets the model
// go. Every notification is empty here; the holder overrides the ones it
// follows.
template <typename T>
class VxBaseModelConsumer : public VxModelConsumer {
public:
    explicit VxBaseModelConsumer(std::shared_ptr<T> model) : consumedModel_(std::move(model))
    {
        if (consumedModel_) {
            consumedModel_->addListener(this);
        }
    }

    ~VxBaseModelConsumer() override
    {
        if (consumedModel_) {
            consumedModel_->removeListener(this);
        }
    }

    VxBaseModelConsumer(const VxBaseModelConsumer&) = delete;
    VxBaseModelConsumer& operator=(const VxBaseModelConsumer&) = delete;

    void modelChanged(const std::shared_ptr<VxModel>&) override {}
    void attributeChanged(VxBaseAttribute*, VxAttributeChange) override {}
    void childAdded(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>&) override {}
    void childRemoved(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>&) override {}
    void childrenCleared(const std::shared_ptr<VxModel>&, const std::vector<std::shared_ptr<VxModel>>&) override {}

    const std::shared_ptr<T>& consumedModel() const { return consumedModel_; }

private:
    std::shared_ptr<T> consumedModel_;
};
