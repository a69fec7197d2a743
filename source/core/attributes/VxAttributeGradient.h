#pragma once

#include "core/attributes/VxAttribute.h"
#include "engine/base/Color4F.h"

#include <cstdint>
#include <unordered_map>

// Colour stops: a colour per position (positions compare as floats, so 0 and
// -0 are one stop), stored under "gradients" as {"pos", "color"} maps. Stops
// are only added or recoloured, never removed. The marker is a plain number
// that models may set; copies take it over, nothing stores it.
class VxAttributeGradient : public VxAttribute {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    using Stops = std::unordered_map<float, engine::Color4F>;

    VxAttributeGradient(const std::string& name, VxModel* model);

    // The base keys, "pos", "color" and "gradients".
    void collectKeys() override;
    // "gradients" only when there are stops.
    void packAttributes(VxPackContext& context) override;
    // Adds or recolours the stops the record names; the others stay.
    void unpackAttributes(const VxPackContext& context) override;
    // "gradients": one dictionary per stop with "pos", "r", "g", "b", "a"
    // ("%f"; a missing or malformed entry is 0); absent without stops.
    // Reading sets each named stop silently; the others stay.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    engine::__Dictionary* toDictionary() const override;

    const Stops& stops() const { return m_stops; }
    // Sets the colour of the stop at exactly that position, adding it when
    // missing; notifies unless silent (also when the colour was the same).
    void setStop(float position, const engine::Color4F& color, bool silent);
    // The colour of the stop at exactly that position, or opaque black
    // (0, 0, 0, 1) when there is none; never interpolated.
    engine::Color4F stopColor(float position) const;
    std::int32_t marker() const { return m_marker; }
    void setMarker(std::int32_t marker) { m_marker = marker; }

protected:
    VxAttributeGradient(const std::string& name, VxModel* model, const VxAttributeGradient& source);

private:
    Stops m_stops;
    std::int32_t m_marker = 0;
};
