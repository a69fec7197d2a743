/*
 * Keeps the process-wide list of lights and copies them into plain records for drawing. update
 * works out the world direction each frame and record() merely copies it, so a record holds the
 * direction of the last update but the position of the moment.
 */
#include "scene3d/VxEntityLightCc.h"

#include "core/VxSharedContainers.h"
#include "engine/math/Quaternion.h"

#include <algorithm>

VxEntityLightCc::VxEntityLightCc(int kind) : m_kind(kind)
{
    lightList.push_back(this);
}

VxEntityLightCc::~VxEntityLightCc()
{
    auto found = std::find(lightList.begin(), lightList.end(), this);
    if (found != lightList.end()) {
        lightList.erase(found);
    }
}

VxEntityLightCc* VxEntityLightCc::create(int kind)
{
    auto* light = new VxEntityLightCc(kind);
    if (!light->init()) {
        // The constructor has already listed the light; deleting it takes it out again.
        delete light;
        return nullptr;
    }
    light->scheduleUpdate();
    light->autorelease();
    return light;
}

void VxEntityLightCc::update(float delta)
{
    Node::update(delta);
    engine::Quaternion rotation = getRotationQuat();
    if (m_kind != VxLightRecord::DIRECTIONAL) {
        for (const engine::Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
            // Each ancestor goes on the left, so the light's own rotation applies first and the
            // root's last.
            rotation = ancestor->getRotationQuat() * rotation;
        }
    }
    engine::Vec3 turned = rotation.getNormalized() * m_direction;
    // The stored direction may have any length; the result has length 1.
    turned.normalize();
    m_worldDirection = turned;
}

VxLightRecord VxEntityLightCc::record() const
{
    VxLightRecord record;
    record.kind = m_kind;
    record.lightMask = m_lightMask;
    record.visible = isVisible();
    const engine::Mat4 world = getNodeToWorldTransform();
    record.position = engine::Vec3(world.m[12], world.m[13], world.m[14]);
    record.color = m_color;
    record.intensity = m_intensity;
    record.worldDirection = m_worldDirection;
    record.cutOffAngle = m_cutOffAngle;
    record.range = m_range;
    return record;
}

void VxEntityLightCc::listRecords(std::vector<VxLightRecord>& records)
{
    records.clear();
    for (const VxEntityLightCc* light : lightList) {
        records.push_back(light->record());
    }
}
