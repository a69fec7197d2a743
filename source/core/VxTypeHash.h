#pragma once

#include <cstdint>

// Type hashes of the model and attribute classes. Each class takes one number
// from a process-wide counter the first time its static type hash is asked
// for (a function-local static, so the first call is guarded and later calls
// read it without a lock). Distinct classes therefore always get distinct
// hashes; the values are never stored or sent anywhere.
std::uint32_t nextTypeHash();

// The static type hash of a class: taken once, on the first call.
template <typename Class>
std::uint32_t typeHashOf()
{
    static const std::uint32_t hash = nextTypeHash();
    return hash;
}
