#pragma once

#include "core/attributes/VxAttributeValue.h"
#include "engine/math/Rect.h"

// A rectangle (origin x, origin y, width, height), stored as an array of exactly 4 numbers.
class VxAttributeRect : public VxAttributeValue<engine::Rect> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeRect(const std::string& name, VxModel* model);

    void packAttributes(VxPackContext& context) override;
    // Reads "value" as stored, without notice.
    void unpackAttributes(const VxPackContext& context) override;
    // "value": "{{%.2f,%.2f},{%.2f,%.2f}}"; read when it holds that form,
    // stored silently.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    engine::__Dictionary* toDictionary() const override;

protected:
    VxAttributeRect(const std::string& name, VxModel* model, const VxAttributeRect& source);
};
