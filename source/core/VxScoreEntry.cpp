/*
 * Applies each snapshot operation to the three groups in turn, through templates because distance
 * is a float and the others are integers.
 */
#include "core/VxScoreEntry.h"

namespace {

template <typename T>
void storeGroupSnapshot(VxScoreGroup<T>& group)
{
    if (!group.snapshot) {
        group.snapshot.emplace();
    }
    group.snapshot->current = group.current;
}

template <typename T>
void restoreGroupSnapshot(VxScoreGroup<T>& group)
{
    // Best and total stay: stored at 40 and played on to 70, a group resumes with current 40 and
    // best 70.
    group.current = group.snapshot ? group.snapshot->current : T{};
}

} // namespace

void VxScoreEntry::storeSnapshot()
{
    storeGroupSnapshot(distance);
    storeGroupSnapshot(points);
    storeGroupSnapshot(coins);
}

void VxScoreEntry::restoreSnapshot()
{
    restoreGroupSnapshot(distance);
    restoreGroupSnapshot(points);
    restoreGroupSnapshot(coins);
}

void VxScoreEntry::resetScoreTriples(bool all)
{
    resetScoreGroup(distance, all);
    resetScoreGroup(points, all);
    resetScoreGroup(coins, all);
}
