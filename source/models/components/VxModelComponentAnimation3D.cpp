/*
 * Describes a textured mesh for a 3D entity: its look, shadows, alpha test and transform are
 * attributes of the model, read through typed getters. A new model creates the attributes and sets
 * initial values; a copy looks them up by name and class. When connections are unpacked from a
 * record, the base pass runs and then a mesh stored as a child moves into "Mesh", so that mesh()
 * serves both ways of storing it.
 */
#include "models/components/VxModelComponentAnimation3D.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelMesh.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAnimation3D, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAnimation3D()
{
    return adoptModel(new VxModelComponentAnimation3D("3D Model"));
}

// The pointers are filled before the body runs, so the body can use them without null checks.
// Attributes the body does not touch, such as "Incandescence" or "Position", keep the initial
// value of their class.
VxModelComponentAnimation3D::VxModelComponentAnimation3D(const std::string& name)
    : VxModelComponent(name), m_texture(new VxAttributeSprite("Texture", this)),
      m_textureScale(new VxAttributePoint("Texture Scale", this)),
      m_textureOffset(new VxAttributePoint("Texture Offset", this)),
      m_subsceneComponent(new VxAttributeBool("Subscene Component", this)),
      m_assignedTextureName(new VxAttributeString("Assigned Texture Name", this)),
      m_color(new VxAttributeColor("Color", this)), m_enabled(new VxAttributeBool("Enabled", this)),
      m_mesh(new VxAttributeMesh("Mesh", this)), m_material(new VxAttributeStringList("Material", this)),
      m_blending(new VxAttributeStringList("Blending", this)), m_castShadow(new VxAttributeBool("Cast Shadow", this)),
      m_receiveShadow(new VxAttributeBool("Receive Shadow", this)), m_twoSided(new VxAttributeBool("2 Sided", this)),
      m_alphaTest(new VxAttributeBool("Alpha Test", this)),
      m_alphaTestThreshold(new VxAttributeFloat("Alpha Test Threshold", this)),
      m_incandescence(new VxAttributeFloat("Incandescence", this)),
      m_specularIntensity(new VxAttributeFloat("Specular Intensity", this)),
      m_specularHardness(new VxAttributeFloat("Specular Hardness", this)),
      m_position(new VxAttributeVector3D("Position", this)), m_rotation(new VxAttributeVector3D("Rotation", this)),
      m_scale(new VxAttributeVector3D("Scale", this))
{
    // Both flags are set on the attribute and not on a sprite container, so they do not depend on
    // which texture is chosen later.
    m_texture->setExcludedFromAtlas(true);
    m_texture->setOptionFlag(false);
    // A factor of 1 on both axes keeps the texture's size; the offset gets no value here and keeps
    // the initial one of its class.
    m_textureScale->setValue(engine::Vec2(1.0f, 1.0f), true);
    m_textureScale->setOverridable(true);
    m_textureOffset->setOverridable(true);
    // Written in place through the reference that value() returns; white is 255 in each part, not
    // 1.0.
    m_color->value() = engine::Color4F(255.0f, 255.0f, 255.0f, 255.0f);
    m_enabled->setConnectionType(kConnectionInput, true);
    m_castShadow->setValue(true, true);
    m_receiveShadow->setValue(true, true);
    // 0.5 lies within the limits 0 and 1 set next, so the order of these three calls does not
    // alter the starting value.
    m_alphaTestThreshold->setValue(0.5f, true);
    m_alphaTestThreshold->setMinimum(0.0f);
    m_alphaTestThreshold->setMaximum(1.0f);
    m_scale->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), true);
}

