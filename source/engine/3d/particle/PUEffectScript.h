#pragma once

#include "engine/3d/particle/PUParticleTechnique.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The techniques of a particle effect script ("system <name> { technique {
// … } … }"), each as it starts: no particles yet. Only the first "system"
// block is read; techniques that cannot be drawn are left out; the file's
// techniques read at most PUParticleTechnique::kMaxEmitters emitters and
// kMaxAffectors affectors. Everything not read is told naming the file, the
// line and the keyword, each kind once with its count (PUScriptLog).
class PUEffectScript {
public:
    // The script of the file (a full path), read once and kept while the file's text stays the same;
    // null (with one line) when it cannot be read or is refused.
    static std::shared_ptr<const PUEffectScript> load(const std::string& fullPath);
    // The script of a text; `file` names it in the log.
    static std::shared_ptr<const PUEffectScript> fromText(const std::string& text, const std::string& file);

    const std::vector<PUParticleTechnique>& techniques() const { return _techniques; }

private:
    std::vector<PUParticleTechnique> _techniques;
};

} // namespace engine
