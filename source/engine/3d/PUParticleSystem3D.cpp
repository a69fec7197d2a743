/*
 * Runs a particle effect loaded from a script and draws its particles as camera-facing quads.
 * Creation copies the script's techniques and pairs each with a Drawn, which holds its material,
 * texture, vertices and command at the same index. Each update ages the particles first and then
 * lets the techniques emit into the room left, limited both per system and by a count shared by
 * all systems. Drawing builds world-space vertices per technique and queues a command that draws
 * them later.
 */
#include "engine/3d/PUParticleSystem3D.h"

#include "engine/3d/particle/PUEffectScript.h"
#include "engine/3d/particle/PUMaterialScript.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

namespace engine {

namespace {

constexpr int kVertexFloats = ColouredVertexStream::kFloatsPerVertex;

// Keeps the trailing slash, so a file name can be appended directly: "fx/fire.pu" gives "fx/", and
// a path without a slash gives "".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The full path of the first of `name`, "data/" + `name` and `name` in each of the folders that exists;
// "" when none does.
std::string findBeside(const std::string& name, std::initializer_list<std::string> folders)
{
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& candidate : {name, "data/" + name}) {
        const std::string found = files->fullPathForFilename(candidate);
        if (!found.empty()) {
            return found;
        }
    }
    // An empty folder is skipped, as the bare name has been tried above.
    for (const std::string& folder : folders) {
        if (!folder.empty() && files->isFileExist(folder + name)) {
            return folder + name;
        }
    }
    return std::string();
}

// Counts the systems created; each takes the new value as its random seed, so systems differ from
// one another but repeat when created in the same order.
std::uint32_t s_systemsMade = 0;
// Live particles of every effect.
std::size_t s_liveParticles = 0;
// Floats of vertices a technique keeps room for however few particles it draws.
constexpr std::size_t kKeptVertexFloats = 256 * 6 * kVertexFloats;

// Tells a line about the materials once: effects of many entities share them.
void tellOnce(const std::string& line)
{
    static std::set<std::string> told;
    // The insert succeeds only for a line not seen before. The limit of 1000 bounds the set's
    // memory; after that, new lines are dropped as well.
    if (told.size() < 1000 && told.insert(line).second) {
        log("[PUParticleSystem3D] %s", line.c_str());
    }
}

} // namespace

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath, const std::string& materialPath)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    if (fullPath.empty()) {
        log("[PUParticleSystem3D] no particle effect file: %s", filePath.c_str());
        return nullptr;
    }
    const std::shared_ptr<const PUEffectScript> script = PUEffectScript::load(fullPath);
    if (!script) {
        return nullptr;
    }
    if (script->techniques().empty()) {
        log("[PUParticleSystem3D] no technique of the particle effect can be drawn: %s", filePath.c_str());
        return nullptr;
    }
    auto* system = new PUParticleSystem3D();
    system->_random.seed(++s_systemsMade);
    system->_file = fullPath;
    // The loaded script is shared and constant, so each system works on its own copy of the
    // techniques, which hold the live particles.
    system->_techniques = script->techniques();
    system->useMaterials(fullPath, materialPath);
    system->autorelease();
    return system;
}

PUParticleSystem3D::~PUParticleSystem3D()
{
    // Must run while the techniques still exist, or the shared count would keep these particles
    // and shrink the room of every other system.
    s_liveParticles -= getAliveParticleCount();
    for (const std::unique_ptr<Drawn>& drawn : _drawn) {
        if (drawn->texture != nullptr) {
            drawn->texture->release();
        }
    }
}

