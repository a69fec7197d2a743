#pragma once

#include "core/VxKeyTable.h"
#include "core/attributes/VxAttribute.h"

// An attribute that holds one value of type T directly; only a base of the
// text, rectangle, size, colour, point and vector attributes.
template <typename T>
class VxAttributeValue : public VxAttribute {
public:
    // The base keys and "value".
    void collectKeys() override
    {
        VxAttribute::collectKeys();
        addCollectedKeyName("value");
    }

    const T& value() const { return m_value; }
    // Direct access for the owning model's code: no clamping, no notice.
    T& value() { return m_value; }

protected:
    VxAttributeValue(const std::string& name, VxModel* model, int variable, const T& value = T())
        : VxAttribute(name, model, variable), m_value(value)
    {
    }
    VxAttributeValue(const std::string& name, VxModel* model, const VxAttributeValue& source)
        : VxAttribute(name, model, source), m_value(source.m_value)
    {
    }

    T m_value;
};
