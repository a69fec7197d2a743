#pragma once

#include "player/world2d/VxPObject.h"

#include <memory>

// Keeps the drawing order of its members in step with their positions: each
// frame, while its model asks for automatic depth sorting, the direct
// children of the game field whose object models are direct children of the
// group's model are sorted by y ("gAxisX") or x (any other direction),
// greatest first for "gSortAsc" and smallest first otherwise, and given
// consecutive z orders from the smallest z order among them (at most 10000).
// A position that is not a number counts as the greatest. A group has no
// body and draws nothing.
class VxPObjectGroup : public VxPObject {
public:
    explicit VxPObjectGroup(const std::shared_ptr<VxModelObject>& model);
    // A new group, autoreleased.
    static VxPObjectGroup* create(const std::shared_ptr<VxModelObject>& model);

    // The sorting only: no components, no pending state, no children.
    void update(float dt) override;
};
