/*
 * Sorts the members of a group by their position along one axis and rewrites their z orders at
 * each update, provided the model asks for automatic depth sorting. Members are the direct
 * children of the game field whose models the group holds.
 */
#include "player/world2d/VxPObjectGroup.h"

#include "core/VxModelCast.h"
#include "models/objects/VxModelObjectGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The z order the first member gets when every member lies above it.
constexpr int kHighestFirstZOrder = 10000;

// A strict ordering of keys in which a key that is not a number is the
// greatest.
bool keyLess(float a, float b)
{
    // Putting such keys last keeps the ordering consistent, which std::sort requires; a plain
    // comparison would leave its behaviour undefined.
    if (std::isnan(b))
        return !std::isnan(a);
    if (std::isnan(a))
        return false;
    return a < b;
}

} // namespace

VxPObjectGroup::VxPObjectGroup(const std::shared_ptr<VxModelObject>& model) : VxPObject(model)
{
    setObjectType(kTypeGroup);
}

VxPObjectGroup* VxPObjectGroup::create(const std::shared_ptr<VxModelObject>& model)
{
    auto* group = new VxPObjectGroup(model);
    group->autorelease();
    return group;
}

void VxPObjectGroup::update(float)
{
    const auto group = modelCast<VxModelObjectGroup>(getModel());
    if (!group || !group->autoDepthSorting() || group->children().empty() || !gameField())
        return;

    std::vector<VxPObject*> members;
    int firstZOrder = kHighestFirstZOrder;
    for (engine::Node* child : gameField()->getChildren()) {
        auto* object = dynamic_cast<VxPObject*>(child);
        if (!object || !object->getModel() || !group->hasChild(object->getModel(), false))
            continue;
        members.push_back(object);
        firstZOrder = std::min(firstZOrder, object->getLocalZOrder());
    }

    // The "gAxisX" direction compares y, and "gSortAsc" puts the greatest key first, so together
    // they give the member with the smallest y the highest z order.
    const bool byY = group->sortDirection() == "gAxisX";
    const bool greatestFirst = group->sortOrder() == "gSortAsc";
    const auto key = [byY](const VxPObject* object) { return byY ? object->getPosition().y : object->getPosition().x; };
    std::sort(members.begin(), members.end(), [&](const VxPObject* a, const VxPObject* b) {
        return greatestFirst ? keyLess(key(b), key(a)) : keyLess(key(a), key(b));
    });
    // Numbering starts at the lowest z order found: members at 7, 3 and 5 become 3, 4 and 5 in
    // sorted order.
    for (std::size_t j = 0; j < members.size(); ++j)
        members[j]->setLocalZOrder(firstZOrder + static_cast<int>(j));
}
