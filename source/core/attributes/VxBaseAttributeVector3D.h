#pragma once

#include "core/attributes/VxBaseAttributeAxes.h"

// A 3D vector with a variable value, a per-axis range, empty flags per axis
// and curves per axis and state.
class VxBaseAttributeVector3D : public VxBaseAttributeAxes<engine::Vec3, 3> {
public:
    // Reads "value" and "overridden", then "variableValue", the empty flags
    // and the curve lists, as stored: no clamping, no notice.
    void unpackAttributes(const VxPackContext& context) override;
    // The dictionary form: "value" as "{%.4f,%.4f,%.4f}}" (two closing
    // braces, as the data has it) and the axes' curve lists. Reading splits
    // "value" at "{", "," and "}" and takes the first three pieces (a piece
    // that is no number is 0; fewer than three leave the value), clamped and
    // stored silently.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    engine::__Dictionary* toDictionary() const override;
    // Always three entries X, Y, Z; null for an axis without a curve.
    std::vector<VxAnimationCurve*> animations(std::int32_t state) const override;

    bool isXEmpty() const { return m_isEmpty[0]; }
    bool isYEmpty() const { return m_isEmpty[1]; }
    bool isZEmpty() const { return m_isEmpty[2]; }

    // The value plus the state's curves at the time, axis by axis.
    engine::Vec3 valueWithAnimation(float time, std::int32_t state) const;
    // Adds a smoothed key at the time to the state's three curves (new
    // default curves where an axis has none), then notifies once.
    void addAnimationKey(const engine::Vec3& vector, float time, std::int32_t state);
    // True when any axis holds a curve, for any state.
    bool isAnimated() const;
    bool hasAnimations() const { return isAnimated(); }

protected:
    VxBaseAttributeVector3D(const std::string& name, VxModel* model, int variable);
    // The copy form: value, variable value, range, empty flags and curves.
    VxBaseAttributeVector3D(const std::string& name, VxModel* model, const VxBaseAttributeVector3D& source);
};
