/*
 * Builds the settings of the 2D world screen as named attributes and answers reads of them, with
 * two kinds of child able to stand in for some of the values. The child callbacks keep a section
 * list and two component pointers beside the base class's own bookkeeping, and the speed and
 * threshold getters look at those pointers first. After connections are read, the pointers are
 * looked up afresh from the children. A deep copy relies on the section list too: it finds the
 * init section there and puts that section's characters into the groups of the others.
 */
#include "models/screens/VxBaseModelScreenScene.h"

#include "core/VxModelCast.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/screens/VxModelLevelSection.h"

#include <algorithm>

namespace {

// Both constructors go through this table, so the name an attribute is created under is also the
// one the copy looks for.
const char* const kFrameStateNames[4] = {"Object Frame State 1", "Object Frame State 2", "Object Frame State 3",
                                         "Object Frame State 4"};

// The cast is unchecked, so the argument must be a VxModelObject; copyChildrenFrom calls this only
// after both models have passed the character cast.
std::int32_t zDepthOf(const VxModel& object)
{
    return valueOf(static_cast<const VxModelObject&>(object).zDepthAttribute());
}

} // namespace

// Each attribute's name is what the copy constructor searches by, so a rename has to be made in
// both places. Attributes given no value in the body keep what their class starts with.
VxBaseModelScreenScene::VxBaseModelScreenScene(const std::string& name)
    : VxModelScreen(name), m_gravity(new VxAttributePoint("Gravity", this)),
      m_timeWarp(new VxAttributeFloat("Time Warp", this)), m_gameSpeedMin(new VxAttributeFloat("Game Speed Min", this)),
      m_gameSpeedMax(new VxAttributeFloat("Game Speed Max", this)),
      m_speedIncrease(new VxAttributeFloat("Speed Increase", this)), m_friction(new VxAttributeFloat("Friction", this)),
      m_velocityDrag(new VxAttributeFloat("Velocity Drag", this)), m_bounce(new VxAttributeFloat("Bounce", this)),
      m_scoreMultiplier(new VxAttributeFloat("Score Multiplier", this)),
      m_gameDirection(new VxAttributeFloat("Game Direction", this)),
      m_cameraSmooth(new VxAttributeFloat("Camera Smooth", this)),
      m_alignCameraBorders(new VxAttributeBool("Align Camera Borders", this)),
      m_backDeletionThreshold(new VxAttributeFloat("Back Deletion Threshold", this)),
      m_sidesDeletionThreshold(new VxAttributeFloat("Sides Deletion Threshold", this)),
      m_objectFrameRect(new VxAttributeRect("Object Frame Rect", this))
{
    for (int i = 0; i < 4; ++i) {
        m_objectFrameStates[i] = new VxAttributeFrameEdgeState(kFrameStateNames[i], this);
    }
    m_gravity->setValue(engine::Vec2(0.0f, -50.0f), true);
    m_timeWarp->setValue(1.0f, true);
    m_velocityDrag->setValue(1.0f, true);
    m_scoreMultiplier->setValue(1.0f, true);
    m_cameraSmooth->setValue(0.2f, true);
    m_backDeletionThreshold->setValue(300.0f, true);
    m_sidesDeletionThreshold->setValue(550.0f, true);
    m_objectFrameRect->value() = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

// The lookups search this object and not the source, so the base copy must already have given it
// attributes of its own. Binding to those keeps the two screens from sharing settings.
VxBaseModelScreenScene::VxBaseModelScreenScene(const VxBaseModelScreenScene& source)
    : VxModelScreen(source), m_gravity(boundAttribute<VxAttributePoint>(*this, "Gravity")),
      m_timeWarp(boundAttribute<VxAttributeFloat>(*this, "Time Warp")),
      m_gameSpeedMin(boundAttribute<VxAttributeFloat>(*this, "Game Speed Min")),
      m_gameSpeedMax(boundAttribute<VxAttributeFloat>(*this, "Game Speed Max")),
      m_speedIncrease(boundAttribute<VxAttributeFloat>(*this, "Speed Increase")),
      m_friction(boundAttribute<VxAttributeFloat>(*this, "Friction")),
      m_velocityDrag(boundAttribute<VxAttributeFloat>(*this, "Velocity Drag")),
      m_bounce(boundAttribute<VxAttributeFloat>(*this, "Bounce")),
      m_scoreMultiplier(boundAttribute<VxAttributeFloat>(*this, "Score Multiplier")),
      m_gameDirection(boundAttribute<VxAttributeFloat>(*this, "Game Direction")),
      m_cameraSmooth(boundAttribute<VxAttributeFloat>(*this, "Camera Smooth")),
      m_alignCameraBorders(boundAttribute<VxAttributeBool>(*this, "Align Camera Borders")),
      m_backDeletionThreshold(boundAttribute<VxAttributeFloat>(*this, "Back Deletion Threshold")),
      m_sidesDeletionThreshold(boundAttribute<VxAttributeFloat>(*this, "Sides Deletion Threshold")),
      m_objectFrameRect(boundAttribute<VxAttributeRect>(*this, "Object Frame Rect"))
{
    for (int i = 0; i < 4; ++i) {
        m_objectFrameStates[i] = boundAttribute<VxAttributeFrameEdgeState>(*this, kFrameStateNames[i]);
    }
}

// The base call comes first so that its object list is kept as well. A child takes at most one of
// the three roles, and a later component of the same kind replaces the earlier one.
void VxBaseModelScreenScene::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModelScreen::childAdded(child);
    if (auto section = modelCast<VxModelLevelSection>(child)) {
        m_sections.push_back(section);
    } else if (auto forced = modelCast<VxModelComponentForcedMovement>(child)) {
        m_forcedMovement = forced;
    } else if (auto threshold = modelCast<VxModelComponentDeletionThreshold>(child)) {
        m_deletionThreshold = threshold;
    }
}

