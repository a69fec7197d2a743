#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxBaseModelObjectButton.h"

#include <cstdint>
#include <memory>
#include <string>

// An on-screen button, the base of every button kind. Besides its stored
// attributes it keeps the interface's run-time state: the interval counter
// and whether it was used since the last count-down.
class VxModelObjectButton : public VxBaseModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButton)

public:
    explicit VxModelObjectButton(const std::string& name) : VxBaseModelObjectButton(name) {}

    // The model's reading, then the navigation link takes the button's name.
    // When another attribute already has that name, the link keeps its own
    // name (logged) and the connections pass still gives it the entry stored
    // under the button's name. The dictionary form reads the same way.
    void unpackAttributes(const VxPackContext& context) override;
    void unpackConnections(const VxPackContext& context) override;
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;

    // Whether the button may be shown and pressed now.
    bool isAvailable() const;
    // counter := "Interval" truncated toward zero; not used.
    void resetInterval();
    // counter - 1; not used.
    void countDownInterval();
    void markUsed() { m_used = true; }
    // Whether the animated "Touch Emulation" is at least one half.
    bool touchEmulationAt(float time, std::int32_t state) const;

    std::int32_t intervalCounter() const { return m_intervalCounter; }
    bool used() const { return m_used; }

private:
    // Gives the navigation link the button's name, unless another attribute
    // has it (logged).
    void nameLinkAfterButton();
    std::int32_t intervalSteps() const;

    std::int32_t m_intervalCounter = 0;
    bool m_used = false;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButton();
