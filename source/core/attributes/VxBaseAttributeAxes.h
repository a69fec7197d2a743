#pragma once

#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttributeValue.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <vector>

class VxKeyName;

// What the point and the 3D vector attributes share, per axis: a value
// with a variable value (the spread of a random value around it), a range
// that setters clamp to, one empty flag and one map of curves per state.
// V is engine::Vec2 (N = 2) or engine::Vec3 (N = 3).
template <typename V, int N>
class VxBaseAttributeAxes : public VxAttributeValue<V> {
public:
    // The base keys, "value", "variableValue" and each axis's empty flag
    // and curve list.
    void collectKeys() override;
    // "overridden", "value", "variableValue", the axes' empty flags as they
    // are, and the curve lists of the axes that have curves.
    void packAttributes(VxPackContext& context) override;
    // For each axis in order, setAnimation of the entry (std::out_of_range
    // when the list is short, after the entries present); takes ownership.
    void setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t state) override;

    const V& variableValue() const { return m_variableValue; }
    const V& minimum() const { return m_minimum; }
    const V& maximum() const { return m_maximum; }
    bool emptyAllowed() const { return m_emptyAllowed; }
    bool isAxisEmpty(int axis) const { return m_isEmpty[axis]; }
    void setAxisEmpty(int axis, bool empty) { m_isEmpty[axis] = empty; }
    const VxCurveMap& curves(int axis) const { return m_curves[axis]; }

    // Clamps each axis (a NaN becomes the minimum); stores and notifies only
    // when a component changes.
    void setValue(const V& value, bool silent);
    void setVariableValue(const V& value, bool silent);
    // Change the range and re-clamp value and variable value, silently.
    void setMinimum(const V& minimum);
    void setMaximum(const V& maximum);
    // Forbidding emptiness clears the axis flags, one notice per flag
    // cleared when emptiness was allowed (unless silent).
    void setEmptyAllowed(bool allowed, bool silent);
    // value + (r / 32767 * 2 - 1) * variableValue per axis; the draws are
    // taken last axis first.
    V randomValue() const;
    // Each axis's curve of the state at the time; 0 on axes without one.
    V animatedValue(float time, std::int32_t state) const;
    // Replaces one axis's curve of a state (taking ownership; null removes);
    // the curve already stored there only notifies.
    void setAxisAnimation(int axis, VxAnimationCurve* curve, std::int32_t state);

protected:
    VxBaseAttributeAxes(const std::string& name, VxModel* model, int variable);
    VxBaseAttributeAxes(const std::string& name, VxModel* model, const VxBaseAttributeAxes& source);

    // Readers of one key each: absent keys leave their fields.
    void unpackValue(const VxPackContext& context);
    void unpackVariableValue(const VxPackContext& context);
    void unpackEmptyFlags(const VxPackContext& context);
    // A non-empty curve list replaces every curve of its axis.
    void unpackCurves(const VxPackContext& context);
    // The dictionary form of the curve lists: an "animationsX" (Y, Z) array
    // replaces every curve of its axis, also with none; writing puts the
    // lists of the axes that have curves.
    void curvesFromDictionary(const engine::__Dictionary* dictionary);
    void putCurvesInDictionary(engine::__Dictionary* dictionary) const;

    V m_variableValue;
    V m_minimum;
    V m_maximum;
    bool m_emptyAllowed = false;
    bool m_isEmpty[N] = {};
    VxCurveMap m_curves[N];

private:
    V clamp(const V& value) const;
    void setClamped(V& field, const V& value, bool silent);
    static void unpackVector(const VxPackContext& context, const VxKeyName& key, V& field);
};

extern template class VxBaseAttributeAxes<engine::Vec2, 2>;
extern template class VxBaseAttributeAxes<engine::Vec3, 3>;
