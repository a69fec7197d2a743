#pragma once

#include "core/VxMessagePackInterface.h"
#include "core/VxModelAllocator.h"
#include "core/VxModelMemory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <msgpack.hpp>

namespace engine {
class __Array;
class __Dictionary;
} // namespace engine

// One key of a curve: its time x, its value y, and the values of the Bezier
// control points before and after it (values, not times).
struct VxCurvePoint {
    float inHandle = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float outHandle = 0.0f;
};

enum VxCurveMode : std::int32_t {
    kCurveLinear = 1,
    kCurveBezier = 2,
};

// A curve that maps a time to a value through its key points: straight lines
// or cubic Bezier segments (in the value, parametrised linearly in time).
class VxAnimationCurve : public VxMessagePackInterface {
public:
    // Curves are made with the models that hold them: in model memory too.
    VX_MODEL_MEMORY_OPERATORS

    // A cubic curve with no points and preset 4.
    VxAnimationCurve() = default;
    ~VxAnimationCurve() override = default;

    // Adds "points", "preset", "state" and "animation" to the collected keys.
    void collectKeys() override;
    // "points": [x, y] then [inHandle, outHandle] per point; "preset".
    void packAttributes(VxPackContext& context) override;
    // Appends the stored points in their stored order; reads "preset".
    void unpackAttributes(const VxPackContext& context) override;
    void packConnections(VxPackContext& context) override;
    void unpackConnections(const VxPackContext& context) override;
    // The dictionary form: "points" appends its texts taken in pairs, each
    // "{x,y}" (x and y, then the in and out handles; a pair with a malformed
    // text is skipped, an odd last text ignored); "preset" as an integer.
    virtual void initWithDictionary(const engine::__Dictionary* dictionary);
    // "points": "{%.3f,%.3f}" of (x, y) then of (inHandle, outHandle) per
    // point; "preset": "%d". A new autoreleased dictionary.
    virtual engine::__Dictionary* toDictionary() const;

    std::int32_t mode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t preset() const { return m_preset; }
    void setPreset(std::int32_t preset) { m_preset = preset; }
    const std::vector<VxCurvePoint>& points() const { return m_points; }
    std::vector<VxCurvePoint>& points() { return m_points; }

    // The curve's value at a time: the first key's value before the first
    // key (and for NaN), the last key's after the last one, 0 without keys.
    float valueAt(float x) const;
    // Sets the key at exactly that time (value and both handles), or inserts
    // one in time order and then smooths the inner keys when asked.
    void addPoint(float value, float time, bool smooth);
    // Makes the tangent of every inner key parallel to the line between its
    // neighbours; the first and last keys keep their handles.
    void smooth();
    // A new cubic curve with preset 4 holding the keys sorted by time, equal
    // times merged, handles freshly smoothed.
    std::unique_ptr<VxAnimationCurve> copy() const;

private:
    std::int32_t m_mode = kCurveBezier;
    std::vector<VxCurvePoint> m_points;
    std::int32_t m_preset = 4;
};

// A new empty cubic curve with preset 5.
std::unique_ptr<VxAnimationCurve> defaultAnimationCurve();

// An attribute's curves per state; at most one curve per state, never null.
// In model memory, like the attributes that hold them.
using VxCurveMap = std::map<std::int32_t, std::unique_ptr<VxAnimationCurve>, std::less<std::int32_t>,
                            VxModelAllocator<std::pair<const std::int32_t, std::unique_ptr<VxAnimationCurve>>>>;

// Writes the curves under key as an array of {"state", "animation"} maps in
// ascending state order.
void packCurveMap(const VxCurveMap& curves, VxPackContext& context, const std::string& key);
// Reads such an array into a new map: an element without "state" is dropped,
// a later element for the same state wins. A non-array, or an element that is
// not a map, throws msgpack::type_error.
VxCurveMap unpackCurveMap(const msgpack::object& array);
// The dictionary form of a curve map: an array of {"state" ("%u"),
// "animation"} dictionaries in ascending state order; null for an empty map.
// A new autoreleased array.
engine::__Array* curveMapToDictionary(const VxCurveMap& curves);
// A new map from such an array (null gives an empty map): elements that are
// no dictionaries are skipped; "state" is -1 when absent or malformed; a
// curve is made only when "animation" is a dictionary, and kept when the
// state is not -1 (a later element for the same state wins).
VxCurveMap curveMapFromDictionary(const engine::__Array* array);
// A copy of every curve (VxAnimationCurve::copy), state by state.
VxCurveMap copyCurveMap(const VxCurveMap& curves);
