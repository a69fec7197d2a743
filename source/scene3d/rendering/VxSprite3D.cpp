/*
 * Loads 3D models and decides for each render pass whether a sprite is skipped, drawn depth only
 * or lit and drawn in full. draw() asks leftOutOfPass() first, then takes either drawDepth() or
 * applyLights(), the base draw and useProgramVariants(), in that order. Light uploads and chosen
 * programs are remembered with the version of the program state they were made for, and are redone
 * when that version changes. Setters that can replace materials reach the child sprites too and
 * end with keepAlwaysVisible(), which restores the depth settings of always-visible models.
 */
#include "scene3d/rendering/VxSprite3D.h"

#include "engine/3d/MaterialDatas.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/MeshIndexData.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/NodeDatas.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"
#include "engine/scene/Camera.h"
#include "models/resources/VxBaseModelMesh.h"
#include "models/resources/VxModelSkeleton.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/rendering/VxMaterial.h"
#include "scene3d/rendering/VxMeshPack.h"
#include "scene3d/rendering/VxPassDrawing.h"
#include "scene3d/rendering/VxRenderOptions.h"

#include <GL/glew.h>

#include <algorithm>

using namespace engine;

namespace {

// A function-local static is built on first use, whatever the order of static initialisation. It
// returns a reference so that setLightSource() can replace the function; while it is empty,
// listLights() falls back to VxEntityLightCc.
VxSprite3D::LightSource& lightSource()
{
    static VxSprite3D::LightSource source;
    return source;
}

// The first model data of the first node, or null.
const ModelData* firstModelData(const NodeDatas* nodes)
{
    if (nodes == nullptr || nodes->nodes.empty() || nodes->nodes.front()->modelNodeDatas.empty()) {
        return nullptr;
    }
    return nodes->nodes.front()->modelNodeDatas.front();
}

// The lights of every live scene now.
void listLights(std::vector<VxLightRecord>& lights)
{
    if (lightSource()) {
        lightSource()(lights);
    } else {
        VxEntityLightCc::listRecords(lights);
    }
}

// Compares exactly, without tolerance, so the smallest move of a light leads to a new upload. It
// covers the fields that addLight() sends; a field added there has to be added here too, or its
// change would be missed when an upload is skipped.
bool sameLight(const VxLightRecord& a, const VxLightRecord& b)
{
    return a.kind == b.kind && a.lightMask == b.lightMask && a.visible == b.visible && a.position == b.position &&
           a.color == b.color && a.intensity == b.intensity && a.worldDirection == b.worldDirection &&
           a.cutOffAngle == b.cutOffAngle && a.range == b.range;
}

// The lights a sprite at the position with the light mask is drawn with in the pass: the scene's
// lights are listed once per pass (they do not move while it queues its draws), and picked once per
// light mask when none of them is picked by its distance.
std::vector<const VxLightRecord*> passLights(const VxPassDrawing& pass, const Vec3& position, std::uint32_t mask)
{
    struct Listed {
        unsigned long serial = 0;
        std::vector<VxLightRecord> lights;
        bool byDistance = false;
        std::vector<std::pair<std::uint32_t, std::vector<const VxLightRecord*>>> byMask;
    };
    // Shared by all sprites. The picks point into the light list, so both are renewed together,
    // and the pointers handed out hold only until the first call of another pass.
    static Listed listed;
    if (listed.serial != pass.serial()) {
        listed.serial = pass.serial();
        listed.lights.clear();
        listLights(listed.lights);
        // Only a visible, non-directional light with a range above 0 makes the pick depend on
        // position. With a directional light and another of range 0, sprites of one mask share a
        // single pick; give the second a range of 10 and each call selects anew.
        listed.byDistance = std::any_of(listed.lights.begin(), listed.lights.end(), [](const VxLightRecord& light) {
            return light.visible && light.kind != VxLightRecord::DIRECTIONAL && light.range > 0;
        });
        listed.byMask.clear();
    }
    if (listed.byDistance) {
        return selectLights(listed.lights, position, mask);
    }
    for (const auto& [each, chosen] : listed.byMask) {
        if (each == mask) {
            return chosen;
        }
    }
    listed.byMask.emplace_back(mask, selectLights(listed.lights, position, mask));
    return listed.byMask.back().second;
}

// Every program state of the sprites' meshes' passes, in order.
template <typename Visit>
void forEachPassState(const std::vector<Sprite3D*>& sprites, Visit&& visit)
{
    for (Sprite3D* sprite : sprites) {
        for (Mesh* mesh : sprite->getMeshes()) {
            Material* material = mesh->getMaterial();
            Technique* technique = material != nullptr ? material->getTechnique() : nullptr;
            if (technique == nullptr) {
                continue;
            }
            for (Pass* pass : technique->getPasses()) {
                if (const GLProgramState* state = pass->getGLProgramState()) {
                    visit(state);
                }
            }
        }
    }
}

} // namespace

