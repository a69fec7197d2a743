/*
 * Implements the per-axis logic once for 2D and 3D vectors, with component() turning an axis index
 * into the matching float. Setters pass through clamp(), while the unpack functions write the
 * fields directly, so a record can put a value outside the range until a setter or a new bound
 * clamps it. Each axis has its own map of curves keyed by state, and an axis without a curve for a
 * state simply has no entry. The dictionary functions here cover only the curves.
 */
#include "core/attributes/VxBaseAttributeAxes.h"

#include "core/VxDictionaryForm.h"
#include "core/VxFieldKeys.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/VxRandom.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"

#include <limits>

namespace {

// Indexed by axis, so the order must stay x, y, z and match the arrays used for reading below. The
// 2D form uses only the first two entries.
const char* const kEmptyKeys[] = {"isXEmpty", "isYEmpty", "isZEmpty"};
const char* const kCurveKeys[] = {"animationsX", "animationsY", "animationsZ"};
// The same names, for reading.
const VxKeyName kEmptyFields[] = {VxKeyName("isXEmpty"), VxKeyName("isYEmpty"), VxKeyName("isZEmpty")};
const VxKeyName kCurveFields[] = {VxKeyName("animationsX"), VxKeyName("animationsY"), VxKeyName("animationsZ")};

// Every index other than 0 gives y, so callers must keep the axis below the vector's size; no
// check is made here.
float& component(engine::Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float component(const engine::Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float& component(engine::Vec3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

float component(const engine::Vec3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The element order is the axis order, which unpackVector relies on when it assigns the numbers
// back by index.
std::vector<msgpack::object> toArray(const engine::Vec2& v)
{
    return floatArray({v.x, v.y});
}

std::vector<msgpack::object> toArray(const engine::Vec3& v)
{
    return floatArray({v.x, v.y, v.z});
}

} // namespace

template <typename V, int N>
VxBaseAttributeAxes<V, N>::VxBaseAttributeAxes(const std::string& name, VxModel* model, int variable)
    : VxAttributeValue<V>(name, model, variable)
{
    // The starting range spans all finite floats. lowest() is needed for the bottom end, because
    // min() is the smallest positive normal float and would push zero and negative values up.
    for (int axis = 0; axis < N; ++axis) {
        component(m_minimum, axis) = std::numeric_limits<float>::lowest();
        component(m_maximum, axis) = std::numeric_limits<float>::max();
    }
}

template <typename V, int N>
VxBaseAttributeAxes<V, N>::VxBaseAttributeAxes(const std::string& name, VxModel* model,
                                               const VxBaseAttributeAxes& source)
    : VxAttributeValue<V>(name, model, source), m_variableValue(source.m_variableValue), m_minimum(source.m_minimum),
      m_maximum(source.m_maximum), m_emptyAllowed(source.m_emptyAllowed)
{
    for (int axis = 0; axis < N; ++axis) {
        // A flag that was set while the source forbade emptiness is not carried over, so the copy
        // does not turn empty if emptiness is allowed on it later.
        m_isEmpty[axis] = source.m_emptyAllowed && source.m_isEmpty[axis];
        m_curves[axis] = source.m_curves[axis].copy();
    }
}

template <typename V, int N>
V VxBaseAttributeAxes<V, N>::clamp(const V& value) const
{
    V clamped;
    for (int axis = 0; axis < N; ++axis) {
        const float v = component(value, axis);
        const float minimum = component(m_minimum, axis);
        const float maximum = component(m_maximum, axis);
        // A comparison with NaN is false, so NaN falls to the minimum. With a range of 0 to 10, -3
        // becomes 0 and 12 becomes 10. If the bounds cross, the maximum wins: minimum 5 and
        // maximum 2 turn 3 into 5 and then into 2.
        const float raised = v > minimum ? v : minimum;
        component(clamped, axis) = raised > maximum ? maximum : raised;
    }
    return clamped;
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setClamped(V& field, const V& value, bool silent)
{
    V clamped = clamp(value);
    // The comparison uses the clamped vector, so asking for 15 on an axis already at its maximum
    // of 10 is no change. Several axes changing together still give a single notice.
    if (clamped != field) {
        field = clamped;
        if (!silent) {
            this->notifyChanged(kValueChanged);
        }
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setValue(const V& value, bool silent)
{
    setClamped(this->m_value, value, silent);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setVariableValue(const V& value, bool silent)
{
    // The spread shares the value's range: with a minimum of 1, a spread of 0 is stored as 1.
    setClamped(m_variableValue, value, silent);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setMinimum(const V& minimum)
{
    m_minimum = minimum;
    // Clamping loses the earlier number. A value of 3 becomes 5 when the minimum rises to 5, and
    // stays 5 if the minimum later returns to 0.
    this->m_value = clamp(this->m_value);
    m_variableValue = clamp(m_variableValue);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setMaximum(const V& maximum)
{
    m_maximum = maximum;
    this->m_value = clamp(this->m_value);
    m_variableValue = clamp(m_variableValue);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setEmptyAllowed(bool allowed, bool silent)
{
    if (!allowed) {
        for (int axis = 0; axis < N; ++axis) {
            if (m_isEmpty[axis]) {
                m_isEmpty[axis] = false;
                // m_emptyAllowed still holds the previous setting here, which is why it is
                // assigned only after the loop. Flags set while emptiness was already forbidden
                // are cleared without a notice.
                if (m_emptyAllowed && !silent) {
                    this->notifyChanged(kValueChanged);
                }
            }
        }
    }
    m_emptyAllowed = allowed;
}

template <typename V, int N>
V VxBaseAttributeAxes<V, N>::randomValue() const
{
    V result;
    // One random number is drawn per axis, from the last to the first. Reversing the loop would
    // give the numbers of the same random sequence to different axes.
    for (int axis = N - 1; axis >= 0; --axis) {
        const float r = VxRandom::nextSignedUnit();
        // A value of 10 with a spread of 4 and a draw of -0.5 gives 8. The sum is not clamped, so
        // it can leave the range.
        component(result, axis) = component(this->m_value, axis) + r * component(m_variableValue, axis);
    }
    return result;
}

template <typename V, int N>
V VxBaseAttributeAxes<V, N>::animatedValue(float time, std::int32_t state) const
{
    V result;
    for (int axis = 0; axis < N; ++axis) {
        // The empty flags and the stored value play no part here; the result comes from the curves
        // alone.
        const VxAnimationCurve* curve = m_curves[axis].find(state);
        component(result, axis) = curve == nullptr ? 0.0f : curve->valueAt(time);
    }
    return result;
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setAxisAnimation(int axis, VxAnimationCurve* curve, std::int32_t state)
{
    VxAnimationCurve* present = m_curves[axis].find(state);
    // The map entry owns its curve, so erasing it when the same pointer is handed in would destroy
    // the curve about to be stored.
    if (present != curve) {
        if (present != nullptr) {
            m_curves[axis].edit().erase(state);
        }
        // emplace does not overwrite an existing key, so the old entry has to be gone by now. A
        // null curve leaves the state without an entry.
        if (curve) {
            m_curves[axis].edit().emplace(state, std::unique_ptr<VxAnimationCurve>(curve));
        }
    }
    this->notifyChanged(kValueChanged);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t state)
{
    for (int axis = 0; axis < N; ++axis) {
        // Each call notifies, so a 3D vector sends three notices, and listeners can see the first
        // axes replaced before the others.
        setAxisAnimation(axis, curves.at(static_cast<std::size_t>(axis)), state);
    }
    // Ownership of the whole list was taken, so curves beyond the last axis are deleted here
    // rather than leaked.
    for (std::size_t i = N; i < curves.size(); ++i) {
        delete curves[i];
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::collectKeys()
{
    VxAttributeValue<V>::collectKeys();
    addCollectedKeyName("variableValue");
    for (int axis = 0; axis < N; ++axis) {
        addCollectedKeyName(kEmptyKeys[axis]);
    }
    for (int axis = 0; axis < N; ++axis) {
        // The list name is registered even for an axis without curves, although packAttributes
        // leaves such a list out.
        addCollectedKeyName(kCurveKeys[axis]);
        if (!m_curves[axis].empty()) {
            // Every curve writes the same names.
            m_curves[axis].map().begin()->second->collectKeys();
        }
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::packAttributes(VxPackContext& context)
{
    // This calls VxAttribute directly, passing over VxAttributeValue, and writes "value" itself as
    // a float array.
    VxAttribute::packAttributes(context);
    context.put("value", toArray(this->m_value));
    context.put("variableValue", toArray(m_variableValue));
    for (int axis = 0; axis < N; ++axis) {
        context.put(kEmptyKeys[axis], m_isEmpty[axis]);
    }
    for (int axis = 0; axis < N; ++axis) {
        if (!m_curves[axis].empty()) {
            packCurveMap(m_curves[axis].map(), context, kCurveKeys[axis]);
        }
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::unpackVector(const VxPackContext& context, const VxKeyName& key, V& field)
{
    if (const msgpack::object* stored = context.find(key)) {
        // The array starts uninitialised and depends on readFloatArray to fill all N entries. The
        // numbers are then stored without clamping or notice.
        float numbers[N];
        readFloatArray(*stored, numbers, N);
        for (int axis = 0; axis < N; ++axis) {
            component(field, axis) = numbers[axis];
        }
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::unpackValue(const VxPackContext& context)
{
    unpackVector(context, vxfield::value, this->m_value);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::unpackVariableValue(const VxPackContext& context)
{
    unpackVector(context, vxfield::variableValue, m_variableValue);
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::unpackEmptyFlags(const VxPackContext& context)
{
    for (int axis = 0; axis < N; ++axis) {
        context.get(kEmptyFields[axis], m_isEmpty[axis]);
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::unpackCurves(const VxPackContext& context)
{
    for (int axis = 0; axis < N; ++axis) {
        if (const msgpack::object* list = context.find(kCurveFields[axis])) {
            VxCurveMap curves = unpackCurveMap(*list);
            // An empty list keeps the present curves, unlike an empty array in
            // curvesFromDictionary, which clears the axis. The size is read from a union, so it
            // has meaning only when the object is an array.
            if (list->via.array.size > 0) {
                m_curves[axis].assign(std::move(curves));
            }
        }
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::curvesFromDictionary(const engine::__Dictionary* dictionary)
{
    for (int axis = 0; axis < N; ++axis) {
        if (engine::__Array* curves = arrayForKey(dictionary, kCurveKeys[axis])) {
            m_curves[axis].assign(curveMapFromDictionary(curves));
        }
    }
}

template <typename V, int N>
void VxBaseAttributeAxes<V, N>::putCurvesInDictionary(engine::__Dictionary* dictionary) const
{
    for (int axis = 0; axis < N; ++axis) {
        // A null result means there is nothing to write, and the axis's key is then left out.
        if (engine::__Array* curves = curveMapToDictionary(m_curves[axis].map())) {
            dictionary->setObject(curves, kCurveKeys[axis]);
        }
    }
}

// The member definitions are visible only in this file, so each vector type needs an instantiation
// here and a matching extern declaration in the header. N must equal the number of components that
// component() can reach.
template class VxBaseAttributeAxes<engine::Vec2, 2>;
template class VxBaseAttributeAxes<engine::Vec3, 3>;
