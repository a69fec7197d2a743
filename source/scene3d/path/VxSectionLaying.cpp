/*
 * Matches the linkers of one laid section with the entities they name, keeping reference counts
 * balanced on the way. The constructor gathers the wanted model ids, keep() fills joined_ from
 * them, and join() and settle() look up both ends through present(). A linker stored here carries
 * one retain, given back by whichever path takes it out. Completion empties joined_, so lookups
 * after it find nothing.
 */
#include "scene3d/path/VxSectionLaying.h"

#include "core/VxLog.h"
#include "core/VxModel.h"
#include "core/VxModelCast.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityLinker.h"
#include "scene3d/entities/VxEntityLinkerCc.h"

#include <memory>
#include <utility>

VxSectionLaying::VxSectionLaying(const VxModel& section, std::int32_t sectorId, std::unordered_set<std::uint32_t>& told)
    : sectionId_(section.id()), sectionName_(section.name()), sectorId_(sectorId), told_(told)
{
    // Linkers may sit anywhere in the section's tree; a model with two
    // parents is looked at once.
    std::vector<const VxModel*> open{&section};
    // Seeding the set with the section stops a child that leads back to it from starting the walk
    // again.
    std::unordered_set<const VxModel*> seen{&section};
    while (!open.empty()) {
        const VxModel* at = open.back();
        open.pop_back();
        for (const std::shared_ptr<VxModel>& child : at->children()) {
            if (!seen.insert(child.get()).second) {
                continue;
            }
            if (const auto linker = modelCast<VxModelEntityLinker>(child)) {
                holdsLinkers_ = true;
                for (const std::shared_ptr<VxModelEntityAsset>& linked : {linker->entityA(), linker->entityB()}) {
                    // An unset end adds no id, and present() returns null for it, so such a linker
                    // can't link.
                    if (linked) {
                        wanted_.insert(linked->id());
                    }
                }
            }
            open.push_back(child.get());
        }
    }
}

VxSectionLaying::~VxSectionLaying()
{
    releaseJoined();
    for (std::vector<VxEntityLinkerCc*>* linkers : {&waitingLinkers_, &unlinked_}) {
        for (VxEntityLinkerCc* linker : *linkers) {
            linker->release();
        }
    }
}

void VxSectionLaying::takeWaiting()
{
    // The count is unsigned: going below 0 would wrap to a huge value, and settle() would not see
    // the 0 it needs to complete.
    if (waiting_ != 0) {
        --waiting_;
    }
}

void VxSectionLaying::keep(VxEntityCc* entity)
{
    const std::shared_ptr<VxModelEntity> model = entity != nullptr ? entity->model() : nullptr;
    if (complete_ || !model || wanted_.count(model->id()) == 0) {
        return;
    }
    // Retain only on a successful insert: a second entity of the same model leaves the map
    // unchanged, and releaseJoined() releases once per entry.
    if (joined_.emplace(model->id(), entity).second) {
        entity->retain();
    }
}

VxEntityCc* VxSectionLaying::present(const std::shared_ptr<VxModelEntityAsset>& wanted, const Listed& listed) const
{
    const auto found = wanted ? joined_.find(wanted->id()) : joined_.end();
    // The retain keeps the pointer usable as a key, but only the list tells whether the entity is
    // still in the scene.
    return found != joined_.end() && listed.count(found->second) != 0 ? found->second : nullptr;
}

void VxSectionLaying::join(VxEntityLinkerCc* linker, const Listed& listed)
{
    const auto model = modelCast<VxModelEntityLinker>(linker->model());
    VxEntityCc* entityA = model ? present(model->entityA(), listed) : nullptr;
    VxEntityCc* entityB = model ? present(model->entityB(), listed) : nullptr;
    if (entityA != nullptr && entityB != nullptr) {
        linker->link(entityA, entityB);
        return;
    }
    linker->retain();
    waitingLinkers_.push_back(linker);
}

bool VxSectionLaying::settle(const Listed& listed, bool joinedAll)
{
    // With three waiting linkers, one unlisted, one with both ends present and one lacking an end,
    // only the last is carried over.
    std::vector<VxEntityLinkerCc*> still;
    for (VxEntityLinkerCc* linker : waitingLinkers_) {
        const auto model = modelCast<VxModelEntityLinker>(linker->model());
        VxEntityCc* entityA = model ? present(model->entityA(), listed) : nullptr;
        VxEntityCc* entityB = model ? present(model->entityB(), listed) : nullptr;
        // A linker taken out meanwhile is no longer in the scene.
        if (listed.count(linker) == 0) {
            linker->release();
        } else if (entityA != nullptr && entityB != nullptr) {
            linker->link(entityA, entityB);
            linker->buildJoint();
            linker->release();
        } else {
            still.push_back(linker);
        }
    }
    waitingLinkers_.swap(still);
    // A waiting_ of 0 is not enough to complete, because built entities may not have been passed
    // to keep() yet.
    if (!joinedAll) {
        return false;
    }
    if (!complete_ && waiting_ == 0) {
        // Every entity of the laying has joined: what is missing never comes.
        for (VxEntityLinkerCc* linker : waitingLinkers_) {
            // Must run before releaseJoined(): with joined_ empty, both ends would be reported
            // missing.
            tell(*linker, listed);
            unlinked_.push_back(linker);
        }
        waitingLinkers_.clear();
        releaseJoined();
        complete_ = true;
    }
    // Finishes a drop() that came while entities were still queued; unlinked_ passes false because
    // its linkers were told on entering it.
    if (dropped_) {
        letGo(unlinked_, listed, false);
        letGo(waitingLinkers_, listed, true);
    }
    return dropped_ && complete_;
}

bool VxSectionLaying::drop(const Listed& listed)
{
    dropped_ = true;
    letGo(unlinked_, listed, false);
    letGo(waitingLinkers_, listed, true);
    return complete_;
}

void VxSectionLaying::letGo(std::vector<VxEntityLinkerCc*>& linkers, const Listed& listed, bool untold)
{
    for (VxEntityLinkerCc* linker : linkers) {
        // A linker already out of the scene is neither told nor removed, only released.
        if (listed.count(linker) != 0) {
            if (untold) {
                tell(*linker, listed);
            }
            linker->remove();
        }
        linker->release();
    }
    linkers.clear();
}

void VxSectionLaying::releaseJoined()
{
    for (const auto& [id, entity] : joined_) {
        entity->release();
    }
    joined_.clear();
}

void VxSectionLaying::tell(const VxEntityLinkerCc& linker, const Listed& listed) const
{
    const auto model = modelCast<VxModelEntityLinker>(linker.model());
    // The id is recorded before logging, so later layings sharing the set skip this model.
    if (!model || !told_.insert(model->id()).second) {
        return;
    }
    const std::string missing = VxEntityLinkerCc::missingEnds(
        *model,
        [this, &listed](const std::shared_ptr<VxModelEntityAsset>& wanted) {
            return present(wanted, listed) != nullptr;
        },
        "is not in this laying");
    log("[VxSectionLaying] linker %u \"%s\" of level section %u \"%s\" makes no joint and goes with the section: %s",
        model->id(), model->name().c_str(), sectionId_, sectionName_.c_str(), missing.c_str());
}