VxSprite3D* VxSprite3D::create()
{
    auto* sprite = new VxSprite3D();
    // A failed sprite is deleted directly, as it has not been handed to the autorelease pool yet.
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

VxSprite3D* VxSprite3D::createFromAsset(const std::shared_ptr<VxBaseModelMesh>& mesh)
{
    if (!mesh) {
        return nullptr;
    }
    auto* sprite = new VxSprite3D();
    const bool loaded = sprite->init() &&
                        (isMeshPack(*mesh) ? sprite->initWithMeshPack(*mesh) : sprite->initWithFile(mesh->filePath()));
    if (!loaded) {
        delete sprite;
        return nullptr;
    }
    const AABB& box = sprite->getAABB();
    // The content size is the flat extent of the box: from (-1, 0) to (1, 3) it becomes 2 by 3,
    // and the depth is dropped. An empty box has no usable extent, so the size is then left as it
    // was.
    if (!box.isEmpty()) {
        sprite->setContentSize(Size(box._max.x - box._min.x, box._max.y - box._min.y));
    }
    sprite->setName(mesh->name());
    sprite->autorelease();
    return sprite;
}

VxSprite3D::~VxSprite3D()
{
    forgetMaterialMemos();
}

VxSprite3D::MaterialMemo& VxSprite3D::materialMemo(std::size_t meshIndex)
{
    // One memo per mesh, matched by index. When the number of meshes changes the indices no longer
    // fit, so all memos are dropped. The index must be below the mesh count, and the returned
    // reference must not be kept across such a change.
    if (m_materialMemos.size() != _meshes.size()) {
        forgetMaterialMemos();
        m_materialMemos.resize(_meshes.size());
    }
    return m_materialMemos[meshIndex];
}

void VxSprite3D::forgetMaterialMemos()
{
    // The memos' programs are let go one by one before the vector drops its entries.
    for (MaterialMemo& memo : m_materialMemos) {
        assignRetained(memo.variant, nullptr);
        assignRetained(memo.instanced, nullptr);
    }
    m_materialMemos.clear();
}

void VxSprite3D::setLightSource(LightSource source)
{
    lightSource() = std::move(source);
}

// Fills the sprite from a mesh pack by way of the engine's sprite cache, keyed by file path: the
// first load adds a record, and later sprites of that path are built from it. On both ways the
// first model data is copied to m_packModelData, because setSkeleton() needs its bones and inverse
// bind poses later. A pack that cannot be read or built leaves the model cleared.
bool VxSprite3D::initWithMeshPack(const VxBaseModelMesh& mesh)
{
    clearModel();
    m_packModelData = ModelData();
    const std::string path = mesh.filePath();
    if (loadFromCache(path)) {
        Sprite3DData* cached = Sprite3DCache::getInstance()->getSpriteData(path);
        if (const ModelData* model = firstModelData(cached->nodedatas)) {
            m_packModelData = *model;
        }
        return true;
    }
    VxMeshPackRecords records;
    if (!readMeshPack(mesh, records) || !initFrom(*records.nodes, *records.meshes, *records.materials)) {
        clearModel();
        return false;
    }
    // Copied while records still holds the nodes; further down they are handed to the cache
    // record.
    if (const ModelData* model = firstModelData(records.nodes.get())) {
        m_packModelData = *model;
    }
    auto* data = new Sprite3DData();
    for (MeshVertexData* vertexData : _meshVertexDatas) {
        // The cache record takes its own reference to each vertex data and program state, so they
        // can outlast this sprite.
        vertexData->retain();
        data->meshVertexDatas.push_back(vertexData);
    }
    for (Mesh* each : _meshes) {
        if (GLProgramState* state = each->getGLProgramState()) {
            state->retain();
            data->glProgramStates.push_back(state);
        }
    }
    // release() passes ownership of the three record sets to the cache data, so records no longer
    // deletes them on return.
    data->nodedatas = records.nodes.release();
    data->materialdatas = records.materials.release();
    data->meshDatas = records.meshes.release();
    _meshDatas = data->meshDatas;
    // The sprite refers to the shared mesh data only while the cache holds the record. If the
    // cache does not take it, the pointer is cleared, but the load still counts as successful.
    if (!Sprite3DCache::getInstance()->addSprite3DData(path, data)) {
        _meshDatas = nullptr;
    }
    return true;
}

void VxSprite3D::setAlwaysVisible()
{
    // The flag is kept because later setters can bring in new materials, on which
    // keepAlwaysVisible() must repeat the depth settings. Without a depth test, what was drawn
    // earlier cannot hide the model.
    m_alwaysVisible = true;
    setForce2DQueue(true);
    for (Mesh* mesh : firstMeshes()) {
        if (Material* material = mesh->getMaterial()) {
            material->getStateBlock()->setDepthTest(false);
            material->getStateBlock()->setDepthWrite(false);
        }
    }
}

void VxSprite3D::setCullFaceEnabled(bool enabled)
{
    // Remembered here because visit() needs it on each frame to choose how culling is switched
    // off.
    m_cullFaceEnabled = enabled;
    Sprite3D::setCullFaceEnabled(enabled);
}

// Puts this sprite first, then its direct children that are 3D sprites; other children and deeper
// descendants are left out. The const_cast lets const methods hand out the same list as the
// setters use.
std::vector<Sprite3D*> VxSprite3D::selfAndChildSprites() const
{
    std::vector<Sprite3D*> sprites{const_cast<VxSprite3D*>(this)};
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite3D*>(child)) {
            sprites.push_back(sprite);
        }
    }
    return sprites;
}

