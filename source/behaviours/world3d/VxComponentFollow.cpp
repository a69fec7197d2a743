#include "behaviours/world3d/VxComponentFollow.h"

#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "components/VxCompound.h"
#include "core/VxWholeNumber.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/Material.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <algorithm>

namespace {

// A new trail point once the entity is this far (squared, node units) from
// the last one: about every 14.14 units.
constexpr float kTrailStepSquared = 200.0f;

// Takes the copy out of the scene unless the scene is the one tearing down
// (it lets go of its children itself).
void detach(VxSprite3D* copy)
{
    auto* scene = dynamic_cast<VxScreenScene3D*>(copy->getParent());
    if (copy->getParent() != nullptr && (scene == nullptr || !scene->isTearingDown())) {
        copy->removeFromParent();
    }
    copy->release();
}

// The meshes of the sprite and of its direct child sprites, in that order.
std::vector<engine::Mesh*> meshesOf(const engine::Sprite3D& sprite)
{
    std::vector<engine::Mesh*> meshes = sprite.getMeshes();
    for (const engine::Node* child : sprite.getChildren()) {
        if (const auto* childSprite = dynamic_cast<const engine::Sprite3D*>(child)) {
            meshes.insert(meshes.end(), childSprite->getMeshes().begin(), childSprite->getMeshes().end());
        }
    }
    return meshes;
}

// The copy draws with a material of its own, a clone of the source's first
// one as it stands (its colour, texture and other values), and with the
// textures the source's meshes show now. Later changes to the source reach
// no copy.
void takeLook(VxSprite3D* copy, const engine::Material* material, const std::vector<engine::Mesh*>& sourceMeshes)
{
    const std::vector<engine::Mesh*> meshes = meshesOf(*copy);
    engine::Material* clone = material != nullptr ? material->clone() : nullptr;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (clone != nullptr) {
            meshes[i]->setMaterial(clone);
        }
        if (i < sourceMeshes.size()) {
            meshes[i]->setTexture(sourceMeshes[i]->getTexture());
        }
    }
}

} // namespace

VxComponentFollow::~VxComponentFollow()
{
    removeCopies(static_cast<int>(copies_.size()));
}

void VxComponentFollow::init()
{
    const std::string name = textSetting("Model To Copy");
    if (name.empty() || entity() == nullptr) {
        return;
    }
    sourceComponent_ = dynamic_cast<VxComponentAnimation3D*>(compound()->component(name));
    if (sourceComponent_ == nullptr || sourceComponent_->sprite() == nullptr) {
        sourceComponent_ = nullptr;
        return;
    }
    sourceComponent_->sprite()->setVisible(false);
    addCopies(wholeInt32(floatSetting("Copies")));
}

VxComponentAnimation3D* VxComponentFollow::liveSource()
{
    if (sourceComponent_ == nullptr) {
        return nullptr;
    }
    // Only a component still in the container may be touched: one that was
    // removed may be deleted already.
    const bool present =
        compound() != nullptr && std::find(compound()->components().begin(), compound()->components().end(),
                                           sourceComponent_) != compound()->components().end();
    if (!present || sourceComponent_->isRemoved()) {
        sourceComponent_ = nullptr;
    }
    return sourceComponent_;
}

void VxComponentFollow::receiveFloat(VxComponent*, VxBaseAttribute* target, float value)
{
    if (!isPort(target, "Copies")) {
        return;
    }
    const int wanted = std::min(wholeInt32(value), kMaxCopies);
    const long long change = static_cast<long long>(wanted) - static_cast<long long>(copies_.size());
    if (change > 0) {
        addCopies(static_cast<int>(change));
    } else if (change < 0) {
        removeCopies(static_cast<int>(-change));
    }
}

void VxComponentFollow::addCopies(int count)
{
    VxComponentAnimation3D* source = liveSource();
    VxEntityAssetCc* owner = entity();
    if (source == nullptr || source->sprite() == nullptr || owner == nullptr || owner->scene() == nullptr) {
        return;
    }
    const VxSprite3D* sourceSprite = source->sprite();
    const std::vector<engine::Mesh*> sourceMeshes = meshesOf(*sourceSprite);
    engine::Material* sourceMaterial = sourceMeshes.empty() ? nullptr : sourceMeshes.front()->getMaterial();
    count = std::min(count, kMaxCopies - static_cast<int>(copies_.size()));
    for (int i = 0; i < count; ++i) {
        VxSprite3D* copy = source->createSprite(source->meshModel());
        if (copy == nullptr) {
            return;
        }
        copy->setScaleX(sourceSprite->getScaleX());
        copy->setScaleY(sourceSprite->getScaleY());
        copy->setScaleZ(sourceSprite->getScaleZ());
        copy->setCameraMask(2, true);
        if (engine::Mesh* mesh = copy->getMesh()) {
            mesh->setTransparent(false);
        }
        takeLook(copy, sourceMaterial, sourceMeshes);
        copy->retain();
        copies_.push_back(copy);
        owner->scene()->addChild(copy);
    }
}

void VxComponentFollow::removeCopies(int count)
{
    for (int i = 0; i < count && !copies_.empty(); ++i) {
        detach(copies_.back());
        copies_.pop_back();
    }
}

void VxComponentFollow::update(float)
{
    VxEntityCc* owner = entityNode();
    VxComponentAnimation3D* source = liveSource();
    if (owner == nullptr || source == nullptr || source->sprite() == nullptr) {
        return;
    }
    const engine::Vec3 position = owner->getPosition3D();
    if (trail_.empty()) {
        trail_.assign(2, position);
    }
    placeCopies(source->sprite());
    trail_.front() = position;
    if (position.distanceSquared(trail_[1]) > kTrailStepSquared) {
        trail_.insert(trail_.begin(), position);
    }
    shortenTrail();
}

void VxComponentFollow::placeCopies(const VxSprite3D* source)
{
    const float space = floatSetting("Space");
    const std::size_t lastSegment = trail_.size() - 2;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        VxSprite3D* copy = copies_[i];
        float distance = space * static_cast<float>(i);
        float sum = 0.0f;
        for (std::size_t k = 0; k <= lastSegment; ++k) {
            const float length = trail_[k].distance(trail_[k + 1]);
            sum += length;
            if (k == lastSegment) {
                distance = sum;
            }
            if (sum >= distance) {
                const engine::Vec3 at =
                    length == 0.0f ? trail_[k] : trail_[k].lerp(trail_[k + 1], (length - (sum - distance)) / length);
                copy->setPosition3D(at + source->getPosition3D());
                break;
            }
            if (i >= 1) {
                copy->setRotationQuat(
                    quaternionLookAt(copies_[i - 1]->getPosition3D(), copy->getPosition3D(), engine::Vec3(0, 1, 0)) *
                    source->getRotationQuat());
            }
        }
    }
}

void VxComponentFollow::shortenTrail()
{
    // The points up to the one that reaches the last copy, one more, and
    // never fewer than two.
    const float reach = floatSetting("Space") * static_cast<float>(copies_.empty() ? 0 : copies_.size() - 1);
    float sum = 0.0f;
    std::size_t keep = trail_.size();
    for (std::size_t k = 0; k + 1 < trail_.size(); ++k) {
        sum += trail_[k].distance(trail_[k + 1]);
        if (sum >= reach) {
            keep = k + 3;
            break;
        }
    }
    if (keep < trail_.size()) {
        trail_.resize(std::max<std::size_t>(keep, 2));
    }
}
