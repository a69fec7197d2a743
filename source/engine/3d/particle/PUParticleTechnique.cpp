/*
 * Fills a technique from its parsed script block and then runs its particles. Reading goes through
 * the whole block first and decides at the end whether the technique can be drawn. Each step
 * afterwards is split in two: age adds to the ages and drops what has expired, while advance
 * changes, moves and emits particles without touching the age of those already live. The caller's
 * room count is lowered with every particle emitted, so several techniques can draw on one bound.
 */
#include "engine/3d/particle/PUParticleTechnique.h"

#include "engine/3d/particle/PUScriptLog.h"
#include "engine/3d/particle/PUScriptNode.h"
#include "engine/3d/particle/PUScriptReader.h"

#include <algorithm>

namespace engine {

namespace {

// Reads the block into a new emitter (affector) of the kind unless the file has read `bound` of them
// already, counting it in `read`; past the bound it is skipped with `past`.
template <typename Block, typename Kind>
void readBounded(std::vector<Block>& blocks, Kind kind, std::size_t& read, std::size_t bound, const PUScriptNode& node,
                 const std::string& file, const char* past)
{
    // The count belongs to the caller and runs on across techniques: with 60 emitters read
    // earlier, a technique adds at most 4 more.
    if (read >= bound) {
        PUScriptReader::tell(file, node, past);
        return;
    }
    ++read;
    blocks.emplace_back(kind);
    blocks.back().read(node, file);
}

} // namespace

bool PUParticleTechnique::read(const PUScriptNode& block, const std::string& file, BlocksRead& blocksRead)
{
    // Neither flag ends the loop early, so a technique that will not be drawn still has its other
    // statements checked and its emitters and affectors counted against the file's bounds.
    bool enabled = true;
    bool drawable = true;
    for (const PUScriptNode& node : block.children) {
        const std::string& key = node.keyword;
        float number = 0.0f;
        if (key == "visual_particle_quota" && !node.block) {
            if (PUScriptReader::readFloat(node, 0, file, number)) {
                if (number < 0.0f) {
                    PUScriptReader::tell(file, node, "is negative: clamped to 0");
                    number = 0.0f;
                } else if (number > static_cast<float>(kMaxParticles)) {
                    PUScriptReader::tell(file, node, "is above 10000: clamped");
                    number = static_cast<float>(kMaxParticles);
                }
                // The fraction is dropped, so 12.7 gives 12. The clamps must come first, as
                // converting a negative float to an unsigned type is undefined.
                _quota = static_cast<std::size_t>(number);
            }
        } else if (key == "material" && !node.block) {
            if (node.values.empty()) {
                PUScriptReader::tell(file, node, "has no name: skipped");
            } else {
                _materialName = node.values[0];
            }
        } else if ((key == "default_particle_width" || key == "default_particle_height") && !node.block) {
            if (PUScriptReader::readFloat(node, 0, file, number)) {
                if (number < 0.0f) {
                    PUScriptReader::tell(file, node, "is negative: clamped to 0");
                    number = 0.0f;
                }
                (key == "default_particle_width" ? _defaultWidth : _defaultHeight) = number;
            }
        } else if (key == "enabled" && !node.block) {
            PUScriptReader::readBool(node, 0, file, enabled);
        } else if (key == "renderer" && node.block) {
            // The call stands before the && so that a later renderer block is still read after one
            // was refused; a single refused one is enough to keep the technique from being drawn.
            drawable = readRenderer(node, file) && drawable;
        } else if ((key == "emitter" || key == "affector") && node.block) {
            const std::string kindName = node.values.empty() ? std::string() : node.values[0];
            PUEmitter::Kind emitterKind = PUEmitter::Kind::POINT;
            PUAffector::Kind affectorKind = PUAffector::Kind::COLOUR;
            if (key == "emitter" && PUEmitter::kindOf(kindName, emitterKind)) {
                readBounded(_emitters, emitterKind, blocksRead.emitters, kMaxEmitters, node, file,
                            "skipped: an effect file holds at most 64 emitters");
            } else if (key == "affector" && PUAffector::kindOf(kindName, affectorKind)) {
                readBounded(_affectors, affectorKind, blocksRead.affectors, kMaxAffectors, node, file,
                            "skipped: an effect file holds at most 64 affectors");
            } else {
                // The name is part of the text, so the log counts each unknown name as a kind of
                // its own.
                PUScriptLog::tell(file, node.line, "unknown " + key + " '" + kindName + "' skipped");
            }
        } else {
            PUScriptReader::skip(file, node, node.block ? "block" : "keyword");
        }
    }
    if (!enabled) {
        PUScriptReader::tell(file, block, "is switched off: not drawn");
        return false;
    }
    // A refused renderer has already been told, so a missing emitter is told only when it is the
    // sole reason.
    if (_emitters.empty() && drawable) {
        PUScriptReader::tell(file, block, "has no emitter that is read: not drawn");
        return false;
    }
    return drawable;
}

bool PUParticleTechnique::readRenderer(const PUScriptNode& block, const std::string& file)
{
    if (block.values.empty() || block.values[0] != "Billboard") {
        PUScriptReader::tell(file, block, "of a kind other than Billboard is not drawn: technique skipped");
        return false;
    }
    for (const PUScriptNode& node : block.children) {
        if (node.keyword == "billboard_type" && !node.block) {
            // Another billboard type is only told; unlike another renderer kind it does not refuse
            // the technique.
            if (node.values.empty() || node.values[0] != "point") {
                PUScriptReader::tell(file, node, "other than point: drawn facing the camera");
            }
        } else {
            PUScriptReader::skip(file, node, node.block ? "block" : "keyword");
        }
    }
    return true;
}

void PUParticleTechnique::age(float delta)
{
    for (PUParticle& particle : _particles) {
        particle.age += delta;
    }
    // A particle goes as soon as its age reaches its time to live: at 1.0 of 1.0 it is dropped.
    // The survivors keep their order.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const PUParticle& p) { return !(p.age < p.timeToLive); }),
                     _particles.end());
    // Room once held by many particles goes back: the shared bound moves particles between effects.
    if (_particles.capacity() > 2 * _particles.size() + kKeptCapacity) {
        // With 100 particles live, a capacity of up to 456 is kept; the slack avoids reallocating
        // at every small change in number.
        _particles.shrink_to_fit();
    }
}

bool PUParticleTechnique::advance(float delta, bool emitting, std::size_t& room, std::minstd_rand& random)
{
    // Affectors run in the order they were read and before the move, so a velocity they change
    // already counts in this step. This happens even when emission is off.
    for (PUParticle& particle : _particles) {
        for (const PUAffector& affector : _affectors) {
            affector.affect(particle, delta, random);
        }
        particle.position += particle.velocity * delta;
    }
    if (!emitting) {
        return false;
    }
    // New particles start as the affectors have them at age 0.
    bool waited = false;
    for (PUEmitter& emitter : _emitters) {
        const int count = emitter.emissionCount(delta, random);
        // Reaching the quota ends the loop without counting as waiting; only a lack of room does.
        // With quota 500, 498 live and 5 due, a room of 10 emits 2 and reports no wait, while a
        // room of 1 emits 1 and reports one.
        for (int i = 0; i < count && _particles.size() < _quota; ++i) {
            if (room == 0) {
                waited = true;
                break;
            }
            _particles.push_back(emitter.emit(random, _defaultWidth, _defaultHeight));
            for (const PUAffector& affector : _affectors) {
                affector.affect(_particles.back(), 0.0f, random);
            }
            --room;
        }
    }
    return waited;
}

} // namespace engine