// Fills _drawn with exactly one entry per technique, in the same order, because draw pairs the two
// by index. A missing material or texture is logged and leaves a default, so it never drops an
// entry.
void PUParticleSystem3D::useMaterials(const std::string& effectFile, const std::string& materialPath)
{
    std::shared_ptr<const PUMaterialScript> materials;
    bool materialNamed = false;
    for (const PUParticleTechnique& technique : _techniques) {
        // The material script is looked for only if some technique names a material; otherwise its
        // absence is not worth a log line.
        materialNamed = materialNamed || !technique.materialName().empty();
    }
    if (materialNamed) {
        const std::string found = findBeside(materialPath, {folderOf(effectFile)});
        if (found.empty()) {
            tellOnce("no material script " + materialPath + " for " + effectFile + ": particles drawn white");
        } else {
            materials = PUMaterialScript::load(found);
        }
    }
    for (const PUParticleTechnique& technique : _techniques) {
        auto drawn = std::make_unique<Drawn>();
        const PUMaterial* material = materials ? materials->find(technique.materialName()) : nullptr;
        if (material != nullptr) {
            drawn->material = *material;
        } else if (materials && !technique.materialName().empty()) {
            tellOnce("no material '" + technique.materialName() + "' in " + materials->file() +
                     ": particles drawn white");
        }
        const std::string& texture = drawn->material.texture;
        if (!texture.empty()) {
            // A name that is not a plain relative path is not looked up and counts as not loaded.
            // Otherwise the material script's folder is tried before the effect's.
            const std::string found = FileUtils::isPlainRelativePath(texture)
                                          ? findBeside(texture, {folderOf(materials->file()), folderOf(effectFile)})
                                          : std::string();
            drawn->texture = found.empty() ? nullptr : TextureCache::getInstance()->addImage(found);
            if (drawn->texture != nullptr) {
                // Held until the destructor releases it, since queued draws use the pointer.
                drawn->texture->retain();
            } else {
                tellOnce("texture " + texture + " of material '" + drawn->material.name + "' in " + materials->file() +
                         " cannot be loaded: particles drawn untextured");
            }
        }
        _drawn.push_back(std::move(drawn));
    }
}

void PUParticleSystem3D::startParticleSystem()
{
    _emitting = true;
}

// Stops emission only: update keeps ageing and advancing the particles already alive.
void PUParticleSystem3D::stopParticleSystem()
{
    _emitting = false;
}

std::size_t PUParticleSystem3D::getAliveParticleCount() const
{
    std::size_t count = 0;
    for (const PUParticleTechnique& technique : _techniques) {
        count += technique.particles().size();
    }
    return count;
}

std::size_t PUParticleSystem3D::getLiveParticleCountOfAll()
{
    return s_liveParticles;
}

void PUParticleSystem3D::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void PUParticleSystem3D::update(float delta)
{
    // Written as a negated comparison so that NaN is refused too, along with zero, negative and
    // infinite steps.
    if (!(delta > 0.0f) || !std::isfinite(delta)) {
        return;
    }
    const std::size_t before = getAliveParticleCount();
    // All techniques age before any emits, so room freed by one can be used by another in the same
    // step.
    for (PUParticleTechnique& technique : _techniques) {
        technique.age(delta);
    }
    const std::size_t alive = getAliveParticleCount();
    s_liveParticles -= before - alive;
    const std::size_t ownRoom = alive < kMaxParticles ? kMaxParticles - alive : 0;
    const std::size_t sharedRoom = s_liveParticles < kMaxLiveParticles ? kMaxLiveParticles - s_liveParticles : 0;
    // With room for 50 in this system and 20 in the shared count, 20 are given. If 5 are left
    // after the loop, the shared count grows by 15.
    const std::size_t given = std::min(ownRoom, sharedRoom);
    std::size_t room = given;
    bool waited = false;
    for (PUParticleTechnique& technique : _techniques) {
        // The call stands left of the || so that it runs for each technique; the other way round,
        // techniques after the first one that waited would be skipped.
        waited = technique.advance(delta, _emitting, room, _random) || waited;
    }
    s_liveParticles += given - room;
    // Logged only when the shared limit was the tighter one; reaching the system's own limit stays
    // silent.
    if (waited && sharedRoom < ownRoom) {
        tellOnce(_file + ": emission waits: " + std::to_string(kMaxLiveParticles) +
                 " particles live in all effects, the most the scene keeps");
    }
}

void PUParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    for (std::size_t i = 0; i < _techniques.size(); ++i) {
        Drawn& drawn = *_drawn[i];
        if (_techniques[i].particles().empty()) {
            // Swapping with an empty vector gives the memory back, which clear() would not do.
            std::vector<float>().swap(drawn.vertices);
            continue;
        }
        build(_techniques[i], drawn, transform);
        const BlendFunc& blend = drawn.material.blend;
        drawn.command.init(_globalZOrder, transform, flags);
        drawn.command.set3D(true);
        // Source one with destination zero overwrites what is behind it, so only that blend counts
        // as opaque.
        drawn.command.setTransparent(!(blend.src == GL_ONE && blend.dst == GL_ZERO));
        // The callback runs after this method returns. The reference stays valid because _drawn
        // holds pointers, so each Drawn keeps its address.
        drawn.command.func = [&drawn] { drawTechnique(drawn); };
        renderer->addCommand(&drawn.command);
    }
}

