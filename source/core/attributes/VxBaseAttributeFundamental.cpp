/*
 * Holds the shared behaviour of single-number attributes, compiled for five numeric types. Setters
 * and the dictionary reader clamp to the range, while reading a packed record stores the numbers
 * as they come. Curves are kept in a map keyed by state, which owns them; setAnimation can hand an
 * old curve back to the caller. The numberText and numberFromText overloads let one template body
 * write and parse each type's text.
 */
#include "core/attributes/VxBaseAttributeFundamental.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

#include <limits>

// The full range of T is the start: false to true for bool, 0 upwards for the unsigned type. For
// float and double the bounds are finite, so a setter given infinity stores the largest finite
// number.
template <typename T>
VxBaseAttributeFundamental<T>::VxBaseAttributeFundamental(const std::string& name, VxModel* model, int variable)
    : VxAttribute(name, model, variable), m_minimum(std::numeric_limits<T>::lowest()),
      m_maximum(std::numeric_limits<T>::max())
{
}

// The empty flag is copied only when the source allows emptiness, so a dormant flag does not come
// back to life in the copy.
template <typename T>
VxBaseAttributeFundamental<T>::VxBaseAttributeFundamental(const std::string& name, VxModel* model,
                                                          const VxBaseAttributeFundamental& source)
    : VxAttribute(name, model, source), m_value(source.m_value), m_variableValue(source.m_variableValue),
      m_minimum(source.m_minimum), m_maximum(source.m_maximum), m_emptyAllowed(source.m_emptyAllowed),
      m_isEmpty(source.m_emptyAllowed && source.m_isEmpty), m_animations(source.m_animations.copy())
{
}

template <typename T>
T VxBaseAttributeFundamental<T>::clamp(T value) const
{
    // The test is written so that NaN fails it and becomes the minimum. With a range of 0 to 5, 9
    // becomes 5 and -2 becomes 0. If the bounds cross, the maximum wins, because it is applied
    // last.
    T raised = value > m_minimum ? value : m_minimum;
    return raised > m_maximum ? m_maximum : raised;
}

template <typename T>
void VxBaseAttributeFundamental<T>::setClamped(T& field, T value, bool silent)
{
    T clamped = clamp(value);
    // A NaN that came in from a record differs from every number, so the next setter call replaces
    // it and counts as a change.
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
    // Both fields share the range, so raising the minimum to 2 also lifts a variation of 0 to 2.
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
    // Without this, a flag set earlier would make the attribute empty again as soon as emptiness
    // was allowed once more.
    if (!allowed) {
        m_isEmpty = false;
    }
    m_emptyAllowed = allowed;
}

template <typename T>
float VxBaseAttributeFundamental<T>::curveValueAt(float time, std::int32_t state) const
{
    const VxAnimationCurve* curve = m_animations.find(state);
    // The curve's float is returned as it is, neither converted to T nor clamped to the range.
    return curve == nullptr ? 0.0f : curve->valueAt(time);
}

template <typename T>
void VxBaseAttributeFundamental<T>::setAnimation(VxAnimationCurve* curve, std::int32_t state, bool deleteOld)
{
    if (VxAnimationCurve* present = m_animations.find(state)) {
        // Going on with the same curve would delete it, or release it from the map, before storing
        // it again, so only the notice is sent.
        if (present == curve) {
            notifyChanged(kValueChanged);
            return;
        }
        VxCurveMap& curves = m_animations.edit();
        auto found = curves.find(state);
        if (!deleteOld) {
            // release() empties the owning pointer, so the erase below does not delete the old
            // curve. The caller must already hold that pointer and is now its owner.
            found->second.release();
        }
        curves.erase(found);
    }
    // The old entry is gone by now, which matters because emplace would not replace it.
    if (curve) {
        m_animations.edit().emplace(state, std::unique_ptr<VxAnimationCurve>(curve));
    }
    notifyChanged(kValueChanged);
}

template <typename T>
std::vector<VxAnimationCurve*> VxBaseAttributeFundamental<T>::animations(std::int32_t state) const
{
    VxAnimationCurve* curve = m_animations.find(state);
    if (curve == nullptr) {
        return {};
    }
    return {curve};
}

template <typename T>
void VxBaseAttributeFundamental<T>::setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t state)
{
    // at(0) throws on an empty list before anything has changed. The state's previous curve is
    // deleted unless it is the one handed in.
    setAnimation(curves.at(0), state, true);
    // Only one curve per state can be kept, so the rest of the list, now owned here, is deleted.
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
        m_animations.map().begin()->second->collectKeys();
    }
}

