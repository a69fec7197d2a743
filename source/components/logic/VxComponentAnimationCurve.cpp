/*
 * Turns running time into values by sampling the curves that the node's own output attributes
 * carry. The enabled flag is the playing state, set by setCompound and receiveBool. Sampling
 * happens in update, which lowers the flag at the end of a run.
 */
#include "components/logic/VxComponentAnimationCurve.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"

void VxComponentAnimationCurve::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    if (!isConnected("Play")) {
        setEnabled(true);
    }
}

void VxComponentAnimationCurve::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (isPort(port, "Play")) {
        time_ = 0.0f;
        setEnabled(value);
    }
}

VxAnimationCurve* VxComponentAnimationCurve::outCurve() const
{
    const VxBaseAttribute* out = port("Out");
    if (out == nullptr) {
        return nullptr;
    }
    const std::vector<VxAnimationCurve*> curves = out->animations(0);
    return curves.empty() ? nullptr : curves.front();
}

void VxComponentAnimationCurve::update(float dt)
{
    if (!started_) {
        started_ = true;
        if (isConnected("Output")) {
            // Disabled before the send, so a receiver that enables the node again during it still
            // gets a sample from this update.
            setEnabled(false);
            sendComponent("Output", this);
        }
    }
    if (!isEnabled()) {
        return;
    }
    time_ += dt;
    if (const auto* out = dynamic_cast<const VxAttributeFloat*>(port("Out"))) {
        sendFloat("Out", out->value() + out->curveValueAt(time_, 0));
    }
    if (const auto* vector = dynamic_cast<const VxAttributeVector3D*>(port("3D"))) {
        sendVec3("3D", (vector->value() + vector->animatedValue(time_, 0)) * 50.0f);
    }
    if (time_ >= static_cast<float>(intSetting("Duration", 100))) {
        if (boolSetting("Looped")) {
            // The overshoot is dropped: with a Duration of 2, a step from 1.9 to 2.1 samples at
            // 2.1 and the next round counts from 0.
            time_ = 0.0f;
        } else {
            setEnabled(false);
        }
    }
}