std::vector<Mesh*> VxSprite3D::firstMeshes() const
{
    std::vector<Mesh*> meshes;
    for (Sprite3D* sprite : selfAndChildSprites()) {
        // Sprites without a mesh add nothing, so the result can be shorter than the list of
        // sprites.
        if (Mesh* mesh = sprite->getMesh()) {
            meshes.push_back(mesh);
        }
    }
    return meshes;
}

AABB VxSprite3D::meshAABB()
{
    AABB box;
    if (Mesh* mesh = getMesh()) {
        box.merge(mesh->getAABB());
    }
    for (Sprite3D* sprite : selfAndChildSprites()) {
        if (sprite != this) {
            box.merge(sprite->getAABBRecursively());
        }
    }
    return box;
}

// Turns depth test and write off again on every mesh material of the sprite and its direct child
// sprites. It has to run after a setter has made its changes, since a new material or blend state
// may bring its own depth settings. Without a prior setAlwaysVisible() it does nothing.
void VxSprite3D::keepAlwaysVisible()
{
    if (!m_alwaysVisible) {
        return;
    }
    for (Sprite3D* sprite : selfAndChildSprites()) {
        for (Mesh* mesh : sprite->getMeshes()) {
            if (Material* material = mesh->getMaterial()) {
                material->getStateBlock()->setDepthTest(false);
                material->getStateBlock()->setDepthWrite(false);
            }
        }
    }
}

