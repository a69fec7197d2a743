#pragma once

namespace engine {
class Node;
class Touch;
} // namespace engine
class VxModelObject;

// Whether the touch lies in the touch area of an on-screen control: a box
// centred on the node's origin, in the node's own space, 100 units times the
// model's scale (time 0, state 0) wide and high.
bool touchInArea(const engine::Node& node, const VxModelObject& model, const engine::Touch& touch);
