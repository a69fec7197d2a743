/*
 * Reads, writes and changes the score records that scoreTable holds by scene name. Loading copies
 * the live table, cuts the text into entries, parses three groups from each and then carries the
 * current values over from the copy. writeScores produces the layout that readTable parses in its
 * current form, so a change to one needs the same change in the other. Payments work on the entry
 * of empty name, which the three scene sums leave out.
 */
#include "player/services/VxScoreTable.h"

#include "core/VxSharedContainers.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "player/services/VxSavedText.h"
#include "scene3d/VxScreenScene3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

// Stands for the empty name in the text, because readTable skips an entry whose written name is
// empty.
const char* const kGlobalName = "<vxp_score_global>";

// A group takes three numbers without a snapshot, such as "5 9 0", and six with one, such as "5 9
// 1 2 5 9".
template <typename T>
void writeGroup(std::ostream& out, const VxScoreGroup<T>& group)
{
    out << group.best << ' ' << group.total << ' ';
    if (group.snapshot) {
        out << "1 " << group.snapshot->current << ' ' << group.snapshot->best << ' ' << group.snapshot->total;
    } else {
        out << '0';
    }
}

// Reads best, total, the snapshot flag and the snapshot; what does not
// parse stays 0.
template <typename T>
void readGroup(std::istream& in, VxScoreGroup<T>& group)
{
    // After a failed read the stream leaves later variables untouched, so these zeros are what a
    // text cut short yields.
    T best{};
    T total{};
    bool hasSnapshot = false;
    in >> best >> total >> hasSnapshot;
    group.best = best;
    group.total = total;
    if (hasSnapshot) {
        typename VxScoreGroup<T>::Values values;
        in >> values.current >> values.best >> values.total;
        group.snapshot = values;
    }
}

// Keeps best and total from falling below the carried current value: with current 7, a saved best
// of 5 becomes 7 and a saved total of 20 stays. Without a previous entry current is 0.
template <typename T>
void carryOver(VxScoreGroup<T>& group, const VxScoreGroup<T>* previous)
{
    group.current = previous != nullptr ? previous->current : T{};
    group.best = std::max(group.best, group.current);
    group.total = std::max(group.total, group.current);
}

// Reads the text in the current form, or (older) in the form of older
// saves; false when an older-form entry shows the text is in the current
// form after all (the table is then left for the caller to put back).
bool readTable(const std::string& text, bool older, const std::unordered_map<std::string, VxScoreEntry>& previous)
{
    scoreTable.clear();
    if (text.empty()) {
        return true;
    }
    for (const std::string& piece : splitAt(text, ';')) {
        if (piece.empty()) {
            continue;
        }
        auto [name, values] = savedEntry(piece);
        if (name.empty()) {
            continue;
        }
        std::istringstream in(values);
        // The numbers were written in the classic locale, so a decimal comma of the program's
        // locale must not apply here.
        in.imbue(std::locale::classic());
        VxScoreEntry entry;
        if (older) {
            // Six numbers have five blanks between them. The shortest entry in the current form
            // has three numbers per group, nine in all, and so eight blanks.
            if (std::count(values.begin(), values.end(), ' ') > 5) {
                return false;
            }
            in >> entry.distance.best >> entry.distance.total >> entry.points.best >> entry.points.total >>
                entry.coins.best >> entry.coins.total;
        } else {
            readGroup(in, entry.distance);
            readGroup(in, entry.points);
            readGroup(in, entry.coins);
        }
        // Must come before the lookup, as the table holds the game-wide entry under the empty
        // name.
        if (name == kGlobalName) {
            name.clear();
        }
        const auto kept = previous.find(name);
        const VxScoreEntry* before = kept != previous.end() ? &kept->second : nullptr;
        carryOver(entry.distance, before != nullptr ? &before->distance : nullptr);
        carryOver(entry.points, before != nullptr ? &before->points : nullptr);
        carryOver(entry.coins, before != nullptr ? &before->coins : nullptr);
        // When a name occurs twice in the text, the later entry replaces the earlier one.
        scoreTable.insert_or_assign(name, std::move(entry));
    }
    return true;
}

