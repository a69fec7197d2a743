#pragma once

#include "core/VxModel.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The checks every component model class shares, driven by one table row
// per class: its creator in the class factory, its identity and kind test,
// its golden attribute list and the getters of it and of its copies.

// The shown value of a getter's result, for comparing results of any type.
std::string shown(float value);
std::string shown(bool value);
std::string shown(std::int32_t value);
std::string shown(const std::string& value);
std::string shown(const engine::Vec2& value);
std::string shown(const engine::Vec3& value);
std::string shown(const engine::Color4F& value);
// A referenced model: its class and name, or "none".
std::string shown(const std::shared_ptr<VxModel>& model);
template <typename M>
std::string shown(const std::shared_ptr<M>& model)
{
    return shown(std::static_pointer_cast<VxModel>(model));
}

// A getter of the class, shown, and the attribute it answers.
struct GetterProbe {
    std::string attribute;
    std::function<std::string(const VxModel&)> read;
};

#define VX_GETTER(Class, attributeName, getter)                                                                        \
    GetterProbe                                                                                                        \
    {                                                                                                                  \
        attributeName, [](const VxModel& model) { return shown(static_cast<const Class&>(model).getter()); }           \
    }

struct ComponentModelCase {
    const char* className;
    const char* defaultName;
    std::uint32_t (*typeHash)();
    // The type hash of the generated base that holds the attributes, or 0.
    std::uint32_t generatedBaseHash;
    // The golden lines of the attributes after "Name" and "Self".
    std::vector<std::string> attributes;
    // One getter for every attribute with a value; those listed in unprobed
    // are checked by their own tests.
    std::vector<GetterProbe> getters;
    std::vector<std::string> unprobed = {};
};

// Makes the class through its creator in the class factory and checks: its
// class and default name, its kind test (its class, VxModelComponent and
// VxModel; not its generated base, not an unrelated class), its attribute
// list, a copy's identity and list, and that each getter reads its own
// attribute in the model and in a copy: a change of the attribute shows in
// that model's getter and not in the other model's.
void expectComponentModel(const ComponentModelCase& row);

// Changes an attribute's value to one no constructor gives: numbers 42,
// texts "42", flags negated, vectors and colours (42, 43, …), references to
// a new model named "poked", registered with the model store when asked.
void pokeAttribute(VxBaseAttribute& attribute, bool registerReferences = false);

// The float range every unbounded float attribute shows in golden lines.
#define VX_FLOAT_RANGE " in [-3.40282e+38, 3.40282e+38]"
