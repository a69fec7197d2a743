/*
 * Converts point lists to arrays of "{x,y}" texts and back, one point per element, so a list
 * written by pointTextArray can be read again by appendPointTexts, up to the decimals kept.
 */
#include "models/VxPointTexts.h"

#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__String.h"

std::string pointText(const engine::Vec2& point, int decimals)
{
    // Each "*" takes its precision from the argument before the coordinate: with 2 decimals, (1,
    // 2.5) becomes "{1.00,2.50}".
    return engine::formatText("{%.*f,%.*f}", decimals, point.x, decimals, point.y);
}

engine::__Array* pointTextArray(const std::vector<engine::Vec2>& points, int decimals)
{
    engine::__Array* array = engine::__Array::create();
    for (const engine::Vec2& point : points) {
        array->addObject(engine::__String::create(pointText(point, decimals)));
    }
    return array;
}

void appendPointTexts(const engine::__Array* array, std::vector<engine::Vec2>& points)
{
    if (array == nullptr) {
        return;
    }
    for (engine::Ref* element : array->objects()) {
        // The cast gives null for an element that is no string, which the test below skips.
        const auto* text = dynamic_cast<const engine::__String*>(element);
        engine::Vec2 point;
        if (text != nullptr && engine::pointFromText(text->getString(), point)) {
            points.push_back(point);
        }
    }
}
