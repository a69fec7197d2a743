#pragma once

#include "core/attributes/VxBaseAttributeAxes.h"

// A 2D point with a variable value, a per-axis range, empty flags per axis
// and curves per axis and state.
class VxBaseAttributePoint : public VxBaseAttributeAxes<engine::Vec2, 2> {
public:
    // Reads "variableValue", the empty flags, the curve lists, then
    // "value" and "overridden", as stored: no clamping, no notice.
    void unpackAttributes(const VxPackContext& context) override;
    // The dictionary form: "value" and "variableValue" as "{%.3f,%.3f}" (the
    // variable value only when both axes are nonzero), "isXEmpty" and
    // "isYEmpty" as "%d", and the axes' curve lists. Reading clamps the
    // points and stores them silently (a malformed text leaves the field);
    // an absent flag reads as false.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    engine::__Dictionary* toDictionary() const override;
    // The state's X curve, then its Y curve, each only when present.
    std::vector<VxAnimationCurve*> animations(std::int32_t state) const override;

    bool isXEmpty() const { return m_isEmpty[0]; }
    bool isYEmpty() const { return m_isEmpty[1]; }
    // Sets both axis flags; notifies once when something changed, emptiness
    // is allowed and the call is not silent.
    void setEmpty(bool empty, bool silent);

protected:
    VxBaseAttributePoint(const std::string& name, VxModel* model, int variable);
    VxBaseAttributePoint(const std::string& name, VxModel* model, const VxBaseAttributePoint& source);
};