// Undoes childAdded by comparing pointers, so only the very same instance is dropped. The null
// tests keep a null child from matching an empty component pointer.
void VxBaseModelScreenScene::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModelScreen::childRemoved(child);
    auto found = std::find(m_sections.begin(), m_sections.end(), child);
    if (found != m_sections.end()) {
        m_sections.erase(found);
    } else if (child && child == m_forcedMovement) {
        m_forcedMovement.reset();
    } else if (child && child == m_deletionThreshold) {
        m_deletionThreshold.reset();
    }
}

void VxBaseModelScreenScene::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModelScreen::childrenCleared(removedChildren);
    m_sections.clear();
    m_forcedMovement.reset();
    m_deletionThreshold.reset();
}

void VxBaseModelScreenScene::unpackConnections(const VxPackContext& context)
{
    VxModelScreen::unpackConnections(context);
    takeComponentsFromChildren();
}

void VxBaseModelScreenScene::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    VxModelScreen::initConnectionsWithDictionary(dictionary);
    takeComponentsFromChildren();
}

// Overwrites what childAdded stored: with forced-movement children A and then B, childAdded leaves
// B in the member and this leaves A.
void VxBaseModelScreenScene::takeComponentsFromChildren()
{
    m_forcedMovement = firstChildOfClass<VxModelComponentForcedMovement>();
    m_deletionThreshold = firstChildOfClass<VxModelComponentDeletionThreshold>();
}

// A replaced character is not a twin but the init section's own instance, which the sections then
// share. Say init holds a character of depth 5 and a group holds a tile and a character of depth
// 5. The old character is at index 1; inserting there gives tile, init character, old character,
// and the removal leaves tile, init character. Characters without a match stay as copied.
void VxBaseModelScreenScene::copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy,
                                              bool silent)
{
    VxModelScreen::copyChildrenFrom(source, deep, registerCopy, silent);
    // A shallow copy does not even look for the init section, and an empty result ends the work
    // here.
    const std::shared_ptr<VxModelLevelSection> init = deep ? initSection() : nullptr;
    if (!init) {
        return;
    }
    const std::vector<std::shared_ptr<VxModelLevelSection>> sections = m_sections;
    for (const std::shared_ptr<VxModelLevelSection>& section : sections) {
        if (section == init) {
            continue;
        }
        const VxModelList groups = section->children();
        for (const std::shared_ptr<VxModel>& group : groups) {
            if (!modelCast<VxModelObjectGroup>(group)) {
                continue;
            }
            // A copy is walked because replacing a member changes the group's live child list
            // during the loop.
            const VxModelList members = group->children();
            for (const std::shared_ptr<VxModel>& member : members) {
                if (!modelCast<VxModelObjectAssetCharacter>(member)) {
                    continue;
                }
                for (const std::shared_ptr<VxModel>& candidate : init->children()) {
                    if (modelCast<VxModelObjectAssetCharacter>(candidate) &&
                        zDepthOf(*candidate) == zDepthOf(*member)) {
                        // The position comes from the live list, and the insertion precedes the
                        // removal, so the new character takes over the old one's place in the
                        // order.
                        const auto& current = group->children();
                        const auto index = std::find(current.begin(), current.end(), member) - current.begin();
                        group->insertChild(candidate, static_cast<std::uint32_t>(index), true);
                        group->removeChild(member, true);
                        // The first match must end the search: the member has left the group, so a
                        // second match would find no position for it.
                        break;
                    }
                }
            }
        }
    }
}