void VxSprite3D::setTexture(Texture2D* texture)
{
    for (Sprite3D* sprite : selfAndChildSprites()) {
        if (sprite == this) {
            Sprite3D::setTexture(texture);
        } else {
            // The qualified call runs the base version on the child, so the texture does not
            // spread to that child's own children.
            sprite->Sprite3D::setTexture(texture);
        }
    }
    keepAlwaysVisible();
}

void VxSprite3D::setMaterialFromState(GLProgramState* programState)
{
    for (Sprite3D* sprite : selfAndChildSprites()) {
        // Each sprite gets a material of its own, so render state set on one leaves the others
        // alone. Where none can be made, the sprite keeps the material it had.
        if (Material* material = Material::createWithGLStateProgram(programState)) {
            sprite->Sprite3D::setMaterial(material);
        }
    }
    keepAlwaysVisible();
}

void VxSprite3D::setBlendFunc(const BlendFunc& blendFunc)
{
    for (Sprite3D* sprite : selfAndChildSprites()) {
        if (sprite == this) {
            // The base version has to be named: an unqualified call would enter this method again
            // and never end.
            Sprite3D::setBlendFunc(blendFunc);
        } else {
            sprite->setBlendFunc(blendFunc);
        }
    }
    keepAlwaysVisible();
}

void VxSprite3D::setGLProgramState(GLProgramState* programState)
{
    for (Sprite3D* sprite : selfAndChildSprites()) {
        if (sprite == this) {
            Sprite3D::setGLProgramState(programState);
        } else {
            sprite->setGLProgramState(programState);
        }
    }
    keepAlwaysVisible();
}

// Replaces the skeleton and binds it to every pack mesh below this node. An empty argument, or a
// skeleton that cannot be created, leaves _skeleton null, and the same walk then takes the skins
// off.
void VxSprite3D::setSkeleton(const std::shared_ptr<VxModelSkeleton>& skeleton)
{
    if (_skeleton != nullptr) {
        _skeleton->release();
        _skeleton = nullptr;
    }
    if (skeleton) {
        _skeleton = Skeleton3D::create(skeleton->nodes());
        if (_skeleton != nullptr) {
            _skeleton->retain();
        }
    }
    // An explicit stack walks all descendants, not just direct children, and passes through nodes
    // that are no sprites. Children are pushed in reverse: for A and B, B goes on first, so A
    // comes off first. Each sprite supplies its own bones, while the skeleton is the one held
    // here.
    std::vector<Node*> pending{this};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        auto* sprite = dynamic_cast<VxSprite3D*>(node);
        if (sprite != nullptr && !sprite->m_packModelData.bones.empty()) {
            for (Mesh* mesh : sprite->getMeshes()) {
                mesh->setSkin(_skeleton != nullptr ? MeshSkin::create(_skeleton, sprite->m_packModelData.bones,
                                                                      sprite->m_packModelData.invBindPose)
                                                   : nullptr);
            }
        }
        // Parents before children, children in order.
        pending.insert(pending.end(), node->getChildren().rbegin(), node->getChildren().rend());
    }
}

// Appends one entry to each of seven parallel arrays, so that one index describes the same light
// in all of them. The arrays must therefore be cleared and filled together.
void VxSprite3D::addLight(const VxLightRecord& light)
{
    m_lightTypes.push_back(static_cast<float>(light.kind));
    m_lightPositions.push_back(light.position);
    m_lightColors.push_back(light.color);
    m_lightIntensities.push_back(light.intensity);
    m_lightDirections.push_back(light.worldDirection);
    m_lightCutOffAngles.push_back(light.cutOffAngle);
    // The range is scaled and inverted: a range of 2 becomes 1 / (2 * 50) = 0.01.
    m_lightInvertedRanges.push_back(1.0f / (light.range * 50.0f));
}

