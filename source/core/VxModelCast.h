#pragma once

#include "core/VxModel.h"

#include <memory>
#include <utility>
#include <vector>

// The exact cast: the model as a T when its class is exactly T, else empty.
// A model of a subclass of T gives empty.
template <typename T>
std::shared_ptr<T> modelCast(const std::shared_ptr<VxModel>& model)
{
    if (model && model->typeHash() == T::staticTypeHash()) {
        return std::static_pointer_cast<T>(model);
    }
    return nullptr;
}

// The kind cast: the model as a T when it is of T's kind (T or a class below
// it in the kind tree), else empty.
template <typename T>
std::shared_ptr<T> modelKindCast(const std::shared_ptr<VxModel>& model)
{
    if (model && model->isKindOf(T::staticTypeHash())) {
        return std::static_pointer_cast<T>(model);
    }
    return nullptr;
}

template <typename T, VxModelCastMode Mode>
std::shared_ptr<T> modelCastAs(const std::shared_ptr<VxModel>& model)
{
    return Mode == kKindCast ? modelKindCast<T>(model) : modelCast<T>(model);
}

template <typename T, VxModelCastMode Mode>
std::shared_ptr<T> VxModel::findParentOfClass() const
{
    for (const std::shared_ptr<VxModel>& parent : parents()) {
        if (std::shared_ptr<T> found = modelCastAs<T, Mode>(parent)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T, VxModelCastMode Mode>
std::vector<std::shared_ptr<T>> VxModel::childrenOfClass() const
{
    std::vector<std::shared_ptr<T>> found;
    for (const std::shared_ptr<VxModel>& child : children()) {
        if (std::shared_ptr<T> cast = modelCastAs<T, Mode>(child)) {
            found.push_back(std::move(cast));
        }
    }
    return found;
}

template <typename T, VxModelCastMode Mode>
std::shared_ptr<T> VxModel::firstChildOfClass() const
{
    for (const std::shared_ptr<VxModel>& child : children()) {
        if (std::shared_ptr<T> found = modelCastAs<T, Mode>(child)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T, VxModelCastMode Mode>
std::vector<std::shared_ptr<T>> VxModel::objectsOfClass() const
{
    std::vector<std::shared_ptr<T>> found;
    for (const std::shared_ptr<VxModel>& object : screenObjectList()) {
        if (std::shared_ptr<T> cast = modelCastAs<T, Mode>(object)) {
            found.push_back(std::move(cast));
        }
    }
    return found;
}

template <typename T, VxModelCastMode Mode>
std::shared_ptr<T> VxModel::parentAs() const
{
    return modelCastAs<T, Mode>(parent());
}
