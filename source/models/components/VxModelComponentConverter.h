#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;
class VxAttributeVector3D;

// Joins three numbers into a 3D vector on "out3D"; also carries the ports of
// a point-to-numbers conversion, which are stored and connectable only.
class VxModelComponentConverter : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentConverter)

public:
    explicit VxModelComponentConverter(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentConverter(const VxModelComponentConverter& source);

    engine::Vec2 inPoint() const;
    float inXFloat() const;
    float inYFloat() const;
    float inZFloat() const;
    float outXFloat() const;
    float outYFloat() const;
    engine::Vec3 out3D() const;
    std::string conversion() const;

private:
    VxAttributePoint* m_inPoint = nullptr;
    VxAttributeFloat* m_inXFloat = nullptr;
    VxAttributeFloat* m_inYFloat = nullptr;
    VxAttributeFloat* m_inZFloat = nullptr;
    VxAttributeFloat* m_outXFloat = nullptr;
    VxAttributeFloat* m_outYFloat = nullptr;
    VxAttributeVector3D* m_out3D = nullptr;
    VxAttributeStringList* m_conversion = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentConverter();
