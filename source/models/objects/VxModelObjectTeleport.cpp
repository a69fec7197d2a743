/*
 * Holds a portal's group number, its use and exit flags and its search radius, together with a
 * fixed collision square. A new portal gets its defaults in the main constructor; a copy takes its
 * settings through the base copy and finds them again by name.
 */
#include "models/objects/VxModelObjectTeleport.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectTeleport, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectTeleport()
{
    return adoptModel(new VxModelObjectTeleport("Portal"));
}

VxModelObjectTeleport::VxModelObjectTeleport(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(60.0f)), m_groupId(new VxAttributeFloat("Group ID", this)),
      m_deleteInputObject(new VxAttributeBool("Delete Input Object", this)),
      m_singleUse(new VxAttributeBool("Single Use", this)), m_exitOnly(new VxAttributeBool("Exit Only", this)),
      m_searchRadius(new VxAttributeFloat("Search Radius", this))
{
    // Three settings receive explicit defaults here; "Group ID" and "Exit Only" keep the value
    // their attributes are created with.
    m_deleteInputObject->setValue(true, true);
    m_singleUse->setValue(true, true);
    m_searchRadius->setValue(600.0f, true);
}

// Copying the shared pointer makes both portals co-owners of one polygon, which lives until its
// last owner is gone. A change made to that polygon through one portal would show in the other.
VxModelObjectTeleport::VxModelObjectTeleport(const VxModelObjectTeleport& source)
    : VxModelObjectAsset(source), m_shape(source.m_shape),
      m_groupId(boundAttribute<VxAttributeFloat>(*this, "Group ID")),
      m_deleteInputObject(boundAttribute<VxAttributeBool>(*this, "Delete Input Object")),
      m_singleUse(boundAttribute<VxAttributeBool>(*this, "Single Use")),
      m_exitOnly(boundAttribute<VxAttributeBool>(*this, "Exit Only")),
      m_searchRadius(boundAttribute<VxAttributeFloat>(*this, "Search Radius"))
{
}

std::shared_ptr<VxModel> VxModelObjectTeleport::collisionShape() const
{
    return m_shape;
}

// Equal to the side of the collision square, whatever the time.
engine::Size VxModelObjectTeleport::contentSize(float) const
{
    return engine::Size(60, 60);
}

float VxModelObjectTeleport::groupId() const
{
    return valueOf(m_groupId);
}

bool VxModelObjectTeleport::deleteInputObject() const
{
    return valueOf(m_deleteInputObject);
}

bool VxModelObjectTeleport::singleUse() const
{
    return valueOf(m_singleUse);
}

bool VxModelObjectTeleport::exitOnly() const
{
    return valueOf(m_exitOnly);
}

float VxModelObjectTeleport::searchRadius() const
{
    return valueOf(m_searchRadius);
}
