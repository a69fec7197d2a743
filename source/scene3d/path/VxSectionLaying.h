#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VxEntityCc;
class VxEntityLinkerCc;
class VxModel;
class VxModelEntityAsset;

// One laying of a level section in a scene (the one laid while the scene is
// set up too), kept by the scene while the section's tree holds linkers: the
// scene hands it the entities of the laying as they join (over one frame or
// several) and tells it when the section is dropped.
//
// A linker of the laying links only entities of the same laying: the first
// entity of each model its "Entity A" and "Entity B" name that joined with
// the laying. A linker that joins before both of them waits, and links and
// builds its joint once both have joined. Once every entity of the laying
// has joined, a linker still without both never links: it is told in one
// line naming it and the entity it misses (once for each linker model in the
// scene), and stays without a joint until the section is dropped. When the
// section is dropped, the laying flags those linkers removed (the scene
// takes them out in its next frame) and lets go of the ones still waiting
// the same way, telling those not yet told; a linker that linked retires
// with the section's sector, or goes earlier with a body it joins. The
// laying ends once it is dropped and every entity of it has joined.
//
// It holds (retains) the entities and linkers it keeps, and lets them go
// when it no longer needs them or when it is destroyed.
class VxSectionLaying {
public:
    // The entities the scene holds now (each with its place in the scene's
    // list), for telling which of those the laying keeps are still there.
    using Listed = std::unordered_map<const VxEntityCc*, std::list<VxEntityCc*>::iterator>;

    // A laying of the section in the sector. `told` holds the ids of the
    // linker models told already, shared by the scene's layings: a linker
    // model is told once however often its section is laid.
    VxSectionLaying(const VxModel& section, std::int32_t sectorId, std::unordered_set<std::uint32_t>& told);
    ~VxSectionLaying();
    VxSectionLaying(const VxSectionLaying&) = delete;
    VxSectionLaying& operator=(const VxSectionLaying&) = delete;

    // Whether the section's tree holds a linker (else the laying has nothing
    // to do).
    bool holdsLinkers() const { return holdsLinkers_; }
    std::int32_t sectorId() const { return sectorId_; }

    // One more entity of the laying waits for a frame; one that waited
    // leaves the queue (built, or not when its parent left the scene).
    void addWaiting() { ++waiting_; }
    void takeWaiting();

    // An entity of the laying joins: kept when a linker of the laying names
    // its model and no entity of that model joined before.
    void keep(VxEntityCc* entity);
    // A linker of the laying joins, after every entity joining with it was
    // kept and listed: linked when both its entities have joined and are
    // still in the scene (the scene builds its joint with the others of the
    // frame), else it waits.
    void join(VxEntityLinkerCc* linker, const Listed& listed);
    // Links the waiting linkers whose entities have joined meanwhile, and
    // builds their joints. With `joinedAll` (every entity of the laying
    // built so far has joined): once no entity of the laying waits for a
    // frame any more, the linkers still waiting never link and are told;
    // after the drop, they are let go. True once the laying has ended.
    bool settle(const Listed& listed, bool joinedAll);
    // The section is dropped: the linkers that never linked and those still
    // waiting are flagged removed and let go. True when the laying has ended.
    bool drop(const Listed& listed);

private:
    // Logs the line of a linker that never links, naming what it misses,
    // unless its model was told before.
    void tell(const VxEntityLinkerCc& linker, const Listed& listed) const;
    // The kept entity of the model, when it is still in the scene.
    VxEntityCc* present(const std::shared_ptr<VxModelEntityAsset>& wanted, const Listed& listed) const;
    // Flags the linkers removed (those still in the scene) and lets them
    // go; with `untold`, each is told first.
    void letGo(std::vector<VxEntityLinkerCc*>& linkers, const Listed& listed, bool untold);
    // Lets go of the kept entities.
    void releaseJoined();

    std::uint32_t sectionId_ = 0;
    std::string sectionName_;
    std::int32_t sectorId_ = 0;
    std::unordered_set<std::uint32_t>& told_;
    bool holdsLinkers_ = false;
    // The ids of the entity models its linkers name.
    std::unordered_set<std::uint32_t> wanted_;
    // Its entities still waiting for a frame.
    std::size_t waiting_ = 0;
    // The first joined entity of each wanted model, held until every entity
    // of the laying has joined.
    std::unordered_map<std::uint32_t, VxEntityCc*> joined_;
    // Its linkers that joined without both entities, held.
    std::vector<VxEntityLinkerCc*> waitingLinkers_;
    // Its linkers that never link, told and held until the section is
    // dropped.
    std::vector<VxEntityLinkerCc*> unlinked_;
    bool complete_ = false;
    bool dropped_ = false;
};
