#pragma once

#include <memory>

class VxAttributeShape;
class VxModelPolygon;

// The collision shape that a 2D action model (jump, move) makes for itself
// until the connections pass names the game's own.

// Makes a new polygon model, not registered, the shape's value, with change
// notification.
void referToNewPolygon(VxAttributeShape& shape);

// After a connections pass: when the shape now refers to another model than
// the one it referred to before, takes that one out of the model store (a
// model that is not registered is left alone).
void releaseReplacedPolygon(const VxAttributeShape* shape, const std::shared_ptr<VxModelPolygon>& before);