void VxSprite3D::applyLightUniforms(Sprite3D* sprite) const
{
    const std::size_t count = m_lightTypes.size();
    for (Mesh* mesh : sprite->getMeshes()) {
        Material* material = mesh->getMaterial();
        Technique* technique = material != nullptr ? material->getTechnique() : nullptr;
        if (technique == nullptr) {
            continue;
        }
        for (Pass* pass : technique->getPasses()) {
            GLProgramState* state = pass->getGLProgramState();
            if (state == nullptr) {
                continue;
            }
            // The count is sent even when it is 0, so that an earlier count does not stay in the
            // state. The arrays are then skipped, as there is nothing to send.
            state->setUniformInt("lightCount", static_cast<int>(count));
            if (count == 0) {
                continue;
            }
            state->setUniformFloatv("lightType", count, m_lightTypes.data());
            state->setUniformVec3v("lightPosition", count, m_lightPositions.data());
            state->setUniformVec3v("lightColor", count, m_lightColors.data());
            state->setUniformFloatv("lightIntensity", count, m_lightIntensities.data());
            state->setUniformVec3v("lightDirection", count, m_lightDirections.data());
            state->setUniformFloatv("lightCutOffAngle", count, m_lightCutOffAngles.data());
            state->setUniformFloatv("lightInvertedRange", count, m_lightInvertedRanges.data());
        }
    }
}

// Outside a pass neither culling nor the depth-only way applies, and the sprite is lit and drawn
// in full. Inside one, lights are uploaded before the variants are chosen, because an upload may
// change the version that the variants are remembered with.
void VxSprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    const VxPassDrawing* pass = VxPassDrawing::current();
    if (pass != nullptr && leftOutOfPass(transform, true)) {
        return;
    }
    if (pass != nullptr && pass->isDepthOnly() && VxRenderOptions::current().depthOnlyCasters) {
        drawDepth(renderer, transform, flags);
        return;
    }
    applyLights(transform);
    Sprite3D::draw(renderer, transform, flags);
    useProgramVariants();
}

// Offers the mesh's command for instanced drawing. Transparent, skinned and 2D-queue meshes are
// left alone, as are those without a program state.
void VxSprite3D::allowInstancing(std::size_t meshIndex, bool nearLights)
{
    Mesh* mesh = _meshes[meshIndex];
    const GLProgramState* state = mesh->getGLProgramState();
    if (!VxRenderOptions::current().instancing || state == nullptr || mesh->isTransparent() || mesh->isForce2DQueue() ||
        mesh->getSkin() != nullptr) {
        return;
    }
    MaterialMemo& memo = materialMemo(meshIndex);
    const std::uint64_t version = state->getVersion();
    const bool specialised = VxRenderOptions::current().litVariants;
    // The program depends on three things: the state's version, whether near lights are present
    // and whether specialised variants are wanted. A change in one of them renews the program and
    // its key.
    if (memo.instancedVersion != version || memo.instancedNearLights != nearLights ||
        memo.instancedSpecialised != specialised) {
        assignRetained(memo.instanced, instancedSurfaceProgram(state, nearLights, specialised));
        // The key is derived from the state's values, so it has to follow each new version;
        // without an instanced program it is 0.
        memo.instancingKey = memo.instanced != nullptr ? instancingKey(state->getValues()) : 0;
        memo.instancedVersion = version;
        memo.instancedNearLights = nearLights;
        memo.instancedSpecialised = specialised;
    }
    mesh->getMeshCommand().setInstancing(memo.instanced, memo.instancingKey, "diffuseColor");
}

