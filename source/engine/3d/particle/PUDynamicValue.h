#pragma once

#include <random>
#include <string>

namespace engine {

struct PUScriptNode;

// A setting of an emitter or affector that is either one number or, written
// as a "dyn_random { min … max … }" block, a number drawn afresh from a range
// each time it is asked for.
class PUDynamicValue {
public:
    PUDynamicValue() = default;
    explicit PUDynamicValue(float value) : _min(value), _max(value) {}
    PUDynamicValue(float min, float max) : _min(min), _max(max) {}

    float min() const { return _min; }
    float max() const { return _max; }
    bool isRange() const { return _min != _max; }
    float value(std::minstd_rand& random) const;
    // Keeps both ends within [low, high].
    void clamp(float low, float high);

    // Reads the node's value: a number after the keyword, or a dyn_random block with "min" and "max"
    // (either may be left out: the other is used). False (with one line naming the file, line and keyword)
    // when neither is usable; other kinds of dynamic value are not read.
    static bool read(const PUScriptNode& node, const std::string& file, PUDynamicValue& value);

private:
    float _min = 0.0f;
    float _max = 0.0f;
};

} // namespace engine
