/*
 * Hit-tests a touch against a box sized by the model's scale alone.
 */
#include "player/interface/VxManipulatorArea.h"

#include "engine/event/Touch.h"
#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "models/objects/VxModelObject.h"

bool touchInArea(const engine::Node& node, const VxModelObject& model, const engine::Touch& touch)
{
    const engine::Vec2 scale = model.scaleAt(0.0f, 0);
    const float width = scale.x * 100.0f;
    const float height = scale.y * 100.0f;
    // A scale of (2, 1) gives a box from (-100, -50) to (100, 50).
    const engine::Rect area(-width * 0.5f, -height * 0.5f, width, height);
    return area.containsPoint(node.convertToNodeSpace(touch.getLocation()));
}