// The base copy comes first by the language's rule, and the lookups rely on it: they search this
// object and not the source. A name spelled differently from the other constructor would not match
// its attribute.
VxModelComponentAnimation3D::VxModelComponentAnimation3D(const VxModelComponentAnimation3D& source)
    : VxModelComponent(source), m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture")),
      m_textureScale(boundAttribute<VxAttributePoint>(*this, "Texture Scale")),
      m_textureOffset(boundAttribute<VxAttributePoint>(*this, "Texture Offset")),
      m_subsceneComponent(boundAttribute<VxAttributeBool>(*this, "Subscene Component")),
      m_assignedTextureName(boundAttribute<VxAttributeString>(*this, "Assigned Texture Name")),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color")),
      m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_mesh(boundAttribute<VxAttributeMesh>(*this, "Mesh")),
      m_material(boundAttribute<VxAttributeStringList>(*this, "Material")),
      m_blending(boundAttribute<VxAttributeStringList>(*this, "Blending")),
      m_castShadow(boundAttribute<VxAttributeBool>(*this, "Cast Shadow")),
      m_receiveShadow(boundAttribute<VxAttributeBool>(*this, "Receive Shadow")),
      m_twoSided(boundAttribute<VxAttributeBool>(*this, "2 Sided")),
      m_alphaTest(boundAttribute<VxAttributeBool>(*this, "Alpha Test")),
      m_alphaTestThreshold(boundAttribute<VxAttributeFloat>(*this, "Alpha Test Threshold")),
      m_incandescence(boundAttribute<VxAttributeFloat>(*this, "Incandescence")),
      m_specularIntensity(boundAttribute<VxAttributeFloat>(*this, "Specular Intensity")),
      m_specularHardness(boundAttribute<VxAttributeFloat>(*this, "Specular Hardness")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_scale(boundAttribute<VxAttributeVector3D>(*this, "Scale"))
{
}

std::shared_ptr<VxModelSpriteContainer> VxModelComponentAnimation3D::texture() const
{
    return valueOf(m_texture);
}

std::string VxModelComponentAnimation3D::missingTextureText() const
{
    // Null is tested here because the call goes to the attribute itself and not through valueOf;
    // with no attribute the answer is an empty text.
    return m_texture != nullptr ? m_texture->unresolvedText() : std::string();
}

engine::Vec2 VxModelComponentAnimation3D::textureScale() const
{
    return valueOf(m_textureScale);
}

engine::Vec2 VxModelComponentAnimation3D::textureOffset() const
{
    return valueOf(m_textureOffset);
}

bool VxModelComponentAnimation3D::subsceneComponent() const
{
    return valueOf(m_subsceneComponent);
}

std::string VxModelComponentAnimation3D::assignedTextureName() const
{
    return valueOf(m_assignedTextureName);
}

engine::Color4F VxModelComponentAnimation3D::color() const
{
    return valueOf(m_color);
}

bool VxModelComponentAnimation3D::enabled() const
{
    return valueOf(m_enabled);
}

std::shared_ptr<VxModelMesh> VxModelComponentAnimation3D::mesh() const
{
    return valueOf(m_mesh);
}

std::string VxModelComponentAnimation3D::material() const
{
    return valueOf(m_material);
}

std::string VxModelComponentAnimation3D::blending() const
{
    return valueOf(m_blending);
}

bool VxModelComponentAnimation3D::castShadow() const
{
    return valueOf(m_castShadow);
}

bool VxModelComponentAnimation3D::receiveShadow() const
{
    return valueOf(m_receiveShadow);
}

bool VxModelComponentAnimation3D::twoSided() const
{
    return valueOf(m_twoSided);
}

bool VxModelComponentAnimation3D::alphaTest() const
{
    return valueOf(m_alphaTest);
}

float VxModelComponentAnimation3D::alphaTestThreshold() const
{
    return valueOf(m_alphaTestThreshold);
}

float VxModelComponentAnimation3D::incandescence() const
{
    return valueOf(m_incandescence);
}

float VxModelComponentAnimation3D::specularIntensity() const
{
    return valueOf(m_specularIntensity);
}

float VxModelComponentAnimation3D::specularHardness() const
{
    return valueOf(m_specularHardness);
}

engine::Vec3 VxModelComponentAnimation3D::position() const
{
    return valueOf(m_position);
}

engine::Vec3 VxModelComponentAnimation3D::rotation() const
{
    return valueOf(m_rotation);
}

engine::Vec3 VxModelComponentAnimation3D::scale() const
{
    return valueOf(m_scale);
}

void VxModelComponentAnimation3D::unpackConnections(const VxPackContext& context)
{
    // The base pass goes first so that the child's mesh has the last word: a value the pass leaves
    // in "Mesh" is replaced below.
    VxModelComponent::unpackConnections(context);
    // Only the first match is taken; further mesh children would stay children. The local shared
    // pointer also keeps the mesh alive until the method ends.
    std::shared_ptr<VxModelMesh> mesh = firstChildOfClass<VxModelMesh, kKindCast>();
    if (!mesh) {
        // With no mesh child, "Mesh" keeps what the base pass left and nothing is removed.
        return;
    }
    if (m_mesh) {
        m_mesh->setValue(mesh, false);
    }
    // Removal follows the assignment, so where there is a "Mesh" attribute it already refers to
    // the mesh when the mesh leaves the children.
    removeChild(mesh, false);
}