void VxSprite3D::useProgramVariants()
{
    if (VxPassDrawing::current() == nullptr) {
        return;
    }
    // A single type other than 1 is enough: types {1} give false, {1, 2} give true, and no lights
    // give false. The exact float comparison works because the types were converted from small
    // whole numbers.
    const bool nearLights =
        std::any_of(m_lightTypes.begin(), m_lightTypes.end(), [](float kind) { return kind != 1.0f; });
    for (std::size_t index = 0; index < _meshes.size(); ++index) {
        Mesh* mesh = _meshes[index];
        const GLProgramState* state = mesh->getGLProgramState();
        if (!mesh->isVisible() || state == nullptr) {
            continue;
        }
        // Comes before the test of litVariants, so instancing works with variants switched off.
        allowInstancing(index, nearLights);
        if (!VxRenderOptions::current().litVariants) {
            continue;
        }
        MaterialMemo& memo = materialMemo(index);
        const std::uint64_t version = state->getVersion();
        // The variant has its own version and light flag in the memo, apart from those of the
        // instanced program, so that each is renewed independently.
        if (memo.variantVersion != version || memo.nearLights != nearLights) {
            assignRetained(memo.variant, surfaceVariant(state, nearLights));
            memo.variantVersion = version;
            memo.nearLights = nearLights;
        }
        mesh->getMeshCommand().setProgramVariant(memo.variant);
    }
}

// True means the sprite queues nothing in the current pass. The test for shadow casting applies
// whatever cullable says; only the view test depends on it. Without a current pass the answer is
// false.
bool VxSprite3D::leftOutOfPass(const Mat4& transform, bool cullable) const
{
    const VxPassDrawing* pass = VxPassDrawing::current();
    if (pass == nullptr) {
        return false;
    }
    if (pass->isDepthOnly() && !m_castsShadows && VxRenderOptions::current().receiversOutOfShadowMap) {
        return true;
    }
    // Skinned meshes leave their boxes as the bones move them.
    if (!cullable || _meshes.empty() || _skeleton != nullptr) {
        return false;
    }
    // Visible meshes are merged into one box in the sprite's own space, which is then transformed
    // once. A single skinned mesh, even a hidden one, rules culling out for the whole sprite.
    AABB box;
    for (Mesh* mesh : _meshes) {
        if (mesh->getSkin() != nullptr) {
            return false;
        }
        if (mesh->isVisible()) {
            box.merge(mesh->getAABB());
        }
    }
    box.transform(transform);
    return pass->isOutOfView(box);
}

// Remembers the answer for each version of the mesh's program state. A mesh without a state counts
// as not depth only, which makes drawDepth() use the mesh's own draw.
bool VxSprite3D::writesDepthOnly(std::size_t meshIndex)
{
    const GLProgramState* state = _meshes[meshIndex]->getGLProgramState();
    if (state == nullptr) {
        return false;
    }
    MaterialMemo& memo = materialMemo(meshIndex);
    const std::uint64_t version = state->getVersion();
    if (memo.depthVersion != version) {
        // The leading :: selects the free function; the plain name would find this method.
        memo.depthOnly = ::writesDepthOnly(state);
        memo.depthVersion = version;
    }
    return memo.depthOnly;
}

