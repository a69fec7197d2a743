#pragma once

#include "engine/3d/particle/PUMaterial.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PUScriptNode;

// The materials of one material script ("material <name> { technique {
// pass { … texture_unit { texture <file> } } } }"). Of each material the
// first pass of the first technique is read: "lighting", "scene_blend" (add,
// alpha_blend, colour_blend, modulate, or two factors), "depth_write",
// "depth_check" and the first texture unit's "texture". Everything else is
// skipped and told naming the file, the line and the keyword, each kind of
// problem once with its count (PUScriptLog).
class PUMaterialScript {
public:
    // The script of the file (a full path), read once and kept while the file's text stays the same;
    // null (with one line) when it cannot be read or is refused.
    static std::shared_ptr<const PUMaterialScript> load(const std::string& fullPath);
    // The script of a text; `file` names it in the log.
    static std::shared_ptr<const PUMaterialScript> fromText(const std::string& text, const std::string& file);

    // The material of that name, or null.
    const PUMaterial* find(const std::string& name) const;
    const std::string& file() const { return _file; }

private:
    void readMaterial(const PUScriptNode& block);
    void readPass(const PUScriptNode& block, PUMaterial& material) const;

    std::string _file;
    std::vector<PUMaterial> _materials;
};

} // namespace engine
