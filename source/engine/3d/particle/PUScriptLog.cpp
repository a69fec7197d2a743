/*
 * Gathers the problems told about a script file and logs them when its log object is destroyed.
 * Open logs register themselves in one static list, through which the static tell finds the log
 * for a file name; repeated texts only raise a count.
 */
#include "engine/3d/particle/PUScriptLog.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The logs open now, the latest last (reading one script may read another).
std::vector<PUScriptLog*>& openLogs()
{
    static std::vector<PUScriptLog*> open;
    return open;
}

} // namespace

PUScriptLog::PUScriptLog(std::string file) : _file(std::move(file))
{
    openLogs().push_back(this);
}

PUScriptLog::~PUScriptLog()
{
    std::vector<PUScriptLog*>& open = openLogs();
    // Removed by value rather than popped, so logs need not close in reverse order of opening.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    for (const Kind& kind : _kinds) {
        if (kind.count > 1) {
            log("[PUParticleSystem3D] %s:%d: %s (%zu times in the file)", _file.c_str(), kind.line, kind.text.c_str(),
                kind.count);
        } else {
            log("[PUParticleSystem3D] %s:%d: %s", _file.c_str(), kind.line, kind.text.c_str());
        }
    }
    if (_untold > 0) {
        log("[PUParticleSystem3D] %s: %zu more statements skipped or mended, of kinds past the first %zu, not told",
            _file.c_str(), _untold, kMaxKinds);
    }
}

void PUScriptLog::tell(const std::string& file, int line, const std::string& text)
{
    const std::vector<PUScriptLog*>& open = openLogs();
    // Searched from the latest, so of two logs open for the same file the inner one takes the
    // line.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->_file == file) {
            (*it)->add(line, text);
            return;
        }
    }
    log("[PUParticleSystem3D] %s:%d: %s", file.c_str(), line, text.c_str());
}

void PUScriptLog::add(int line, const std::string& text)
{
    const auto found = _byText.find(text);
    if (found != _byText.end()) {
        ++_kinds[found->second].count;
    } else if (_kinds.size() < kMaxKinds) {
        // The index is taken before the push, when the size equals the position the new kind will
        // get.
        _byText.emplace(text, _kinds.size());
        _kinds.push_back({text, line, 1});
    } else {
        ++_untold;
    }
}

} // namespace engine
