#pragma once

#include "core/VxDictionaryForm.h"
#include "core/VxFieldKeys.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Dictionary.h"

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

    // The dictionary form: "value" as "%d"; read when it holds a number.
    void initWithDictionary(const engine::__Dictionary* dictionary) override
    {
        std::string text;
        std::int32_t value = 0;
        if (dictionaryNonEmptyText(dictionary, "value", text) && engine::intFromText(text, value)) {
            m_value = value;
        }
    }
    engine::__Dictionary* toDictionary() const override
    {
        engine::__Dictionary* dictionary = engine::__Dictionary::create();
        putDictionaryFormat(dictionary, "value", "%d", m_value);
        return dictionary;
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
