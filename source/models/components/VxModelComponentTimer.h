#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;

// A timer with a random variance: signals "Timeout" when a period has
// passed and sends the elapsed "Time".
class VxModelComponentTimer : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentTimer)

public:
    explicit VxModelComponentTimer(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentTimer(const VxModelComponentTimer& source);

    bool timeout() const;
    float timer() const;
    float time() const;

    // The next period, drawn afresh on every call: the value of "Timer" plus
    // its variable value times a draw on [-1, 1], in single precision.
    float randomTimer() const;

private:
    VxAttributeBool* m_timeout = nullptr;
    VxAttributeFloat* m_timer = nullptr;
    VxAttributeFloat* m_time = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentTimer();
