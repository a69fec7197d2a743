#pragma once

#include "core/attributes/VxAttributeValue.h"
#include "engine/math/Size.h"

// A size (width, height), stored as an array of exactly 2 numbers.
class VxAttributeSize : public VxAttributeValue<engine::Size> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeSize(const std::string& name, VxModel* model);

    void packAttributes(VxPackContext& context) override;
    // Reads "value" as stored, without notice.
    void unpackAttributes(const VxPackContext& context) override;
    // "value": "{%.2f,%.2f}"; read when it holds that form, stored silently.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    engine::__Dictionary* toDictionary() const override;

protected:
    VxAttributeSize(const std::string& name, VxModel* model, const VxAttributeSize& source);
};
