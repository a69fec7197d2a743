#pragma once

#include <string>

class VxModel;

// The one line of a value the player mends, clamps or ignores while it reads
// game data: "[<reader>] <class> <id> "<name>": "<attribute>" <what>", once
// per model and attribute over the whole run, so that nothing is repaired
// silently and nothing repeats every frame. Main thread only, as the readers
// that use it.
class VxDataRepair {
public:
    // Whether the line was written now (false when it was written before).
    static bool report(const char* reader, const VxModel& model, const std::string& attribute, const std::string& what);
    // The usual line of a value whose default takes its place.
    static bool reportDefault(const char* reader, const VxModel& model, const std::string& attribute);

    static constexpr const char* kDefaultUsed = "is not a usable number; its default is used instead";
};