// Draws what it can with one shared depth-only program state and gathers the remaining visible
// meshes in own, to be drawn with their own materials. If the shared state cannot be made, every
// visible mesh takes the second way.
void VxSprite3D::drawDepth(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    GLProgramState* depthOnly = createMaterial(kMaterialShadowmap, false, false);
    // The renderer receives the addresses of these commands, so they live in a member and the
    // vector gets its full size before the first is queued; growing it later could move them.
    m_depthCommands.resize(_meshes.size());
    std::vector<Mesh*> own;
    for (std::size_t index = 0; index < _meshes.size(); ++index) {
        Mesh* mesh = _meshes[index];
        if (!mesh->isVisible()) {
            continue;
        }
        // Transparent meshes and those in the 2D queue are not in the map at all.
        if (depthOnly == nullptr || mesh->isTransparent() || mesh->isForce2DQueue() || mesh->getSkin() != nullptr ||
            mesh->getMaterial() == nullptr || !writesDepthOnly(index)) {
            own.push_back(mesh);
            continue;
        }
        MeshIndexData* indices = mesh->getMeshIndexData();
        MeshCommand& command = m_depthCommands[index];
        command.initWithProgramState(_globalZOrder, mesh->getMaterial(), depthOnly, indices->getVertexArray(),
                                     GL_TRIANGLES, GL_UNSIGNED_SHORT, indices->getCount(), 0, transform, flags);
        command.set3D(true);
        command.setTransparent(false);
        if (VxRenderOptions::current().instancing) {
            // Every caster drawn depth only draws with the same values: one key for all.
            command.setInstancing(instancedDepthOnlyProgram(), 1);
        }
        renderer->addCommand(&command);
    }
    // Lights are needed only by meshes drawn with their own material, so a sprite handled wholly
    // by the shared program skips the light upload.
    if (own.empty()) {
        return;
    }
    applyLights(transform);
    const Color3B& colour = getDisplayedColor();
    // Colour and opacity go from 0..255 to 0..1: a channel of 51 becomes 0.2.
    const Vec4 tint(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, getDisplayedOpacity() / 255.0f);
    for (Mesh* mesh : own) {
        mesh->draw(renderer, _globalZOrder, transform, flags, _lightMask, tint);
    }
    useProgramVariants();
}

// Picks the lights for the sprite's position and mask and uploads them to the sprite and its
// direct child sprites. Within a pass, with lightsOnce set, the upload is skipped when the same
// lights are already in the same program states.
void VxSprite3D::applyLights(const Mat4& transform)
{
    // Elements 12 to 14 are the translation of the column-major matrix.
    const Vec3 position(transform.m[12], transform.m[13], transform.m[14]);
    const VxPassDrawing* pass = VxPassDrawing::current();
    std::vector<const VxLightRecord*> chosen;
    // Declared at this level because chosen points into it when no pass list is used; it has to
    // live until the upload is done.
    std::vector<VxLightRecord> lights;
    const bool once = pass != nullptr && VxRenderOptions::current().lightsOnce;
    if (once) {
        chosen = passLights(*pass, position, getLightMask());
    } else {
        listLights(lights);
        chosen = selectLights(lights, position, getLightMask());
    }
    const std::vector<Sprite3D*> sprites = selfAndChildSprites();
    const bool same = once && chosen.size() == m_uploadedLights.size() &&
                      std::equal(chosen.begin(), chosen.end(), m_uploadedLights.begin(),
                                 [](const VxLightRecord* a, const VxLightRecord& b) { return sameLight(*a, b); });
    // Equal lights are not enough: a replaced material or a state changed since the upload may no
    // longer hold them, so the states are checked as well.
    if (same && uploadedLightsHold(sprites)) {
        return;
    }
    m_lightTypes.clear();
    m_lightPositions.clear();
    m_lightColors.clear();
    m_lightIntensities.clear();
    m_lightDirections.clear();
    m_lightCutOffAngles.clear();
    m_lightInvertedRanges.clear();
    m_uploadedLights.clear();
    for (const VxLightRecord* light : chosen) {
        addLight(*light);
        // Stored by value, since the pointers in chosen do not stay valid beyond this pass.
        m_uploadedLights.push_back(*light);
    }
    for (Sprite3D* sprite : sprites) {
        applyLightUniforms(sprite);
    }
    // Versions are recorded after the upload, because setting uniforms may raise them; earlier
    // ones would make the next comparison fail.
    rememberUploadedStates(sprites);
    if (!once) {
        // Outside a pass nothing is kept: the next upload in a pass compares with none.
        m_uploadedStates.clear();
    }
}

