#pragma once

#include "core/VxModel.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeObject;
class VxModelObject;

// The generated base of the linker: the two joined objects, the motor's
// speed and torque, and whether a button switches the joint.
class VxBaseModelLinker : public VxModel {
public:
    explicit VxBaseModelLinker(const std::string& name);
    VxBaseModelLinker(const VxBaseModelLinker& source);

    // The referenced objects, empty when none.
    std::shared_ptr<VxModelObject> objectA() const;
    std::shared_ptr<VxModelObject> objectB() const;
    float speed() const;
    float torque() const;
    bool buttonActivated() const;

private:
    VxAttributeObject* m_objectA = nullptr;
    VxAttributeObject* m_objectB = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_torque = nullptr;
    VxAttributeBool* m_buttonActivated = nullptr;
};
