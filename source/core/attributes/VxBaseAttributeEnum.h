#pragma once

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/VxFieldKeys.h"

#include <cstdint>

// An enumerated setting: a bare value of the enumeration E, stored as the
// signed integer "enum" (0 when a record lacks it). No range, no variation,
// no curves.
template <typename E>
class VxBaseAttributeEnum : public VxAttribute {
public:
    void collectKeys() override
    {
        VxAttribute::collectKeys();
        addCollectedKeyName("enum");
    }
    void packAttributes(VxPackContext& context) override
    {
        VxAttribute::packAttributes(context);
        context.put("enum", m_value);
    }
    void unpackAttributes(const VxPackContext& context) override
    {
        VxAttribute::unpackAttributes(context);
        std::int32_t value = 0;
        context.get(vxfield::enumeration, value);
        m_value = value;
    }

    E value() const { return static_cast<E>(m_value); }
    // Stores the value; notifies only a change.
    void setValue(E value, bool silent)
    {
        if (static_cast<std::int32_t>(value) != m_value) {
            m_value = static_cast<std::int32_t>(value);
            if (!silent) {
                notifyChanged(kValueChanged);
            }
        }
    }

protected:
    VxBaseAttributeEnum(const std::string& name, VxModel* model) : VxAttribute(name, model, 0) {}
    VxBaseAttributeEnum(const std::string& name, VxModel* model, const VxBaseAttributeEnum& source)
        : VxAttribute(name, model, source), m_value(source.m_value)
    {
    }

private:
    std::int32_t m_value = 0;
};
