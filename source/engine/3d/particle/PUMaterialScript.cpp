/*
 * Turns the text of a material script into a list of materials that can be looked up by name. Each
 * named material block starts from the defaults of PUMaterial, and the first pass of its first
 * technique then overrides what it sets. Statements that are not used are reported and passed
 * over, so one unknown keyword does not cost the rest of the file. Only a text that the reader
 * refuses gives null.
 */
#include "engine/3d/particle/PUMaterialScript.h"

#include "engine/3d/particle/PUScriptCache.h"
#include "engine/3d/particle/PUScriptLog.h"
#include "engine/3d/particle/PUScriptReader.h"

#include <GL/glew.h>

namespace engine {

namespace {

bool blendFactor(const std::string& name, unsigned int& factor)
{
    static const std::pair<const char*, unsigned int> factors[] = {
        {"one", GL_ONE},
        {"zero", GL_ZERO},
        {"dest_colour", GL_DST_COLOR},
        {"src_colour", GL_SRC_COLOR},
        {"one_minus_dest_colour", GL_ONE_MINUS_DST_COLOR},
        {"one_minus_src_colour", GL_ONE_MINUS_SRC_COLOR},
        {"dest_alpha", GL_DST_ALPHA},
        {"src_alpha", GL_SRC_ALPHA},
        {"one_minus_dest_alpha", GL_ONE_MINUS_DST_ALPHA},
        {"one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA},
    };
    for (const auto& entry : factors) {
        if (name == entry.first) {
            factor = entry.second;
            return true;
        }
    }
    return false;
}

// Takes either one shorthand word or a source and a destination factor, in that order. On false
// the blend is left as it was, so the material keeps its default or an earlier valid setting.
bool sceneBlend(const PUScriptNode& node, BlendFunc& blend)
{
    if (node.values.size() == 1) {
        const std::string& kind = node.values[0];
        if (kind == "add") {
            blend = {GL_ONE, GL_ONE};
        } else if (kind == "alpha_blend") {
            blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        } else if (kind == "colour_blend") {
            blend = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR};
        } else if (kind == "modulate") {
            // The source is multiplied by what is already drawn and nothing is added: 0.5 over 0.5
            // gives 0.25.
            blend = {GL_DST_COLOR, GL_ZERO};
        } else {
            return false;
        }
        return true;
    }
    // Read into a local first: with "one" and an unknown second word, the source factor is already
    // written when the second lookup fails.
    BlendFunc read;
    if (node.values.size() == 2 && blendFactor(node.values[0], read.src) && blendFactor(node.values[1], read.dst)) {
        blend = read;
        return true;
    }
    return false;
}

} // namespace

std::shared_ptr<const PUMaterialScript> PUMaterialScript::load(const std::string& fullPath)
{
    return PUScriptCache<PUMaterialScript>::load(fullPath);
}

std::shared_ptr<const PUMaterialScript> PUMaterialScript::fromText(const std::string& text, const std::string& file)
{
    const PUScriptLog told(file);
    std::vector<PUScriptNode> statements;
    if (!PUScriptReader::read(text, file, statements)) {
        return nullptr;
    }
    auto script = std::make_shared<PUMaterialScript>();
    // Must be set before any material is read, because readMaterial() and readPass() name this
    // file in their messages.
    script->_file = file;
    for (const PUScriptNode& node : statements) {
        // The check for a value also guards readMaterial(), which takes the first one as the name
        // without looking.
        if (node.keyword == "material" && node.block && !node.values.empty()) {
            script->readMaterial(node);
        } else {
            PUScriptReader::skip(file, node, node.block ? "block" : "keyword");
        }
    }
    return script;
}

// When two materials share a name, the first in the file is found. The pointer leads into this
// script's own list, so the caller must keep the script alive while using it.
const PUMaterial* PUMaterialScript::find(const std::string& name) const
{
    for (const PUMaterial& material : _materials) {
        if (material.name == name) {
            return &material;
        }
    }
    return nullptr;
}

void PUMaterialScript::readMaterial(const PUScriptNode& block)
{
    PUMaterial material;
    material.name = block.values[0];
    // A further value after the name is taken as a parent material. The block is still read, but
    // starts from the defaults and not from the parent's settings.
    if (block.values.size() > 1) {
        PUScriptReader::tell(_file, block, "inherits from another material, which is not read");
    }
    bool techniqueRead = false;
    for (const PUScriptNode& technique : block.children) {
        if (technique.keyword != "technique" || !technique.block) {
            PUScriptReader::skip(_file, technique, technique.block ? "block" : "keyword");
            continue;
        }
        if (techniqueRead) {
            PUScriptReader::tell(_file, technique, "after the first is not read");
            continue;
        }
        // The first technique counts even if it holds no pass; a later one does not step in for
        // it.
        techniqueRead = true;
        bool passRead = false;
        for (const PUScriptNode& pass : technique.children) {
            if (pass.keyword != "pass" || !pass.block) {
                PUScriptReader::skip(_file, pass, pass.block ? "block" : "keyword");
            } else if (passRead) {
                PUScriptReader::tell(_file, pass, "after the first is not drawn");
            } else {
                passRead = true;
                readPass(pass, material);
            }
        }
    }
    // Added even when no pass was found, so find() then returns a material with default blending
    // and no texture.
    _materials.push_back(std::move(material));
}

void PUMaterialScript::readPass(const PUScriptNode& block, PUMaterial& material) const
{
    // Kept across the texture units of the pass, so the first texture found wins. If the first
    // unit names none, the next one can still supply it.
    bool textureRead = false;
    for (const PUScriptNode& node : block.children) {
        const std::string& key = node.keyword;
        if (key == "lighting" && !node.block) {
            // The message appears only when the value was read and is on; "lighting off" agrees
            // with how particles are drawn.
            if (PUScriptReader::readBool(node, 0, _file, material.lighting) && material.lighting) {
                PUScriptReader::tell(_file, node, "on is not applied: particles are drawn unlit");
            }
        } else if (key == "scene_blend" && !node.block) {
            // An unreadable blend costs only this statement, and the rest of the pass is still
            // applied.
            if (!sceneBlend(node, material.blend)) {
                PUScriptReader::tell(_file, node, "has values that are not read: skipped");
            }
        } else if (key == "depth_write" && !node.block) {
            PUScriptReader::readBool(node, 0, _file, material.depthWrite);
        } else if (key == "depth_check" && !node.block) {
            PUScriptReader::readBool(node, 0, _file, material.depthTest);
        } else if (key == "texture_unit" && node.block) {
            for (const PUScriptNode& unit : node.children) {
                if (unit.keyword == "texture" && !unit.block && !unit.values.empty() && !textureRead) {
                    material.texture = unit.values[0];
                    textureRead = true;
                } else {
                    PUScriptReader::skip(_file, unit, unit.block ? "block" : "keyword");
                }
            }
        } else {
            PUScriptReader::skip(_file, node, node.block ? "block" : "keyword");
        }
    }
}

} // namespace engine
