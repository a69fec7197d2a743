/*
 * Holds the settings of a particle effect as named attributes plus a script text, and saves and
 * loads that text with the model's record. The constructors bind the attribute pointers and the
 * getters read through them. collectKeys, packAttributes and unpackAttributes must agree on the
 * key "script". The path of the effect file is derived from the model's id.
 */
#include "models/components/VxBaseModelComponentParticles.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxBaseModelComponentParticles, VxModelComponent)

VxBaseModelComponentParticles::VxBaseModelComponentParticles(const std::string& name) : VxModelComponent(name)
{
    m_enabled = newPortAttribute<VxAttributeBool>("Enabled", this, kConnectionInput);
    m_position = new VxAttributeVector3D("Position", this);
    m_scale = new VxAttributeFloat("Scale", this);
    // A scale is a factor, so it starts at 1; the position and the preset keep the initial value
    // of their class.
    m_scale->setValue(1.0f, false);
    m_preset = new VxAttributeStringList("Preset", this);
}

// The base copy runs first, so the names are looked up among the copy's own attributes; taking the
// source's pointers would tie the copy to the source.
VxBaseModelComponentParticles::VxBaseModelComponentParticles(const VxBaseModelComponentParticles& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_scale(boundAttribute<VxAttributeFloat>(*this, "Scale")),
      m_preset(boundAttribute<VxAttributeStringList>(*this, "Preset")), m_script(source.m_script)
{
}

void VxBaseModelComponentParticles::collectKeys()
{
    VxModelComponent::collectKeys();
    addCollectedKeyName("script");
}

void VxBaseModelComponentParticles::packAttributes(VxPackContext& context)
{
    VxModelComponent::packAttributes(context);
    context.put("script", m_script);
}

void VxBaseModelComponentParticles::unpackAttributes(const VxPackContext& context)
{
    // A text reads from str or bin; anything else throws before the
    // attributes are touched.
    context.get("script", m_script);
    VxModelComponent::unpackAttributes(context);
}

void VxBaseModelComponentParticles::setScript(const std::string& script)
{
    m_script = script;
}

// Built anew from the current id on each call: id 12 gives
// "data/effects/VxModelComponentParticles_ID12.pu".
std::string VxBaseModelComponentParticles::effectFilePath() const
{
    return "data/effects/VxModelComponentParticles_ID" + std::to_string(id()) + ".pu";
}

bool VxBaseModelComponentParticles::enabled() const
{
    return valueOf(m_enabled);
}

engine::Vec3 VxBaseModelComponentParticles::position() const
{
    return valueOf(m_position);
}

float VxBaseModelComponentParticles::scale() const
{
    return valueOf(m_scale);
}

std::string VxBaseModelComponentParticles::preset() const
{
    return valueOf(m_preset);
}
