/*
 * Stores a three-axis value, adds per-state curves on top of it and converts both to and from
 * their stored forms. Keys go into one curve per axis, created on demand, and reading an animated
 * value adds the sampled curves to the base value. The dictionary form covers only the value and
 * the curves; the pack form also restores the variable value and the empty flags.
 */
#include "core/attributes/VxBaseAttributeVector3D.h"

#include "core/VxDictionaryForm.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

VxBaseAttributeVector3D::VxBaseAttributeVector3D(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeAxes<engine::Vec3, 3>(name, model, variable)
{
}

VxBaseAttributeVector3D::VxBaseAttributeVector3D(const std::string& name, VxModel* model,
                                                 const VxBaseAttributeVector3D& source)
    : VxBaseAttributeAxes<engine::Vec3, 3>(name, model, source)
{
}

void VxBaseAttributeVector3D::unpackAttributes(const VxPackContext& context)
{
    unpackValue(context);
    VxAttribute::unpackAttributes(context);
    unpackVariableValue(context);
    unpackEmptyFlags(context);
    unpackCurves(context);
}

std::vector<VxAnimationCurve*> VxBaseAttributeVector3D::animations(std::int32_t state) const
{
    std::vector<VxAnimationCurve*> curves;
    for (const VxCurveMap& axis : m_curves) {
        auto found = axis.find(state);
        // The null keeps the place of a missing curve, so index 0, 1 and 2 stand for X, Y and Z
        // whatever is animated.
        curves.push_back(found == axis.end() ? nullptr : found->second.get());
    }
    return curves;
}

engine::Vec3 VxBaseAttributeVector3D::valueWithAnimation(float time, std::int32_t state) const
{
    // The curves give offsets: a value of 5 with a curve at 2 yields 7, and the stored value stays
    // as it was.
    return m_value + animatedValue(time, state);
}

void VxBaseAttributeVector3D::addAnimationKey(const engine::Vec3& vector, float time, std::int32_t state)
{
    const float components[] = {vector.x, vector.y, vector.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Indexing inserts a null entry for a new state, which has to be filled before use. The
        // entry also makes isAnimated() true.
        std::unique_ptr<VxAnimationCurve>& curve = m_curves[axis][state];
        if (!curve) {
            curve = defaultAnimationCurve();
        }
        curve->addPoint(components[axis], time, true);
    }
    // Notified after the loop, so listeners find the key on all three axes.
    notifyChanged(kValueChanged);
}

bool VxBaseAttributeVector3D::isAnimated() const
{
    for (const VxCurveMap& axis : m_curves) {
        if (!axis.empty()) {
            return true;
        }
    }
    return false;
}

void VxBaseAttributeVector3D::initWithDictionary(const engine::__Dictionary* dictionary)
{
    std::string text;
    if (dictionaryNonEmptyText(dictionary, "value", text)) {
        float components[3] = {0.0f, 0.0f, 0.0f};
        int count = 0;
        std::size_t start = 0;
        // For "{1,2,3}}" the first delimiter is at 0 and gives an empty piece, then "1", "2" and
        // "3" fill the components. The loop stops there, before the closing braces matter.
        while (count < 3 && start < text.size()) {
            std::size_t end = text.find_first_of("{,}", start);
            if (end == std::string::npos) {
                end = text.size();
            }
            // Empty pieces are not counted: "{1,,3}" yields two numbers, so the value is left
            // alone.
            if (end > start) {
                float number = 0.0f;
                engine::floatFromText(text.substr(start, end - start), number);
                components[count++] = number;
            }
            start = end + 1;
        }
        if (count == 3) {
            setValue(engine::Vec3(components[0], components[1], components[2]), true);
        }
    }
    curvesFromDictionary(dictionary);
}

engine::__Dictionary* VxBaseAttributeVector3D::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryFormat(dictionary, "value", "{%.4f,%.4f,%.4f}}", m_value.x, m_value.y, m_value.z);
    putCurvesInDictionary(dictionary);
    return dictionary;
}
