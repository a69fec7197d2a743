#pragma once

#include "core/attributes/VxAttributeValue.h"

#include <string>

// A text, stored under "value"; setValue cuts it to the maximum length (in
// bytes; 2147483647 unless a copy's source said otherwise).
class VxAttributeString : public VxAttributeValue<std::string> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeString(const std::string& name, VxModel* model);

    void packAttributes(VxPackContext& context) override;
    // Reads "value" (str or bin) as stored: no cut, no notice.
    void unpackAttributes(const VxPackContext& context) override;
    // "value", when present and not empty, set silently (cut to the
    // maximum length).
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // "value": the text.
    engine::__Dictionary* toDictionary() const override;

    // Sets the text, cut to the maximum length; notifies only a change.
    void setValue(const std::string& text, bool silent);
    std::int32_t maximumLength() const { return m_maximumLength; }

protected:
    VxAttributeString(const std::string& name, VxModel* model, const VxAttributeString& source);

private:
    std::int32_t m_maximumLength = 2147483647;
};
