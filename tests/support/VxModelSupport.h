#pragma once

#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>
#include <vector>

// A new model of class T made by its constructor taking a name, in a shared
// pointer with its self reference set, not registered.
template <typename T>
std::shared_ptr<T> makeModel(const std::string& name = "")
{
    return std::static_pointer_cast<T>(adoptModel(new T(name)));
}

// The same, registered with the model store at the end of its class list.
template <typename T>
std::shared_ptr<T> addNewModel(const std::string& name = "")
{
    std::shared_ptr<T> model = makeModel<T>(name);
    VxModelController::getInstance()->addModel(model, -1);
    return model;
}

// The plain pointers of a list of models, for comparing lists.
template <typename T>
std::vector<VxModel*> rawPointers(const std::vector<std::shared_ptr<T>>& models)
{
    std::vector<VxModel*> pointers;
    for (const std::shared_ptr<T>& model : models) {
        pointers.push_back(model.get());
    }
    return pointers;
}

// The names of a model's attributes, in their order.
inline std::vector<std::string> attributeNames(const VxModel& model)
{
    std::vector<std::string> names;
    for (const VxBaseAttribute* attribute : model.attributes()) {
        names.push_back(attribute->name());
    }
    return names;
}
