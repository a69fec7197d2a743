/*
 * Keeps a text label's content, placement and look as attributes, with "Enabled" as its one input
 * port. The name constructor creates them and sets defaults for scale and color; the copy
 * constructor finds the copy's own by name. The getters return stored values, except font(), which
 * turns a stored id into a model through the controller.
 */
#include "models/components/VxModelComponentLabel.h"

#include "core/VxModelController.h"
#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"
#include "models/resources/VxModelFont.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentLabel, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentLabel()
{
    return adoptModel(new VxModelComponentLabel("Label"));
}

VxModelComponentLabel::VxModelComponentLabel(const std::string& name) : VxModelComponent(name)
{
    m_enabled = newPortAttribute<VxAttributeBool>("Enabled", this, kConnectionInput);
    m_position = new VxAttributeVector3D("Position", this);
    m_rotation = new VxAttributeVector3D("Rotation", this);
    m_scale = new VxAttributeVector3D("Scale", this);
    // A scale of 1 on each axis keeps the label at its natural size.
    m_scale->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), false);
    m_color = new VxAttributeColor("Color", this);
    // Written in place through the reference that value() returns, not through setValue() as for
    // the scale.
    m_color->value() = engine::Color4F(255.0f, 255.0f, 255.0f, 255.0f);
    m_alignment = new VxAttributeStringList("Alignment", this);
    m_text = new VxAttributeString("Text", this);
    m_font = new VxAttributeStringList("Font", this);
}

// Each class named here must match the one used at creation: "Font" and "Alignment" are string
// lists, while "Text" is a string.
VxModelComponentLabel::VxModelComponentLabel(const VxModelComponentLabel& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_scale(boundAttribute<VxAttributeVector3D>(*this, "Scale")),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color")),
      m_alignment(boundAttribute<VxAttributeStringList>(*this, "Alignment")),
      m_text(boundAttribute<VxAttributeString>(*this, "Text")),
      m_font(boundAttribute<VxAttributeStringList>(*this, "Font"))
{
}

bool VxModelComponentLabel::enabled() const
{
    return valueOf(m_enabled);
}

engine::Vec3 VxModelComponentLabel::position() const
{
    return valueOf(m_position);
}

engine::Vec3 VxModelComponentLabel::rotation() const
{
    return valueOf(m_rotation);
}

engine::Vec3 VxModelComponentLabel::scale() const
{
    return valueOf(m_scale);
}

engine::Color4F VxModelComponentLabel::color() const
{
    return valueOf(m_color);
}

std::string VxModelComponentLabel::alignment() const
{
    return valueOf(m_alignment);
}

std::string VxModelComponentLabel::text() const
{
    return valueOf(m_text);
}

// The id is parsed and looked up on each call, so a changed "Font" takes effect at the next one.
// The text "12" asks for model 12, and "abc" asks for model 0. Callers must handle an empty
// result, which also comes back when the id belongs to a model of another class.
std::shared_ptr<VxModelFont> VxModelComponentLabel::font() const
{
    const std::uint32_t id = unsignedNumberFromText(valueOf(m_font));
    return VxModelController::getInstance()->getModelAs<VxModelFont>(id);
}
