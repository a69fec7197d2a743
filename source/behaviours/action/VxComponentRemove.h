#pragma once

#include "behaviours/action/VxActionComponent.h"

// A true on any input removes the owning entity (the scene takes it out in
// its next frame); in the scene's own container it does nothing.
class VxComponentRemove : public VxActionComponent {
public:
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
};
