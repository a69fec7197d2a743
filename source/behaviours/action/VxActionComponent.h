#pragma once

#include "components/VxGraphComponent.h"

// The common frame of the scene action nodes: the entity whose container
// holds the node (the container is the entity itself) and the scene the
// container belongs to.
class VxActionComponent : public VxGraphComponent {
protected:
    // Null in the scene's own container and without a container.
    VxEntityCc* owningEntity() const;
    // The scene of the container (the scene itself for its own container),
    // or null.
    VxScreenScene3D* containerScene() const;
};
