#pragma once

#include "behaviours/action/VxActionComponent.h"

// An entity received on "Object" moves under the owning entity and keeps
// its place in the world. The owning entity itself, or one of its
// ancestors, is refused (it would make a cycle); in the scene's own
// container nothing happens.
class VxComponentLinker : public VxActionComponent {
public:
    void receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value) override;
};
