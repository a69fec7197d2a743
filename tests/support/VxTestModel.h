#pragma once

#include "core/VxModel.h"
#include "core/VxModelConsumer.h"

#include <memory>
#include <string>
#include <vector>

// A concrete model for tests of the model base: a plain VxModel with the
// identity and clone pattern of every model class.
class VxTestModel : public VxModel {
public:
    explicit VxTestModel(const std::string& name = "Test") : VxModel(name) {}
    VxTestModel(const VxTestModel& source) : VxModel(source) {}

    // A new model in a shared pointer with its self reference set.
    static std::shared_ptr<VxTestModel> create(const std::string& name = "Test");

    std::string className() const override { return "VxTestModel"; }
    std::uint32_t typeHash() const override { return staticTypeHash(); }
    bool isKindOf(std::uint32_t hash) const override { return hash == staticTypeHash() || VxModel::isKindOf(hash); }
    std::shared_ptr<VxModel> clone(bool deep, bool registerCopy) override;
    static std::uint32_t staticTypeHash();
};

// A listener that writes down every call as one line of text, for example
// "attribute Speed 0" or "childAdded 2".
class VxRecordingListener : public VxModelConsumer {
public:
    void modelChanged(const std::shared_ptr<VxModel>& model) override;
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) override;
    void childAdded(const std::shared_ptr<VxModel>& model, const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& model, const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::shared_ptr<VxModel>& model,
                         const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    std::vector<std::string> events;
};
