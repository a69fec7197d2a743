/*
 * Sets up a 3D scene's attributes with their defaults and limits, and stores, restores and copies
 * its navigation links. Each attribute is created under a fixed name, and a copy finds its own
 * attributes again by that name. Packing, unpacking and key collection run the base step first and
 * then handle the link map, so the links are resolved against a model whose own attributes are
 * already in place. The remaining getters read the bound attributes.
 */
#include "models/screens/VxBaseModelScene.h"
#include "models/screens/VxNavigationLinks.h"

#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/entities/VxModelEntity.h"

#include <map>

VxBaseModelScene::VxBaseModelScene(const std::string& name)
    : VxModelCompound(name), m_ui(new VxAttribute("UI", this)), m_load(new VxAttribute("Load", this)),
      m_mode2D(new VxAttributeBool("2D Mode", this)), m_essentialMode(new VxAttributeBool("Essential Mode", this)),
      m_gravity(new VxAttributeVector3D("Gravity", this)), m_speed(new VxAttributeFloat("Speed", this)),
      m_timeWarp(new VxAttributeFloat("Time Warp", this)), m_subSteps(new VxAttributeInt("Sub Steps", this)),
      m_addingThreshold(new VxAttributeInt("Adding Threshold", this)),
      m_deletionThreshold(new VxAttributeInt("Deletion Threshold", this)),
      m_backgroundColor(new VxAttributeColor("Background Color", this)), m_fog(new VxAttributeBool("Fog", this)),
      m_fogStartDistance(new VxAttributeFloat("Fog Start Distance", this)),
      m_fogEndDistance(new VxAttributeFloat("Fog End Distance", this)), m_muted(new VxAttributeBool("Muted", this)),
      m_pathRotation(new VxAttributeVector3D("Path Rotation", this))
{
    // "UI" leads out to a single target, whereas "Load" is an input. The connection types are set
    // silently, as are the default values below, since nothing needs to hear of a model still
    // being built.
    m_ui->setConnectionType(kConnectionOutput, true);
    m_ui->setAllowsMultipleConnections(false);
    m_load->setConnectionType(kConnectionInput, true);
    // Gravity points down the y axis.
    m_gravity->setValue(engine::Vec3(0.0f, -9.8f, 0.0f), true);
    m_speed->setValue(0.0f, true);
    // The default of 1 lies within the limits 0.1 to 10 that follow, so setting the limits
    // afterwards does not conflict with it.
    m_timeWarp->setValue(1.0f, true);
    m_timeWarp->setMinimum(0.1f);
    m_timeWarp->setMaximum(10.0f);
    m_subSteps->setValue(1, true);
    // Zero is an allowed setting, so code that uses the sub steps must not assume at least one.
    m_subSteps->setMinimum(0);
    m_subSteps->setMaximum(20);
    m_addingThreshold->setValue(3000, true);
    m_deletionThreshold->setValue(1000, true);
    // Written straight into the attribute's value instead of through setValue. The components are
    // on a 0 to 255 scale: a dark grey with full alpha.
    m_backgroundColor->value() = engine::Color4F(37.0f, 37.0f, 37.0f, 255.0f);
    // With the defaults the fog spans 500 units, from 3500 to 4000. Only the start has a lower
    // limit here, and nothing here keeps the end behind the start.
    m_fogStartDistance->setValue(3500.0f, true);
    m_fogStartDistance->setMinimum(0.0f);
    m_fogEndDistance->setValue(4000.0f, true);
    m_muted->setValue(false, true);
}

