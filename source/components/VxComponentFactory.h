#pragma once

#include <cstdint>
#include <memory>

class VxComponent;
class VxModelComponent;

// Makes the component of one exact component model class (no model set yet).
using VxComponentCreator = VxComponent* (*)(const std::shared_ptr<VxModelComponent>& model);

// The running component of a component model: the kind of the model's exact
// class (a subclass of a listed class matches nothing), with the model set,
// neither attached nor initialised; the caller owns it. Null for a class
// without a kind, for an empty model, and for a script whose compiling or
// running failed (the script host has logged why).
VxComponent* createComponent(const std::shared_ptr<VxModelComponent>& model);

// Adds a row for a model class, tried before the built-in rows (a test's own
// kind); a null creator takes the added row away again.
void setComponentCreator(std::uint32_t modelTypeHash, VxComponentCreator creator);

// A new component of the kind, for a creator.
template <typename Kind>
VxComponent* createComponentOfKind(const std::shared_ptr<VxModelComponent>&)
{
    return new Kind();
}

// Gives the factory the creator of a model class's kind: each folder of
// behaviour kinds and the script interface register theirs when the program
// starts. The class keeps its place in the factory's order; a class that has
// a creator keeps it.
void registerComponentKind(std::uint32_t modelTypeHash, VxComponentCreator creator);

template <typename Model, typename Kind>
void registerComponentKind()
{
    registerComponentKind(Model::staticTypeHash(), createComponentOfKind<Kind>);
}
