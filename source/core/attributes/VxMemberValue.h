#pragma once

#include <type_traits>

// The value of a model's attribute member, or the value type's default when
// the member is empty (a copy whose source had no attribute of that name and
// class). Works for every attribute with a value(): numbers, flags, texts,
// points, sizes, and the referenced model of a reference attribute.
template <typename A>
auto valueOf(const A* attribute) -> std::decay_t<decltype(attribute->value())>
{
    using Value = std::decay_t<decltype(attribute->value())>;
    return attribute ? Value(attribute->value()) : Value();
}

// What a getter of a model answers, or the value type's default when the
// model is empty (an object whose asset is missing or of another class).
template <typename M, typename Getter>
auto valueFrom(const M& model, Getter getter) -> std::decay_t<decltype(((*model).*getter)())>
{
    using Value = std::decay_t<decltype(((*model).*getter)())>;
    return model ? Value(((*model).*getter)()) : Value();
}