void PUParticleSystem3D::build(const PUParticleTechnique& technique, Drawn& drawn, const Mat4& transform)
{
    // Billboards turn to the camera in the world: particles are placed there, their sizes scaled as the
    // node's transform scales its x and y axes.
    Vec3 right(1, 0, 0);
    Vec3 up(0, 1, 0);
    // The first two columns of the camera's world matrix are its right and up axes. Without a
    // visiting camera, or with an axis of zero length, the world's x and y axes are used.
    if (const Camera* camera = Camera::getVisitingCamera()) {
        const Mat4 cameraWorld = camera->getNodeToWorldTransform();
        const Vec3 cameraRight(cameraWorld.m[0], cameraWorld.m[1], cameraWorld.m[2]);
        const Vec3 cameraUp(cameraWorld.m[4], cameraWorld.m[5], cameraWorld.m[6]);
        if (cameraRight.lengthSquared() > 0.0f && cameraUp.lengthSquared() > 0.0f) {
            right = cameraRight.getNormalized();
            up = cameraUp.getNormalized();
        }
    }
    const float scaleX = Vec3(transform.m[0], transform.m[1], transform.m[2]).length();
    const float scaleY = Vec3(transform.m[4], transform.m[5], transform.m[6]).length();
    static const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                        {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
    const std::size_t floats = technique.particles().size() * 6 * kVertexFloats;
    // Frees a buffer left over from a much larger burst. The fixed allowance of 256 particles'
    // worth keeps small changes in number from reallocating every frame.
    if (drawn.vertices.capacity() > 2 * floats + kKeptVertexFloats) {
        std::vector<float>().swap(drawn.vertices);
    }
    drawn.vertices.clear();
    drawn.vertices.reserve(floats);
    for (const PUParticle& particle : technique.particles()) {
        Vec3 centre = particle.position;
        transform.transformPoint(&centre);
        const float c = std::cos(particle.rotation);
        const float s = std::sin(particle.rotation);
        // Turns the quad within the camera plane, counterclockwise for a positive angle: at 90
        // degrees, c = 0 and s = 1, so across points along up and along points to minus right.
        const Vec3 across = (right * c + up * s) * (particle.width * scaleX);
        const Vec3 along = (up * c - right * s) * (particle.height * scaleY);
        const Color4F& colour = particle.colour;
        for (const auto& corner : corners) {
            const Vec3 p = centre + across * corner[0] + along * corner[1];
            // The texture's v runs opposite to the quad's up: corner (-0.5, -0.5) gets (0, 1) and
            // corner (0.5, 0.5) gets (1, 0).
            drawn.vertices.insert(drawn.vertices.end(), {p.x, p.y, p.z, colour.r, colour.g, colour.b, colour.a,
                                                         corner[0] + 0.5f, 0.5f - corner[1]});
        }
    }
}

// Static, so it works from the Drawn alone; it runs when the renderer executes the queued command.
void PUParticleSystem3D::drawTechnique(Drawn& drawn)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    if (program == nullptr || drawn.vertices.empty()) {
        return;
    }
    program->use();
    // The vertices are in the world already.
    program->setUniformsForBuiltins(Mat4::IDENTITY);
    Texture2D* texture = drawn.texture != nullptr ? drawn.texture : TextureCache::getInstance()->getWhiteTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    const PUMaterial& material = drawn.material;
    if (material.blend.src == GL_ONE && material.blend.dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(material.blend.src, material.blend.dst);
    }
    // Read before the material changes it, so that the test can be turned back on below. A
    // material with depth testing leaves the current state as it is and does not enable the test.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    if (!material.depthTest) {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(material.depthWrite ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);
    drawn.stream.draw(drawn.vertices, GL_TRIANGLES);
    // Depth writes are switched back on for later draws, and because a depth clear obeys this mask
    // as well.
    glDepthMask(GL_TRUE);
    if (depthTest == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
}

} // namespace engine
