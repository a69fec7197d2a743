#pragma once

#include "core/VxModel.h"
#include "core/VxTypeHash.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class VxAttribute;

// The type operations of a model class: its class-name text (the key of
// the class factory and the "Class Name" of the model files), its type hash
// and its kind test.
#define VX_DECLARE_MODEL_TYPE()                                                                                        \
public:                                                                                                                \
    std::string className() const override;                                                                            \
    std::uint32_t typeHash() const override;                                                                           \
    bool isKindOf(std::uint32_t hash) const override;                                                                  \
    static std::uint32_t staticTypeHash();

// The identity every model class with an identity of its own has: the type
// operations, its clone and its copy creator (a copy made by its copy
// construction, in a shared pointer with its self reference set, not
// registered).
#define VX_DECLARE_MODEL_IDENTITY(Class)                                                                               \
    VX_DECLARE_MODEL_TYPE()                                                                                            \
    std::shared_ptr<VxModel> clone(bool deep, bool registerCopy) override;                                             \
    static std::shared_ptr<VxModel> createModelCopy(const Class& source);

// Class name, type hash and kind test. KindParent is the nearest class above
// Class in the kind tree: a class with an identity of its own (generated
// bases without one are skipped).
#define VX_DEFINE_MODEL_TYPE(Class, KindParent)                                                                        \
    std::string Class::className() const                                                                               \
    {                                                                                                                  \
        return #Class;                                                                                                 \
    }                                                                                                                  \
    std::uint32_t Class::typeHash() const                                                                              \
    {                                                                                                                  \
        return staticTypeHash();                                                                                       \
    }                                                                                                                  \
    std::uint32_t Class::staticTypeHash()                                                                              \
    {                                                                                                                  \
        return typeHashOf<Class>();                                                                                    \
    }                                                                                                                  \
    bool Class::isKindOf(std::uint32_t hash) const                                                                     \
    {                                                                                                                  \
        return hash == staticTypeHash() || KindParent::isKindOf(hash);                                                 \
    }

// The type operations and the copy creator.
#define VX_DEFINE_MODEL_IDENTITY(Class, KindParent)                                                                    \
    VX_DEFINE_MODEL_TYPE(Class, KindParent)                                                                            \
    std::shared_ptr<VxModel> Class::createModelCopy(const Class& source)                                               \
    {                                                                                                                  \
        return adoptModel(new Class(source));                                                                          \
    }

// The identity with the clone every class but a few exceptions has: the
// copy, registered when asked and when this model is registered, then the
// children cloned (deep) or shared.
#define VX_DEFINE_MODEL_CLASS(Class, KindParent)                                                                       \
    VX_DEFINE_MODEL_IDENTITY(Class, KindParent)                                                                        \
    std::shared_ptr<VxModel> Class::clone(bool deep, bool registerCopy)                                                \
    {                                                                                                                  \
        return completeClone(*this, createModelCopy(*this), deep, registerCopy);                                       \
    }

// Puts a new model under its first shared ownership and gives it its weak
// self reference. When the shared pointer cannot be made, the model is
// deleted and the exception passes on.
inline std::shared_ptr<VxModel> adoptModel(VxModel* model)
{
    // The count of its owners comes from the model memory, as the model does.
    std::shared_ptr<VxModel> shared(model, std::default_delete<VxModel>(), VxModelAllocator<VxModel>());
    shared->setSelfReference(shared);
    return shared;
}

// The rest of a clone once the copy exists: registered when asked (and only
// when the source is registered), then given the source's children, cloned
// with the same two flags or shared.
inline std::shared_ptr<VxModel> completeClone(VxModel& source, const std::shared_ptr<VxModel>& copy, bool deep,
                                              bool registerCopy)
{
    if (registerCopy) {
        VxModel::registerCloneOf(copy, source);
    }
    copy->copyChildrenFrom(source.sharedFromThis(), deep, registerCopy, false);
    return copy;
}

// How a copy binds an attribute member again: the copy's attribute of that
// name when its class is exactly A, else null. A member of the plain class
// VxAttribute takes the attribute of that name without the class test.
template <typename A>
A* boundAttribute(const VxModel& model, const std::string& name)
{
    VxBaseAttribute* attribute = model.attribute(name);
    if (!attribute) {
        return nullptr;
    }
    if constexpr (std::is_same<A, VxAttribute>::value) {
        return static_cast<A*>(attribute);
    } else {
        return attribute->typeHash() == A::staticTypeHash() ? static_cast<A*>(attribute) : nullptr;
    }
}
