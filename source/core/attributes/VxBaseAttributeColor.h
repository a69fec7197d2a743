#pragma once

#include "core/attributes/VxAttributeValue.h"
#include "engine/base/Color4F.h"

// A colour (r, g, b, a floats on the 0 to 255 scale), (0, 0, 0, 255) by
// default, stored as an array of exactly 4 numbers.
class VxBaseAttributeColor : public VxAttributeValue<engine::Color4F> {
public:
    void packAttributes(VxPackContext& context) override;
    // Reads "value" as stored, without notice.
    void unpackAttributes(const VxPackContext& context) override;

protected:
    VxBaseAttributeColor(const std::string& name, VxModel* model);
    VxBaseAttributeColor(const std::string& name, VxModel* model, const VxBaseAttributeColor& source);
};
