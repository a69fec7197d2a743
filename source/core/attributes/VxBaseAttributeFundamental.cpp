#include "core/attributes/VxBaseAttributeFundamental.h"
#include "core/VxFieldKeys.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"

#include <limits>

template <typename T>
VxBaseAttributeFundamental<T>::VxBaseAttributeFundamental(const std::string& name, VxModel* model, int variable)
    : VxAttribute(name, model, variable),
      m_minimum(std::numeric_limits<T>::lowest()),
      m_maximum(std::numeric_limits<T>::max())
{
}

template <typename T>
VxBaseAttributeFundamental<T>::VxBaseAttributeFundamental(const std::string& name, VxModel* model,
                                                          const VxBaseAttributeFundamental& source)
    : VxAttribute(name, model, source),
      m_value(source.m_value),
      m_variableValue(source.m_variableValue),
      m_minimum(source.m_minimum),
      m_maximum(source.m_maximum),
      m_emptyAllowed(source.m_emptyAllowed),
      m_isEmpty(source.m_emptyAllowed && source.m_isEmpty),
      m_animations(copyCurveMap(source.m_animations))
{
}

template <typename T>
T VxBaseAttributeFundamental<T>::clamp(T value) const
{
    T raised = value > m_minimum ? value : m_minimum;
    return raised > m_maximum ? m_maximum : raised;
}

template <typename T>
void VxBaseAttributeFundamental<T>::setClamped(T& field, T value, bool silent)
{
    T clamped = clamp(value);
    if (clamped != field) {
        field = clamped;
        if (!silent) {
            notifyChanged(kValueChanged);
        }
    }
}

template <typename T>
void VxBaseAttributeFundamental<T>::setValue(T value, bool silent)
{
    setClamped(m_value, value, silent);
}

template <typename T>
void VxBaseAttributeFundamental<T>::setVariableValue(T value, bool silent)
{
    setClamped(m_variableValue, value, silent);
}

template <typename T>
void VxBaseAttributeFundamental<T>::setMinimum(T minimum)
{
    m_minimum = minimum;
    m_value = clamp(m_value);
    m_variableValue = clamp(m_variableValue);
}

template <typename T>
void VxBaseAttributeFundamental<T>::setMaximum(T maximum)
{
    m_maximum = maximum;
    m_value = clamp(m_value);
    m_variableValue = clamp(m_variableValue);
}

template <typename T>
void VxBaseAttributeFundamental<T>::setEmptyAllowed(bool allowed)
{
    if (!allowed) {
        m_isEmpty = false;
    }
    m_emptyAllowed = allowed;
}

template <typename T>
float VxBaseAttributeFundamental<T>::curveValueAt(float time, std::int32_t state) const
{
    auto found = m_animations.find(state);
    return found == m_animations.end() ? 0.0f : found->second->valueAt(time);
}

template <typename T>
void VxBaseAttributeFundamental<T>::setAnimation(VxAnimationCurve* curve, std::int32_t state, bool deleteOld)
{
    auto found = m_animations.find(state);
    if (found != m_animations.end()) {
        if (found->second.get() == curve) {
            notifyChanged(kValueChanged);
            return;
        }
        if (!deleteOld) {
            found->second.release();
        }
        m_animations.erase(found);
    }
    if (curve) {
        m_animations.emplace(state, std::unique_ptr<VxAnimationCurve>(curve));
    }
    notifyChanged(kValueChanged);
}

template <typename T>
std::vector<VxAnimationCurve*> VxBaseAttributeFundamental<T>::animations(std::int32_t state) const
{
    auto found = m_animations.find(state);
    if (found == m_animations.end()) {
        return {};
    }
    return {found->second.get()};
}

template <typename T>
void VxBaseAttributeFundamental<T>::setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t state)
{
    setAnimation(curves.at(0), state, true);
    for (std::size_t i = 1; i < curves.size(); ++i) {
        delete curves[i];
    }
}

template <typename T>
void VxBaseAttributeFundamental<T>::collectKeys()
{
    VxAttribute::collectKeys();
    addCollectedKeyName("value");
    addCollectedKeyName("variableValue");
    addCollectedKeyName("isEmpty");
    addCollectedKeyName("animations");
    if (!m_animations.empty()) {
        // Every curve writes the same names.
        m_animations.begin()->second->collectKeys();
    }
}

template <typename T>
void VxBaseAttributeFundamental<T>::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", m_value);
    context.put("variableValue", m_variableValue);
    context.put("isEmpty", isEmpty());
    if (!m_animations.empty()) {
        packCurveMap(m_animations, context, "animations");
    }
}

template <typename T>
void VxBaseAttributeFundamental<T>::unpackAttributes(const VxPackContext& context)
{
    context.get(vxfield::value, m_value);
    context.get(vxfield::variableValue, m_variableValue);
    context.get(vxfield::isEmpty, m_isEmpty);
    if (const msgpack::object* animations = context.find(vxfield::animations)) {
        VxCurveMap curves = unpackCurveMap(*animations);
        if (animations->via.array.size > 0) {
            m_animations = std::move(curves);
        }
    }
    VxAttribute::unpackAttributes(context);
}

template class VxBaseAttributeFundamental<float>;
template class VxBaseAttributeFundamental<std::int32_t>;
template class VxBaseAttributeFundamental<std::uint32_t>;
template class VxBaseAttributeFundamental<bool>;
template class VxBaseAttributeFundamental<double>;
