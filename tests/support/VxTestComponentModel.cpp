/*
 * Defines a small component model whose attribute pointers are filled by creating the attributes,
 * or in a copy by looking them up by name.
 */
#include "VxTestComponentModel.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxTestComponentModel, VxModelComponent)

VxTestComponentModel::VxTestComponentModel(const std::string& name)
    : VxModelComponent(name), in(new VxAttributeBool("In", this)), f(new VxAttributeFloat("F", this)),
      out(new VxAttributeBool("Out", this)), speed(new VxAttributeFloat("Speed", this))
{
    // "Speed" is given no connection type below, which leaves it a setting and not a port.
    in->setConnectionType(kConnectionInput, true);
    f->setConnectionType(kConnectionInput, true);
    out->setConnectionType(kConnectionOutput, true);
}

// Taking over the source's pointers would tie the copy to the source's attributes. The names must
// match those in the other constructor.
VxTestComponentModel::VxTestComponentModel(const VxTestComponentModel& source)
    : VxModelComponent(source), in(boundAttribute<VxAttributeBool>(*this, "In")),
      f(boundAttribute<VxAttributeFloat>(*this, "F")), out(boundAttribute<VxAttributeBool>(*this, "Out")),
      speed(boundAttribute<VxAttributeFloat>(*this, "Speed"))
{
}

std::shared_ptr<VxTestComponentModel> VxTestComponentModel::make(const std::string& name)
{
    return std::static_pointer_cast<VxTestComponentModel>(adoptModel(new VxTestComponentModel(name)));
}
