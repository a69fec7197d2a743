/*
 * Logs the first complaint about a model's attribute and drops later ones, through one set that
 * both entry points share.
 */
#include "core/VxDataRepair.h"

#include "core/VxLog.h"
#include "core/VxModel.h"

#include <cstdint>
#include <set>
#include <utility>

bool VxDataRepair::report(const char* reader, const VxModel& model, const std::string& attribute,
                          const std::string& what)
{
    // The reader and the wording are not part of the key: once (7, "Speed") is logged, a different
    // complaint about it returns false.
    static std::set<std::pair<std::uint32_t, std::string>> logged;
    if (!logged.emplace(model.id(), attribute).second) {
        return false;
    }
    log("[%s] %s %u \"%s\": \"%s\" %s", reader, model.className().c_str(), model.id(), model.name().c_str(),
        attribute.c_str(), what.c_str());
    return true;
}

bool VxDataRepair::reportDefault(const char* reader, const VxModel& model, const std::string& attribute)
{
    return report(reader, model, attribute, kDefaultUsed);
}
