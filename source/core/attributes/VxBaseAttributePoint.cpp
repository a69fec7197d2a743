/*
 * Loads, saves and edits a two-axis value whose empty flags and curve maps are held separately for
 * X and Y. The pack path restores the stored fields directly, while the dictionary path passes
 * both points through the silent setters and assigns the flags itself. Both paths leave the curve
 * lists to helpers of the axes base class.
 */
#include "core/attributes/VxBaseAttributePoint.h"

#include "core/VxDictionaryForm.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

VxBaseAttributePoint::VxBaseAttributePoint(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeAxes<engine::Vec2, 2>(name, model, variable)
{
}

VxBaseAttributePoint::VxBaseAttributePoint(const std::string& name, VxModel* model, const VxBaseAttributePoint& source)
    : VxBaseAttributeAxes<engine::Vec2, 2>(name, model, source)
{
}

void VxBaseAttributePoint::unpackAttributes(const VxPackContext& context)
{
    unpackVariableValue(context);
    unpackEmptyFlags(context);
    unpackCurves(context);
    unpackValue(context);
    VxAttribute::unpackAttributes(context);
}

std::vector<VxAnimationCurve*> VxBaseAttributePoint::animations(std::int32_t state) const
{
    std::vector<VxAnimationCurve*> curves;
    // An axis without a curve for the state adds nothing, so a position in the result does not
    // identify the axis: a lone Y curve comes back at index 0.
    for (const VxCurveMap& axis : m_curves) {
        auto found = axis.find(state);
        if (found != axis.end()) {
            curves.push_back(found->second.get());
        }
    }
    return curves;
}

void VxBaseAttributePoint::setEmpty(bool empty, bool silent)
{
    // Both flags must match already: with X empty and Y not, setEmpty(true) still writes both and
    // may notify.
    if (m_isEmpty[0] == empty && m_isEmpty[1] == empty) {
        return;
    }
    m_isEmpty[0] = empty;
    m_isEmpty[1] = empty;
    // The flags change even where emptiness is not allowed; only the notice is held back.
    if (m_emptyAllowed && !silent) {
        notifyChanged(kValueChanged);
    }
}

void VxBaseAttributePoint::initWithDictionary(const engine::__Dictionary* dictionary)
{
    if (dictionary == nullptr) {
        return;
    }
    std::string text;
    engine::Vec2 point;
    // The text and the point are reused for the next key, so each setter runs only after its own
    // text was found and parsed.
    if (dictionaryNonEmptyText(dictionary, "value", text) && engine::pointFromText(text, point)) {
        setValue(point, true);
    }
    if (dictionaryNonEmptyText(dictionary, "variableValue", text) && engine::pointFromText(text, point)) {
        setVariableValue(point, true);
    }
    const char* const flags[] = {"isXEmpty", "isYEmpty"};
    for (int axis = 0; axis < 2; ++axis) {
        const engine::__String* flag = dictionaryText(dictionary, flags[axis]);
        // Unlike the points, a flag is overwritten even when its key is absent, so reading clears
        // an earlier empty mark.
        m_isEmpty[axis] = flag != nullptr && flag->boolValue();
    }
    curvesFromDictionary(dictionary);
}

engine::__Dictionary* VxBaseAttributePoint::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryFormat(dictionary, "value", "{%.3f,%.3f}", m_value.x, m_value.y);
    if (m_variableValue.x != 0.0f && m_variableValue.y != 0.0f) {
        putDictionaryFormat(dictionary, "variableValue", "{%.3f,%.3f}", m_variableValue.x, m_variableValue.y);
    }
    putDictionaryFormat(dictionary, "isXEmpty", "%d", m_isEmpty[0] ? 1 : 0);
    putDictionaryFormat(dictionary, "isYEmpty", "%d", m_isEmpty[1] ? 1 : 0);
    putCurvesInDictionary(dictionary);
    return dictionary;
}