// The base copy must run before the members are bound, because each lookup is by name in the new
// scene. A name changed in one constructor has to be changed in the other as well.
VxBaseModelScene::VxBaseModelScene(const VxBaseModelScene& source)
    : VxModelCompound(source), m_ui(boundAttribute<VxAttribute>(*this, "UI")),
      m_load(boundAttribute<VxAttribute>(*this, "Load")), m_mode2D(boundAttribute<VxAttributeBool>(*this, "2D Mode")),
      m_essentialMode(boundAttribute<VxAttributeBool>(*this, "Essential Mode")),
      m_gravity(boundAttribute<VxAttributeVector3D>(*this, "Gravity")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_timeWarp(boundAttribute<VxAttributeFloat>(*this, "Time Warp")),
      m_subSteps(boundAttribute<VxAttributeInt>(*this, "Sub Steps")),
      m_addingThreshold(boundAttribute<VxAttributeInt>(*this, "Adding Threshold")),
      m_deletionThreshold(boundAttribute<VxAttributeInt>(*this, "Deletion Threshold")),
      m_backgroundColor(boundAttribute<VxAttributeColor>(*this, "Background Color")),
      m_fog(boundAttribute<VxAttributeBool>(*this, "Fog")),
      m_fogStartDistance(boundAttribute<VxAttributeFloat>(*this, "Fog Start Distance")),
      m_fogEndDistance(boundAttribute<VxAttributeFloat>(*this, "Fog End Distance")),
      m_muted(boundAttribute<VxAttributeBool>(*this, "Muted")),
      m_pathRotation(boundAttribute<VxAttributeVector3D>(*this, "Path Rotation"))
{
    // The source's map refers to the source's own attributes, so it cannot be taken over as it is;
    // the links are matched to this scene's attributes instead.
    copyNavigationLinks(source.m_navigationLinks, *this, m_navigationLinks);
}

void VxBaseModelScene::collectKeys()
{
    VxModelCompound::collectKeys();
    // The key that the link map is stored under must be collected too, besides those of the base.
    addCollectedKeyName("navAttrs");
}

void VxBaseModelScene::packAttributes(VxPackContext& context)
{
    VxModelCompound::packAttributes(context);
    packNavigationLinks(m_navigationLinks, context);
}

void VxBaseModelScene::unpackAttributes(const VxPackContext& context)
{
    VxModelCompound::unpackAttributes(context);
    // Whatever speed the record held, a loaded scene starts at rest. This has to follow the base
    // step, which would otherwise put the stored speed back.
    if (m_speed) {
        m_speed->setValue(0.0f, false);
    }
    // Brings stored link names to one form. "vx-nav_12" has the head "vx-nav" and is kept, while
    // "Door_12" has the head "Door" and becomes "vx-nav_Door_12". Without an underscore, find
    // gives npos and the whole name is the head. The whole head is compared, so "vx-navX_1" gets
    // the prefix as well.
    unpackNavigationLinks(context, *this, m_navigationLinks, [](const std::string& name) {
        const std::string head = name.substr(0, name.find('_'));
        return head == navAttributePrefix ? name : navAttributeKeyPrefix + name;
    });
}

VxBaseAttribute* VxBaseModelScene::navAttributeFor(const std::shared_ptr<VxModel>& model) const
{
    return navigationLinkFor(m_navigationLinks, model);
}

std::vector<std::shared_ptr<VxModel>> VxBaseModelScene::entities() const
{
    std::vector<std::shared_ptr<VxModel>> found;
    for (const std::shared_ptr<VxModel>& child : children()) {
        // The kind test lets in classes derived from the entity model. The list is built anew on
        // each call, so a caller that needs it repeatedly should keep the result.
        if (child && child->isKindOf(VxModelEntity::staticTypeHash())) {
            found.push_back(child);
        }
    }
    return found;
}

bool VxBaseModelScene::mode2D() const
{
    return valueOf(m_mode2D);
}

bool VxBaseModelScene::essentialMode() const
{
    return valueOf(m_essentialMode);
}

engine::Vec3 VxBaseModelScene::gravity() const
{
    return valueOf(m_gravity);
}

float VxBaseModelScene::speed() const
{
    return valueOf(m_speed);
}

float VxBaseModelScene::timeWarp() const
{
    return valueOf(m_timeWarp);
}

std::int32_t VxBaseModelScene::subSteps() const
{
    // Held as an integer attribute, so no cut from a float is needed here.
    return valueOf(m_subSteps);
}

std::int32_t VxBaseModelScene::addingThreshold() const
{
    return valueOf(m_addingThreshold);
}

std::int32_t VxBaseModelScene::deletionThreshold() const
{
    return valueOf(m_deletionThreshold);
}

engine::Color4F VxBaseModelScene::backgroundColor() const
{
    return valueOf(m_backgroundColor);
}

bool VxBaseModelScene::fog() const
{
    return valueOf(m_fog);
}

float VxBaseModelScene::fogStartDistance() const
{
    return valueOf(m_fogStartDistance);
}

float VxBaseModelScene::fogEndDistance() const
{
    return valueOf(m_fogEndDistance);
}

bool VxBaseModelScene::muted() const
{
    return valueOf(m_muted);
}

engine::Vec3 VxBaseModelScene::pathRotation() const
{
    return valueOf(m_pathRotation);
}
