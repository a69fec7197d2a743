#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;

// A game-flow node: a signal on "Game Over" ends the game, one on "Menu
// Jump" opens the screen the navigation graph links to this event.
class VxModelComponentEvent : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentEvent)

public:
    explicit VxModelComponentEvent(const std::string& name);
    VxModelComponentEvent(const VxModelComponentEvent& source);

    // The model's keys and, while "Menu Jump" is connected, the name of the
    // 3D scene's navigation link for this event: "vx-nav_" + the name.
    void collectKeys() override;
    // The model's reading, then the older misspelt entry "Puase Current
    // World", which wins over the current one. It must be a map whose
    // "value", when present, is a Boolean; anything else throws the
    // reader's msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;

    bool gameOver() const;
    bool menuJump() const;
    bool pauseCurrentWorld() const;

private:
    VxAttributeBool* m_gameOver = nullptr;
    VxAttributeBool* m_menuJump = nullptr;
    VxAttributeBool* m_pauseCurrentWorld = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentEvent();
