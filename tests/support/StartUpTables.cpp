// Every test program starts as the player does: the tables through which
// the lower layers make the model classes, behaviour kinds and script
// classes above them are filled before any test runs.

#include "script/api/VxStartUpTables.h"

namespace {

[[maybe_unused]] const bool s_tablesFilled = [] {
    VxStartUpTables::registerAll();
    return true;
}();

} // namespace
