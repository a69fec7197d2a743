/*
 * Turns the live particles into textured, tinted squares and hands them to the renderer as one
 * quad command. Each draw rebuilds the whole quad array from the particles as they stand. The
 * quads and the command are members, not locals, so the memory the command was given is still
 * there after draw returns.
 */
#include "engine/particle/ParticleSystemQuad.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t toByte(float channel)
{
    return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, channel)) * 255.0f));
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    return initAndAutorelease(new ParticleSystemQuad(), [numberOfParticles](ParticleSystemQuad* system) {
        return system->initWithTotalParticles(numberOfParticles);
    });
}

void ParticleSystemQuad::updateQuads()
{
    const bool premultiplied = getTexture() != nullptr && getTexture()->hasPremultipliedAlpha();
    // A free particle's world origin is brought back through the node's present transform at each
    // rebuild, which keeps it in place while the emitter moves on.
    const Mat4 toNode = originToNodeTransform();
    _quads.resize(_particles.size());
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        const Particle& particle = _particles[i];
        Vec3 origin;
        toNode.transformPoint(Vec3(particle.origin.x, particle.origin.y, 0.0f), &origin);
        const float cx = origin.x + particle.pos.x;
        const float cy = origin.y + particle.pos.y;
        const float half = particle.size * 0.5f;
        // Clockwise spin.
        const float radians = particle.rotation * static_cast<float>(M_PI) / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // With size 2 and a rotation of 90, c is 0 and s is 1, so the top right corner (1, 1)
        // lands at (1, -1).
        const auto corner = [&](float x, float y) { return Vec3(cx + x * c + y * s, cy - x * s + y * c, 0.0f); };

        V3F_C4B_T2F_Quad& quad = _quads[i];
        quad.bl.vertices = corner(-half, -half);
        quad.br.vertices = corner(half, -half);
        quad.tl.vertices = corner(-half, half);
        quad.tr.vertices = corner(half, half);
        // Texture rows run from the top.
        quad.bl.u = 0.0f, quad.bl.v = 1.0f;
        quad.br.u = 1.0f, quad.br.v = 1.0f;
        quad.tl.u = 0.0f, quad.tl.v = 0.0f;
        quad.tr.u = 1.0f, quad.tr.v = 0.0f;

        const float alpha = std::min(1.0f, std::max(0.0f, particle.color.a));
        // The tint has to match the texture's form: red 1 at alpha 0.5 is stored as 128 with a
        // premultiplied texture and as 255 otherwise.
        const float k = premultiplied ? alpha : 1.0f;
        quad.setColor(Color4B(toByte(particle.color.r * k), toByte(particle.color.g * k), toByte(particle.color.b * k),
                              toByte(alpha)));
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    updateQuads();
    // Checked after the rebuild, so getQuads is empty too once the last particle has gone.
    if (_quads.empty()) {
        return;
    }
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    if (state == nullptr) {
        return;
    }
    _quadCommand.init(_globalZOrder, getTexture() != nullptr ? getTexture()->getName() : 0, state, getBlendFunc(),
                      _quads.data(), _quads.size(), transform);
    renderer->addCommand(&_quadCommand);
}

} // namespace engine
