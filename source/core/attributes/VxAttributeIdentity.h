/*
 * Two macros write the identity methods of a concrete attribute class, one placed in the class
 * body and the other in its source file. Through them, code holding a base pointer can ask for the
 * class name and type hash, or clone the object under a new name for a given model. A class that
 * uses them needs a (name, model, source) constructor taking its own type, since the generated
 * clone calls it. The declaring macro leaves the access public, so what follows it is public until
 * another specifier.
 */
#pragma once

#include "core/VxTypeHash.h"

#include <cstdint>
#include <string>

// The identity operations every final attribute class has: its class-name
// text, its type hash and the clone made by its copy construction
// (Class(name, model, source)).
#define VX_DECLARE_ATTRIBUTE_IDENTITY()                                                                                \
public:                                                                                                                \
    std::string className() const override;                                                                            \
    std::uint32_t typeHash() const override;                                                                           \
    static std::uint32_t staticTypeHash();                                                                             \
    VxBaseAttribute* clone(const std::string& name, VxModel* model) const override;

// A subclass must use the macros itself, or it inherits a clone() that builds only the parent
// class; VxAttributeKey repeats them although VxAttributeInt has them. As a member, clone() can
// reach the protected copying constructor. typeHash() forwards to the static version, so an
// instance and its class give the same hash.
#define VX_DEFINE_ATTRIBUTE_IDENTITY(Class, classNameText)                                                             \
    std::string Class::className() const                                                                               \
    {                                                                                                                  \
        return classNameText;                                                                                          \
    }                                                                                                                  \
    std::uint32_t Class::typeHash() const                                                                              \
    {                                                                                                                  \
        return staticTypeHash();                                                                                       \
    }                                                                                                                  \
    std::uint32_t Class::staticTypeHash()                                                                              \
    {                                                                                                                  \
        return typeHashOf<Class>();                                                                                    \
    }                                                                                                                  \
    VxBaseAttribute* Class::clone(const std::string& name, VxModel* model) const                                       \
    {                                                                                                                  \
        return new Class(name, model, *this);                                                                          \
    }
