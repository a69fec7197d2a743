/*
 * Holds the function text and pause flag of a jump trigger, and gives it a fixed square for
 * collision. Both constructors build that square, while the attributes are created once and found
 * again by name in a copy.
 */
#include "models/objects/VxModelObjectScreenJump.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectScreenJump, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectScreenJump()
{
    return adoptModel(new VxModelObjectScreenJump("Menu Jump"));
}

VxModelObjectScreenJump::VxModelObjectScreenJump(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(60.0f)),
      m_function(new VxAttributeStringList("Function", this)),
      m_pauseCurrentWorld(new VxAttributeBool("Pause Current World", this))
{
}

// Passes the same side of 60 as the main constructor; the two literals must stay equal for copies
// to collide like their source.
VxModelObjectScreenJump::VxModelObjectScreenJump(const VxModelObjectScreenJump& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(60.0f)),
      m_function(boundAttribute<VxAttributeStringList>(*this, "Function")),
      m_pauseCurrentWorld(boundAttribute<VxAttributeBool>(*this, "Pause Current World"))
{
}

std::shared_ptr<VxModel> VxModelObjectScreenJump::collisionShape() const
{
    return m_shape;
}

// Matches the side of the collision square, but is a separate literal to change along with it.
engine::Size VxModelObjectScreenJump::contentSize(float) const
{
    return engine::Size(60, 60);
}

std::string VxModelObjectScreenJump::function() const
{
    return valueOf(m_function);
}

bool VxModelObjectScreenJump::pauseCurrentWorld() const
{
    return valueOf(m_pauseCurrentWorld);
}
