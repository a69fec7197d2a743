#pragma once

#include "behaviours/action/VxActionComponent.h"

// Game flow: a true on "Game Over" ends the game of the scene (once); a true
// on "Menu Jump" opens what the navigation graph links this event to, from
// the current 3D scene or, failing that, the current interface screen.
class VxComponentEvent : public VxActionComponent {
public:
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

private:
    void gameOver();
    void menuJump();
};
