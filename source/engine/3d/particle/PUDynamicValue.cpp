/*
 * Reads a script setting into a pair of ends and draws numbers from it. A fixed number is stored
 * as two equal ends, so no flag is needed to tell it from a range. The ends keep the order the
 * script gave them, and drawing sorts them.
 */
#include "engine/3d/particle/PUDynamicValue.h"

#include "engine/3d/particle/PUScriptReader.h"

#include <algorithm>

namespace engine {

float PUDynamicValue::value(std::minstd_rand& random) const
{
    // A fixed setting returns without using the generator, so it does not shift the random
    // sequence for later draws.
    if (_min == _max) {
        return _min;
    }
    // The distribution requires its lower bound first, and the stored ends may be reversed.
    return std::uniform_real_distribution<float>(std::min(_min, _max), std::max(_min, _max))(random);
}

void PUDynamicValue::clamp(float low, float high)
{
    // Each end is clamped by itself: 12 to -3 within [0, 10] becomes 10 to 0.
    _min = std::min(high, std::max(low, _min));
    _max = std::min(high, std::max(low, _max));
}

bool PUDynamicValue::read(const PUScriptNode& node, const std::string& file, PUDynamicValue& value)
{
    if (!node.block) {
        float number = 0.0f;
        if (!PUScriptReader::readFloat(node, 0, file, number)) {
            return false;
        }
        value = PUDynamicValue(number);
        return true;
    }
    const std::string kind = node.values.empty() ? std::string() : node.values[0];
    if (kind == "dyn_fixed" || kind == "dyn_random") {
        bool hasMin = false;
        bool hasMax = false;
        float min = 0.0f;
        float max = 0.0f;
        for (const PUScriptNode& child : node.children) {
            if (kind == "dyn_random" && child.keyword == "min" && !child.block) {
                hasMin = PUScriptReader::readFloat(child, 0, file, min) || hasMin;
            } else if (kind == "dyn_random" && child.keyword == "max" && !child.block) {
                hasMax = PUScriptReader::readFloat(child, 0, file, max) || hasMax;
            } else if (kind == "dyn_fixed" && child.keyword == "value" && !child.block) {
                hasMin = hasMax = PUScriptReader::readFloat(child, 0, file, min) || hasMin;
                max = min;
            } else {
                PUScriptReader::skip(file, child, "keyword");
            }
        }
        if (!hasMin && !hasMax) {
            PUScriptReader::tell(file, node, "has no value: skipped");
            return false;
        }
        // A lone "min 4" gives 4 to 4, which is a fixed value.
        value = PUDynamicValue(hasMin ? min : max, hasMax ? max : min);
        return true;
    }
    PUScriptReader::tell(file, node, "is a kind of dynamic value that is not read: skipped");
    return false;
}

} // namespace engine
