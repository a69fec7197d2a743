#pragma once

#include "core/attributes/VxAnimationCurve.h"

#include <cstdint>
#include <memory>

// An attribute's curves per state, held only once a curve is set: most
// attributes never have one, so an empty map costs a null pointer instead of
// a whole map in every attribute.
class VxLazyCurveMap {
public:
    VxLazyCurveMap() = default;
    VxLazyCurveMap(VxLazyCurveMap&&) noexcept = default;
    VxLazyCurveMap& operator=(VxLazyCurveMap&&) noexcept = default;
    VxLazyCurveMap(const VxLazyCurveMap&) = delete;
    VxLazyCurveMap& operator=(const VxLazyCurveMap&) = delete;

    // The curves, an empty map when there are none.
    const VxCurveMap& map() const;
    bool empty() const { return !m_curves || m_curves->curves.empty(); }
    // The state's curve, or null.
    VxAnimationCurve* find(std::int32_t state) const;
    // The map to change, made on first use.
    VxCurveMap& edit();
    // Replaces every curve (none lets the map go).
    void assign(VxCurveMap&& curves);
    // A copy of every curve (VxAnimationCurve::copy).
    VxLazyCurveMap copy() const;

private:
    // The map, in model memory like its curves.
    struct Held {
        VX_MODEL_MEMORY_OPERATORS
        VxCurveMap curves;
    };
    std::unique_ptr<Held> m_curves;
};
