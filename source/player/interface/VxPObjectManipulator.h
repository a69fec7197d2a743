#pragma once

#include "engine/scene/Node.h"

#include <memory>

class VxModelObjectManipulator;

// The base of the on-screen joystick and the tilt control: the manipulator
// model and its control style.
class VxPObjectManipulator : public engine::Node {
public:
    // Takes the model; its "Control Style" decides the style. An empty model
    // keeps the style.
    virtual void setModel(const std::shared_ptr<VxModelObjectManipulator>& model);
    // The model's "Sensitivity".
    virtual float sensitivity() const;

    const std::shared_ptr<VxModelObjectManipulator>& model() const { return m_model; }
    // True for "kControlStyleAbsolute", false for any other style.
    bool isAbsolute() const { return m_absolute; }

protected:
    VxPObjectManipulator() = default;

    std::shared_ptr<VxModelObjectManipulator> m_model;
    bool m_absolute = false;
};
