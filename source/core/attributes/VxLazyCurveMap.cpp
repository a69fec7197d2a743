/*
 * Holds back the allocation of a curve map until a caller wants to change it, while readers of an
 * empty holder still get an empty map or null.
 */
#include "core/attributes/VxLazyCurveMap.h"

const VxCurveMap& VxLazyCurveMap::map() const
{
    // One constant empty map is shared by all holders without curves. A reference to it does not
    // follow a later edit().
    static const VxCurveMap none;
    return m_curves ? m_curves->curves : none;
}

VxAnimationCurve* VxLazyCurveMap::find(std::int32_t state) const
{
    if (!m_curves) {
        return nullptr;
    }
    auto found = m_curves->curves.find(state);
    return found == m_curves->curves.end() ? nullptr : found->second.get();
}

VxCurveMap& VxLazyCurveMap::edit()
{
    if (!m_curves) {
        m_curves = std::make_unique<Held>();
    }
    return m_curves->curves;
}

void VxLazyCurveMap::assign(VxCurveMap&& curves)
{
    if (curves.empty()) {
        m_curves.reset();
    } else {
        edit() = std::move(curves);
    }
}

VxLazyCurveMap VxLazyCurveMap::copy() const
{
    VxLazyCurveMap copies;
    if (!empty()) {
        copies.assign(copyCurveMap(m_curves->curves));
    }
    return copies;
}