// Matches states by position with the remembered list, by pointer and by version. The final count
// check catches a shorter list: with three remembered and two found, the two may match, yet the
// result is false. With no states at all it is false too.
bool VxSprite3D::uploadedLightsHold(const std::vector<Sprite3D*>& sprites) const
{
    std::size_t index = 0;
    bool hold = true;
    forEachPassState(sprites, [this, &index, &hold](const GLProgramState* state) {
        hold = hold && index < m_uploadedStates.size() && m_uploadedStates[index].first == state &&
               m_uploadedStates[index].second == state->getVersion();
        ++index;
    });
    return hold && index == m_uploadedStates.size() && index > 0;
}

void VxSprite3D::rememberUploadedStates(const std::vector<Sprite3D*>& sprites)
{
    m_uploadedStates.clear();
    forEachPassState(
        sprites, [this](const GLProgramState* state) { m_uploadedStates.emplace_back(state, state->getVersion()); });
}

// Walks the whole subtree and returns the world transform with the greatest depth in the visiting
// camera's view. The comparison is strict, so for depths 5, 8 and 8 the first 8 found wins.
// Without a visiting camera it is the sprite's own transform.
Mat4 VxSprite3D::deepestTransform() const
{
    const Camera* camera = Camera::getVisitingCamera();
    Mat4 deepest = getNodeToWorldTransform();
    if (camera == nullptr) {
        return deepest;
    }
    float deepestDepth = camera->getDepthInView(deepest);
    std::vector<const Node*> pending(getChildren().rbegin(), getChildren().rend());
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        const Mat4 transform = node->getNodeToWorldTransform();
        const float depth = camera->getDepthInView(transform);
        if (depth > deepestDepth) {
            deepestDepth = depth;
            deepest = transform;
        }
        pending.insert(pending.end(), node->getChildren().rbegin(), node->getChildren().rend());
    }
    return deepest;
}

void VxSprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) {
        return;
    }
    // Always-visible models with culling off get a pair of commands that switch OpenGL culling
    // around their draws. Other models with culling off need only the setting on their materials.
    const bool aroundDraw = !m_cullFaceEnabled && m_alwaysVisible;
    if (aroundDraw) {
        m_beforeDrawCommand.init(0, deepestTransform(), 0);
        m_beforeDrawCommand.setTransparent(false);
        m_beforeDrawCommand.set3D(false);
        m_beforeDrawCommand.func = [this]() { onBeforeDraw(); };
        renderer->addCommand(&m_beforeDrawCommand);
    } else if (!m_cullFaceEnabled) {
        // Repeated on each visit, so that materials replaced since setCullFaceEnabled() get the
        // setting too.
        Sprite3D::setCullFaceEnabled(false);
    }
    Sprite3D::visit(renderer, parentTransform, parentFlags);
    if (aroundDraw) {
        // Queued after the visit has queued the meshes, with the same global Z as the first
        // command. Both commands are members because they run after this method has returned.
        m_afterDrawCommand.init(0);
        m_afterDrawCommand.setTransparent(false);
        m_afterDrawCommand.set3D(false);
        m_afterDrawCommand.func = [this]() { onAfterDraw(); };
        renderer->addCommand(&m_afterDrawCommand);
    }
}

void VxSprite3D::onBeforeDraw()
{
    // Checked when the command runs, since only then is the real OpenGL state known. The engine's
    // default state block is changed along with it, so that its record of culling agrees with
    // OpenGL.
    if (glIsEnabled(GL_CULL_FACE)) {
        m_cullFaceWasEnabled = true;
        glDisable(GL_CULL_FACE);
        RenderState::StateBlock::getDefaultState()->setCullFace(false);
    }
}

void VxSprite3D::onAfterDraw()
{
    // Undoes only what onBeforeDraw() did: if culling was already off, it stays off. Clearing the
    // flag readies the pair for the next frame.
    if (m_cullFaceWasEnabled) {
        glEnable(GL_CULL_FACE);
        RenderState::StateBlock::getDefaultState()->setCullFace(true);
        m_cullFaceWasEnabled = false;
    }
}