// A sum truncated toward zero into the signed 32-bit range.
std::int32_t truncatedSum(float sum)
{
    // The clamp is done in double, which holds 2147483647 exactly; a float would round it up to
    // 2147483648, and converting that to the integer type is undefined.
    return static_cast<std::int32_t>(std::clamp(static_cast<double>(sum), -2147483648.0, 2147483647.0));
}

} // namespace

VxScoreEntry& scoresFor(const std::string& name)
{
    return scoreTable[name];
}

VxScoreEntry& currentScores()
{
    VxNavigationController* navigation = VxNavigationController::existingInstance();
    VxScreenScene3D* scene = navigation != nullptr ? navigation->scene3D() : nullptr;
    // A scene without a model falls through to the game-wide entry, as no scene does.
    if (scene != nullptr && scene->model()) {
        return scoresFor(scene->model()->name());
    }
    return scoresFor(std::string());
}

bool payCoins(float price)
{
    VxScoreGroup<std::int32_t>& coins = scoresFor(std::string()).coins;
    // Written as a negated comparison so that a price that is not a number is refused as well.
    if (!(static_cast<float>(coins.total) >= price)) {
        return false;
    }
    // Worked out in double, so that no price of the data overflows.
    const double left = static_cast<double>(coins.total) - std::trunc(static_cast<double>(price));
    // With 100 coins a price of 30.7 leaves 70. The lower bound matters when the float balance was
    // rounded up: 16777219 compares as 16777220, and paying that price would leave -1. The upper
    // bound matters for a negative price, which adds coins.
    coins.total = left <= 0.0 ? 0 : static_cast<std::int32_t>(std::min(left, double(INT32_MAX)));
    coins.current = std::min(coins.current, coins.total);
    if (!coins.snapshot) {
        coins.snapshot.emplace();
    }
    coins.snapshot->current = coins.current;
    return true;
}

void resetScores(bool distance, bool points, bool coins, bool all)
{
    if (!distance && !points && !coins) {
        return;
    }
    for (auto& [name, entry] : scoreTable) {
        if (distance) {
            resetScoreGroup(entry.distance, all);
        }
        if (points) {
            resetScoreGroup(entry.points, all);
        }
        if (coins) {
            resetScoreGroup(entry.coins, all);
        }
    }
}

float sceneDistanceSum()
{
    float sum = 0.0f;
    for (const auto& [name, entry] : scoreTable) {
        if (!name.empty()) {
            sum += entry.distance.current;
        }
    }
    return sum;
}

std::int32_t scenePointsSum()
{
    // A float sum cannot overflow as an integer one could; truncatedSum brings it back into range.
    float sum = 0.0f;
    for (const auto& [name, entry] : scoreTable) {
        if (!name.empty()) {
            sum += static_cast<float>(entry.points.current);
        }
    }
    return truncatedSum(sum);
}

std::int32_t sceneCoinsSum()
{
    float sum = 0.0f;
    for (const auto& [name, entry] : scoreTable) {
        if (!name.empty()) {
            sum += static_cast<float>(entry.coins.current);
        }
    }
    return truncatedSum(sum);
}

std::string writeScores()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(8);
    bool first = true;
    for (const auto& [name, entry] : scoreTable) {
        if (!first) {
            out << ';';
        }
        first = false;
        // A game-wide entry without snapshots reads "<vxp_score_global>:0 0 0 5 9 0 3 40 0", here
        // with a best of 3 and a total of 40 coins.
        out << (name.empty() ? std::string(kGlobalName) : name) << ':';
        writeGroup(out, entry.distance);
        out << ' ';
        writeGroup(out, entry.points);
        out << ' ';
        writeGroup(out, entry.coins);
    }
    return out.str();
}

void readScores(const std::string& text, const std::string& version)
{
    // This has to be a copy, since readTable clears the live table before it looks up the current
    // values to carry over.
    const std::unordered_map<std::string, VxScoreEntry> previous = scoreTable;
    // False comes from the older form alone, possibly with some entries already stored, so the
    // second pass starts again from the whole text.
    if (!readTable(text, version.empty(), previous)) {
        scoreTable = previous;
        readTable(text, false, previous);
    }
}
