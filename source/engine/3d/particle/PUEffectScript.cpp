/*
 * Builds the list of drawable techniques from the text of an effect script. The reader first turns
 * the text into a tree of statements, then each technique block of the first system reads itself
 * from its node. A null result means the text was refused, while a text without a system block
 * gives a script with no techniques.
 */
#include "engine/3d/particle/PUEffectScript.h"

#include "engine/3d/particle/PUScriptCache.h"
#include "engine/3d/particle/PUScriptLog.h"
#include "engine/3d/particle/PUScriptNode.h"
#include "engine/3d/particle/PUScriptReader.h"

namespace engine {

std::shared_ptr<const PUEffectScript> PUEffectScript::load(const std::string& fullPath)
{
    return PUScriptCache<PUEffectScript>::load(fullPath);
}

std::shared_ptr<const PUEffectScript> PUEffectScript::fromText(const std::string& text, const std::string& file)
{
    const PUScriptLog told(file);
    std::vector<PUScriptNode> statements;
    if (!PUScriptReader::read(text, file, statements)) {
        return nullptr;
    }
    auto script = std::make_shared<PUEffectScript>();
    // Shared by the techniques of the file, so the limits on emitters and affectors count across
    // them and not per technique.
    PUParticleTechnique::BlocksRead blocksRead;
    bool systemRead = false;
    for (const PUScriptNode& system : statements) {
        if (system.keyword != "system" || !system.block) {
            PUScriptReader::skip(file, system, system.block ? "block" : "keyword");
            continue;
        }
        if (systemRead) {
            PUScriptReader::tell(file, system, "after the first is not read");
            continue;
        }
        // Set before the children are read, so a first system without usable techniques still
        // shuts out later ones.
        systemRead = true;
        for (const PUScriptNode& node : system.children) {
            if (node.keyword != "technique" || !node.block) {
                PUScriptReader::skip(file, node, node.block ? "block" : "keyword");
                continue;
            }
            PUParticleTechnique technique;
            if (technique.read(node, file, blocksRead)) {
                script->_techniques.push_back(std::move(technique));
            }
        }
    }
    return script;
}

} // namespace engine