template <typename T>
void VxBaseAttributeFundamental<T>::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", m_value);
    context.put("variableValue", m_variableValue);
    // The effective state is written, not the raw flag: a flag set while emptiness is forbidden is
    // stored as false.
    context.put("isEmpty", isEmpty());
    if (!m_animations.empty()) {
        packCurveMap(m_animations.map(), context, "animations");
    }
}

template <typename T>
void VxBaseAttributeFundamental<T>::unpackAttributes(const VxPackContext& context)
{
    // These reads bypass the setters, so with a maximum of 10 a stored 25 stays 25 until a setter
    // or a new bound clamps it.
    context.get(vxfield::value, m_value);
    context.get(vxfield::variableValue, m_variableValue);
    context.get(vxfield::isEmpty, m_isEmpty);
    if (const msgpack::object* animations = context.find(vxfield::animations)) {
        VxCurveMap curves = unpackCurveMap(*animations);
        // An empty list leaves the present curves alone; initWithDictionary treats an empty array
        // as a request to clear them.
        if (animations->via.array.size > 0) {
            m_animations.assign(std::move(curves));
        }
    }
    VxAttribute::unpackAttributes(context);
}

namespace {

// The dictionary texts of the numeric kinds.
std::string numberText(float value)
{
    // Six decimals are kept, so a magnitude below 0.0000005 is written as zero and does not
    // survive a round trip.
    return engine::formatText("%f", static_cast<double>(value));
}
std::string numberText(double value)
{
    return engine::formatText("%f", value);
}
std::string numberText(std::int32_t value)
{
    return engine::formatText("%d", value);
}
std::string numberText(std::uint32_t value)
{
    return engine::formatText("%u", value);
}
std::string numberText(bool value)
{
    return engine::formatText("%u", value ? 1u : 0u);
}

bool numberFromText(const std::string& text, float& value)
{
    return engine::floatFromText(text, value);
}
bool numberFromText(const std::string& text, double& value)
{
    return engine::doubleFromText(text, value);
}
bool numberFromText(const std::string& text, std::int32_t& value)
{
    return engine::intFromText(text, value);
}
bool numberFromText(const std::string& text, std::uint32_t& value)
{
    return engine::uintFromText(text, value);
}
bool numberFromText(const std::string& text, bool& value)
{
    // No text counts as malformed for a flag, so any non-empty text reaches the setter, unlike the
    // numeric overloads, which can refuse.
    value = engine::__String(text).boolValue();
    return true;
}

} // namespace

template <typename T>
void VxBaseAttributeFundamental<T>::initWithDictionary(const engine::__Dictionary* dictionary)
{
    if (dictionary == nullptr) {
        return;
    }
    std::string text;
    T number{};
    if (dictionaryNonEmptyText(dictionary, "value", text) && numberFromText(text, number)) {
        // The setter clamps to the range in force at this moment: with a maximum of 10, the text
        // "25" is stored as 10.
        setValue(number, true);
    }
    if (dictionaryNonEmptyText(dictionary, "variableValue", text) && numberFromText(text, number)) {
        setVariableValue(number, true);
    }
    const engine::__String* empty = dictionaryText(dictionary, "isEmpty");
    // A missing entry resets the flag to false, whereas unpackAttributes passes the current flag
    // to its read. The flag is stored even while emptiness is forbidden.
    m_isEmpty = empty != nullptr && empty->boolValue();
    if (dictionary->objectForKey("animations") != nullptr) {
        if (engine::__Array* animations = arrayForKey(dictionary, "animations")) {
            m_animations.assign(curveMapFromDictionary(animations));
        }
    }
}

template <typename T>
engine::__Dictionary* VxBaseAttributeFundamental<T>::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryText(dictionary, "value", numberText(m_value));
    putDictionaryText(dictionary, "variableValue", numberText(m_variableValue));
    putDictionaryFormat(dictionary, "isEmpty", "%d", isEmpty() ? 1 : 0);
    // A null result means no curve list, and the key is then left out.
    if (engine::__Array* animations = curveMapToDictionary(m_animations.map())) {
        dictionary->setObject(animations, "animations");
    }
    return dictionary;
}

// Another numeric type needs a line here, an extern declaration in the header, and numberText and
// numberFromText overloads that accept it.
template class VxBaseAttributeFundamental<float>;
template class VxBaseAttributeFundamental<std::int32_t>;
template class VxBaseAttributeFundamental<std::uint32_t>;
template class VxBaseAttributeFundamental<bool>;
template class VxBaseAttributeFundamental<double>;
