#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A node that spans the director's window size, placed by its origin.
class Layer : public Node
{
  public:
    static Layer* create();

    Layer();
    bool init() override;
};

} // namespace engine
