#pragma once

#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttribute.h"

#include <cstdint>
#include <vector>

// The numeric attributes (float, int, unsigned, flag, key, double): a value
// with a random-variation amplitude, a range, an optional empty state and one
// animation curve per state. Setters keep value and variable value within
// the range; reading a model file stores what it reads.
template <typename T>
class VxBaseAttributeFundamental : public VxAttribute {
public:
    // Adds "value", "variableValue", "isEmpty" and "animations".
    void collectKeys() override;
    // Writes "overridden", "value", "variableValue", "isEmpty" and, with
    // curves, "animations".
    void packAttributes(VxPackContext& context) override;
    // Reads the same keys as stored: no clamping, no notice. A non-empty
    // "animations" replaces every curve.
    void unpackAttributes(const VxPackContext& context) override;
    // The dictionary form: "value" and "variableValue" read when they hold a
    // non-empty number text (a malformed one leaves the field), clamped and
    // stored silently; "isEmpty" as a flag (false when absent or empty); an
    // "animations" array replaces every curve, also with none.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // "value" and "variableValue" ("%f" float and double, "%d" int, "%u"
    // unsigned and flag), "isEmpty" ("%d"), "animations" with curves.
    engine::__Dictionary* toDictionary() const override;
    // The state's curve, or nothing.
    std::vector<VxAnimationCurve*> animations(std::int32_t state) const override;
    // setAnimation with the first curve (std::out_of_range when the list is
    // empty); takes ownership of the curves handed over.
    void setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t state) override;

    T value() const { return m_value; }
    T variableValue() const { return m_variableValue; }
    T minimum() const { return m_minimum; }
    T maximum() const { return m_maximum; }
    bool emptyAllowed() const { return m_emptyAllowed; }
    // Empty only when emptiness is allowed and the empty flag is set.
    bool isEmpty() const { return m_emptyAllowed && m_isEmpty; }
    // The empty flag as stored.
    bool isEmptyFlag() const { return m_isEmpty; }
    const VxCurveMap& curves() const { return m_animations; }

    // Clamps (a NaN becomes the minimum) and stores; notifies only a change.
    void setValue(T value, bool silent);
    void setVariableValue(T value, bool silent);
    // Change one bound and re-clamp value and variable value, silently.
    void setMinimum(T minimum);
    void setMaximum(T maximum);
    // Forbidding emptiness also clears the empty flag; no notice.
    void setEmptyAllowed(bool allowed);
    void setEmpty(bool empty) { m_isEmpty = empty; }

    // The state's curve at the time, or 0 without a curve for the state.
    float curveValueAt(float time, std::int32_t state) const;
    // Replaces the state's curve (taking ownership; null removes it); the old
    // one is deleted when deleteOld is set. Notifies kValueChanged.
    void setAnimation(VxAnimationCurve* curve, std::int32_t state, bool deleteOld);

protected:
    VxBaseAttributeFundamental(const std::string& name, VxModel* model, int variable);
    VxBaseAttributeFundamental(const std::string& name, VxModel* model, const VxBaseAttributeFundamental& source);

private:
    T clamp(T value) const;
    // Stores the clamped value in the field; notifies only a change.
    void setClamped(T& field, T value, bool silent);

    T m_value{};
    T m_variableValue{};
    T m_minimum;
    T m_maximum;
    bool m_emptyAllowed = false;
    bool m_isEmpty = false;
    VxCurveMap m_animations;
};

extern template class VxBaseAttributeFundamental<float>;
extern template class VxBaseAttributeFundamental<std::int32_t>;
extern template class VxBaseAttributeFundamental<std::uint32_t>;
extern template class VxBaseAttributeFundamental<bool>;
extern template class VxBaseAttributeFundamental<double>;