// The screen's own children are tested first, then each section's, so an object held by a group
// inside a section is not found.
bool VxBaseModelScreenScene::containsModel(const std::shared_ptr<VxModel>& model) const
{
    if (VxModelScreen::containsModel(model)) {
        return true;
    }
    for (const std::shared_ptr<VxModelLevelSection>& section : m_sections) {
        if (section->hasChild(model, false)) {
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<VxModel>> VxBaseModelScreenScene::objectList() const
{
    std::vector<std::shared_ptr<VxModel>> objects = VxModelScreen::objectList();
    for (const std::shared_ptr<VxModelLevelSection>& section : m_sections) {
        objects.insert(objects.end(), section->objectList().begin(), section->objectList().end());
    }
    return objects;
}

engine::Vec2 VxBaseModelScreenScene::gravity() const
{
    return valueOf(m_gravity);
}

float VxBaseModelScreenScene::timeWarp() const
{
    return valueOf(m_timeWarp);
}

// The component is asked on every read, so removing it brings the world's own value back without a
// restoring step. The other speeds and both deletion thresholds work the same way.
float VxBaseModelScreenScene::gameSpeedMin() const
{
    return m_forcedMovement ? m_forcedMovement->forceMin() : valueOf(m_gameSpeedMin);
}

float VxBaseModelScreenScene::gameSpeedMax() const
{
    return m_forcedMovement ? m_forcedMovement->forceMax() : valueOf(m_gameSpeedMax);
}

float VxBaseModelScreenScene::speedIncrease() const
{
    return m_forcedMovement ? m_forcedMovement->forceIncrease() : valueOf(m_speedIncrease);
}

float VxBaseModelScreenScene::friction() const
{
    return valueOf(m_friction);
}

float VxBaseModelScreenScene::velocityDrag() const
{
    return valueOf(m_velocityDrag);
}

float VxBaseModelScreenScene::bounce() const
{
    return valueOf(m_bounce);
}

float VxBaseModelScreenScene::scoreMultiplier() const
{
    return valueOf(m_scoreMultiplier);
}

float VxBaseModelScreenScene::gameDirection() const
{
    return valueOf(m_gameDirection);
}

float VxBaseModelScreenScene::cameraSmooth() const
{
    return valueOf(m_cameraSmooth);
}

bool VxBaseModelScreenScene::alignCameraBorders() const
{
    return valueOf(m_alignCameraBorders);
}

float VxBaseModelScreenScene::backDeletionThreshold() const
{
    return m_deletionThreshold ? m_deletionThreshold->backDeletionThreshold() : valueOf(m_backDeletionThreshold);
}

float VxBaseModelScreenScene::sidesDeletionThreshold() const
{
    return m_deletionThreshold ? m_deletionThreshold->sidesDeletionThreshold() : valueOf(m_sidesDeletionThreshold);
}

engine::Rect VxBaseModelScreenScene::objectFrameRect() const
{
    return valueOf(m_objectFrameRect);
}

// The range test has to come before the array access. Index 3 reads "Object Frame State 4", while
// index 4 returns 0 without touching the array.
std::int32_t VxBaseModelScreenScene::objectFrameState(std::int32_t index) const
{
    if (index < 0 || index > 3 || !m_objectFrameStates[index]) {
        return 0;
    }
    return static_cast<std::int32_t>(m_objectFrameStates[index]->value());
}

// Sections are asked in the order they were added, so the earliest wins when several are marked.
// For copyChildrenFrom an empty result means that the copied characters are left alone.
std::shared_ptr<VxModelLevelSection> VxBaseModelScreenScene::initSection() const
{
    for (const std::shared_ptr<VxModelLevelSection>& section : m_sections) {
        if (section->initSection()) {
            return section;
        }
    }
    return nullptr;
}
