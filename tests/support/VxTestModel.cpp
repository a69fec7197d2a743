/*
 * Creates and clones models held in shared pointers, and turns listener calls into lines of text
 * appended to events in the order they arrive, so a test can compare the whole sequence.
 */
#include "support/VxTestModel.h"

#include "core/VxTypeHash.h"

std::shared_ptr<VxTestModel> VxTestModel::create(const std::string& name)
{
    auto model = std::make_shared<VxTestModel>(name);
    // A constructor can't see the shared pointer that will own the object, so the self reference
    // is set afterwards.
    model->setSelfReference(model);
    return model;
}

std::uint32_t VxTestModel::staticTypeHash()
{
    return typeHashOf<VxTestModel>();
}

std::shared_ptr<VxModel> VxTestModel::clone(bool deep, bool registerCopy)
{
    auto copy = std::make_shared<VxTestModel>(*this);
    // The copy is made without create(), so its self reference has to be set here.
    copy->setSelfReference(copy);
    if (registerCopy) {
        registerCloneOf(copy, *this);
    }
    copy->copyChildrenFrom(sharedFromThis(), deep, registerCopy, false);
    return copy;
}

void VxRecordingListener::modelChanged(const std::shared_ptr<VxModel>& model)
{
    // A null model is written as id 0.
    events.push_back("modelChanged " + std::to_string(model ? model->id() : 0));
}

void VxRecordingListener::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    events.push_back("attribute " + attribute->name() + " " + std::to_string(kind));
}

void VxRecordingListener::childAdded(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>& child)
{
    events.push_back("childAdded " + std::to_string(child->id()));
}

void VxRecordingListener::childRemoved(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>& child)
{
    events.push_back("childRemoved " + std::to_string(child->id()));
}

void VxRecordingListener::childrenCleared(const std::shared_ptr<VxModel>&,
                                          const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    // Removed children 2 and 3 give "childrenCleared 2 3"; an empty list gives the bare word.
    std::string line = "childrenCleared";
    for (const std::shared_ptr<VxModel>& child : removedChildren) {
        line += " " + std::to_string(child->id());
    }
    events.push_back(line);
}
