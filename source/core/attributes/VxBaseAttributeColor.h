#pragma once

#include "core/attributes/VxAttributeValue.h"
#include "engine/base/Color4F.h"

// The "r", "g", "b", "a" floats of a dictionary (a missing or malformed
// channel is 0), and writing them as "%f".
engine::Color4F colorFromDictionary(const engine::__Dictionary* dictionary);
void putColorInDictionary(engine::__Dictionary* dictionary, const engine::Color4F& color);

// A colour (r, g, b, a floats on the 0 to 255 scale), (0, 0, 0, 255) by
// default, stored as an array of exactly 4 numbers.
class VxBaseAttributeColor : public VxAttributeValue<engine::Color4F> {
public:
    void packAttributes(VxPackContext& context) override;
    // Reads "value" as stored, without notice.
    void unpackAttributes(const VxPackContext& context) override;
    // "r", "g", "b", "a" as "%f"; on reading a missing or malformed channel
    // is 0, and the colour is stored silently.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    engine::__Dictionary* toDictionary() const override;

protected:
    VxBaseAttributeColor(const std::string& name, VxModel* model);
    VxBaseAttributeColor(const std::string& name, VxModel* model, const VxBaseAttributeColor& source);
};
