/*
 * Keeps one 3D sprite of a mesh under an asset entity and writes the component model's settings
 * into the sprite's material. Binding the compound starts it: makeSprite builds a sprite with a
 * material, showMesh takes that material over, and attachSprite swaps the sprite in and sets the
 * uniforms again. Later changes arrive as signals, script calls or attribute notifications and go
 * through the same setters; applyBlending is where colour, texture alpha and alpha test are
 * weighed together. Sprite and material are both retained here. The model has to be set before the
 * compound, since setCompound needs it to build anything.
 */
#include "behaviours/world3d/VxComponentAnimation3D.h"

#include "components/VxCompound.h"
#include "core/VxDataRepair.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributePoint.h"
#include "engine/3d/Mesh.h"
#include "engine/base/BlendFunc.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/GLProgramState.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/resources/VxModelMesh.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxMaterial.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "script/VxScriptClassTable.h"

#include <limits>

namespace {

// Factor from model units to node units: a model position of 2 lies at 100 in the node.
constexpr float kNodeUnits = VxEntityCc::kNodeUnitsPerModelUnit;

// The material kind a "Material" text names; -1 for any other text.
int materialKind(const std::string& text)
{
    if (text == "kDefault") {
        return kMaterialDefault;
    }
    if (text == "kShadeless") {
        return kMaterialUnlit;
    }
    if (text == "kMatCap") {
        return kMaterialMatCap;
    }
    // Not an error: makeSprite then goes on with the component's current material instead of
    // making one.
    return -1;
}

// Expects a text other than "kDisabled", which applyBlending sorts out beforehand. Here it would
// come out as additive, like any text that is not one of the two alpha kinds.
engine::BlendFunc blendFuncFor(const std::string& blending)
{
    if (blending == "kAlphaPremultiplied") {
        return engine::BlendFunc::ALPHA_PREMULTIPLIED;
    }
    if (blending == "kAlphaNonPremultiplied") {
        return engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    return engine::BlendFunc::ADDITIVE;
}

// Whether the scene draws in 2D only ("Essential Mode" and "2D Mode").
bool drawsIn2DOnly(const VxScreenScene3D* scene)
{
    // Both flags have to be set, and a scene without a model counts as drawing in 3D. The scene
    // itself must not be null; makeSprite tests that first.
    const std::shared_ptr<VxModelScene>& model = scene->model();
    return model && model->essentialMode() && model->mode2D();
}

} // namespace

VxComponentAnimation3D::VxComponentAnimation3D()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kModel3D, this);
}

VxComponentAnimation3D::~VxComponentAnimation3D()
{
    // The models are shared and can outlive the component, so it leaves their listener lists
    // before its members go.
    if (std::shared_ptr<VxModelComponent> own = model()) {
        own->removeListener(this);
    }
    if (entityModel_) {
        entityModel_->removeListener(this);
    }
    // Two references end here: the parent's with removeFromParent, and the one attachSprite took
    // with release.
    if (sprite_ != nullptr) {
        sprite_->removeFromParent();
        sprite_->release();
        sprite_ = nullptr;
    }
    if (programState_ != nullptr) {
        programState_->release();
        programState_ = nullptr;
    }
}

std::shared_ptr<VxModelComponentAnimation3D> VxComponentAnimation3D::componentModel() const
{
    return modelCast<VxModelComponentAnimation3D>(model());
}

void VxComponentAnimation3D::setModel(std::shared_ptr<VxModelComponent> model)
{
    // Done before the base class swaps the model, because model() gives the new one afterwards and
    // the old one would keep notifying this component.
    if (std::shared_ptr<VxModelComponent> previous = this->model()) {
        previous->removeListener(this);
    }
    VxComponent::setModel(std::move(model));
    if (std::shared_ptr<VxModelComponent> own = this->model()) {
        own->addListener(this);
    }
    // Copied once instead of being read from the model later, so a value stored by a script
    // survives a change of mesh.
    if (std::shared_ptr<VxModelComponentAnimation3D> own = componentModel()) {
        castShadow_ = own->castShadow();
        receiveShadow_ = own->receiveShadow();
    }
}

void VxComponentAnimation3D::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    if (!own) {
        return;
    }
    // Only an asset entity shows a mesh; in the scene's own container the
    // component behaves as with an empty "Mesh".
    if (entity() != nullptr) {
        meshModel_ = own->mesh();
        showMesh(meshModel_);
        entityModel_ = compound->entityModel();
        if (entityModel_) {
            entityModel_->addListener(this);
        }
    }
    // Comes after the sprite is made so that the model's enabled state also reaches its
    // visibility; attachSprite could use just the state from before.
    setEnabled(own->enabled());
}

VxSprite3D* VxComponentAnimation3D::createSprite(const std::shared_ptr<VxModelMesh>& mesh)
{
    return makeSprite(mesh, nullptr);
}

// Serves both createSprite and showMesh. `made` is written only for a known material kind, so the
// caller presets it with the value that should stand otherwise. The sprite is not retained here;
// whoever keeps it has to do that.
VxSprite3D* VxComponentAnimation3D::makeSprite(const std::shared_ptr<VxModelMesh>& mesh, engine::GLProgramState** made)
{
    VxEntityAssetCc* owner = entity();
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    if (!mesh || owner == nullptr || !own) {
        return nullptr;
    }
    VxSprite3D* sprite = VxSprite3D::createFromAsset(mesh);
    if (sprite == nullptr) {
        return nullptr;
    }
    // A uniform scale for sprites handed out by createSprite. For the component's own sprite
    // attachSprite replaces it with the model's scale times 50.
    sprite->setScale(kNodeUnits);
    sprite->setBlendFunc(engine::BlendFunc::DISABLE);
    VxScreenScene3D* scene = owner->scene();
    sprite->setLightMask(scene != nullptr ? 1 : 2);
    const int kind = materialKind(own->material());
    // For an unknown kind the new sprite shares the component's current material. That can be
    // null, and then no material is set on the sprite here.
    engine::GLProgramState* state = kind >= 0 ? createMaterial(kind, scene != nullptr, mesh->hasSkin()) : programState_;
    if (state != nullptr) {
        sprite->setMaterialFromState(state);
        if (scene == nullptr || drawsIn2DOnly(scene)) {
            sprite->setAlwaysVisible();
        }
        state->setUniformFloat("incandescence", own->incandescence());
    }
    if (made != nullptr && kind >= 0) {
        *made = state;
    }
    return sprite;
}

void VxComponentAnimation3D::showMesh(const std::shared_ptr<VxModelMesh>& mesh)
{
    // Presetting `made` with the current material makes an unknown kind and a failed makeSprite
    // both look like "unchanged", so neither touches the material held.
    engine::GLProgramState* made = programState_;
    VxSprite3D* sprite = makeSprite(mesh, &made);
    if (made != programState_) {
        // The material of the new kind is the component's from now on.
        if (made != nullptr) {
            made->retain();
        }
        if (programState_ != nullptr) {
            programState_->release();
        }
        programState_ = made;
    }
    // Has to come last: the setters that attachSprite calls write to programState_, which must by
    // then be the material of the new sprite.
    attachSprite(sprite);
}

void VxComponentAnimation3D::attachSprite(VxSprite3D* sprite)
{
    VxEntityAssetCc* owner = entity();
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    // With a null sprite the former one, if there is one, stays shown as it was.
    if (sprite == nullptr || owner == nullptr || !own) {
        return;
    }
    if (sprite_ != nullptr) {
        sprite_->removeFromParent();
        sprite_->release();
    }
    sprite_ = sprite;
    // This reference keeps the pointer valid even when the scene graph lets go of the sprite. It
    // is given back when another sprite replaces this one or the component goes.
    sprite_->retain();
    sprite_->setCameraMask(owner->getCameraMask(), true);
    sprite_->setVisible(isEnabled());
    sprite_->setGlobalZOrder(depth_);
    sprite_->setCullFaceEnabled(!own->twoSided());

    // setTextureModel already runs applyBlending, but with the colour from before. That is why the
    // decision is made once more after color_ is read.
    setTextureModel(own->texture());
    color_ = own->color();
    applyBlending();
    setSpecularHardness(own->specularHardness());
    setSpecularIntensity(own->specularIntensity());
    setReceiveShadows(receiveShadow_, true);
    setTextureScale(pointAttribute("Texture Scale", own->textureScale()));
    setTextureOffset(pointAttribute("Texture Offset", own->textureOffset()));

    // A model position of (1, 2, 3) becomes (50, 100, 150). The z, cut to an integer, also serves
    // as the order among the entity's children.
    const engine::Vec3 position = own->position() * kNodeUnits;
    owner->addChild(sprite_, static_cast<int>(position.z));
    sprite_->setPosition3D(position);
    sprite_->setRotationQuat(quaternionFromRotation(own->rotation()));
    const engine::Vec3 scale = own->scale() * kNodeUnits;
    sprite_->setScaleX(scale.x);
    sprite_->setScaleY(scale.y);
    sprite_->setScaleZ(scale.z);
    sprite_->setLocalZOrder(static_cast<int>(sprite_->getPositionZ()));
    setEnabled(isEnabled());
}

// A missing attribute and one of another type take the same way to the fallback, as the cast gives
// null for both.
engine::Vec2 VxComponentAnimation3D::pointAttribute(const std::string& name, const engine::Vec2& fallback) const
{
    const auto* point = dynamic_cast<const VxAttributePoint*>(attribute(name));
    return point != nullptr ? point->value() : fallback;
}

void VxComponentAnimation3D::setEnabled(bool enabled)
{
    // The base class keeps the state even without a sprite, and attachSprite applies it to one
    // made later.
    VxComponent::setEnabled(enabled);
    if (sprite_ != nullptr) {
        sprite_->setVisible(enabled);
    }
}

float VxComponentAnimation3D::setGlobalDepth(float depth)
{
    VxComponent::setGlobalDepth(depth);
    depth_ = depth;
    if (sprite_ != nullptr) {
        sprite_->setGlobalZOrder(depth);
    }
    return depth;
}

float VxComponentAnimation3D::globalDepth() const
{
    // Reads the sprite's position and not depth_, so setGlobalDepth does not alter the result.
    return sprite_ != nullptr ? sprite_->getPositionZ() : std::numeric_limits<float>::max();
}

void VxComponentAnimation3D::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    // Without a sprite the signal is dropped before the enabled state changes, unlike a direct
    // call of setEnabled.
    if (sprite_ != nullptr && matchesAttribute(port, "Enabled")) {
        setEnabled(value);
    }
}

void VxComponentAnimation3D::receiveVec3(VxComponent*, VxBaseAttribute* port, engine::Vec3 value)
{
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    if (sprite_ == nullptr || !own) {
        return;
    }
    if (matchesAttribute(port, "Position")) {
        // Not multiplied by 50, unlike the model's position in attachSprite, because the sender
        // already gives node units. The local order follows z as it does when the sprite is
        // attached.
        sprite_->setPosition3D(value);
        sprite_->setLocalZOrder(static_cast<int>(value.z));
    } else if (matchesAttribute(port, "Rotation")) {
        sprite_->setRotation3D(value);
    } else if (matchesAttribute(port, "Scale")) {
        // Each signal starts again from the model's scale, so values do not pile up: with a model
        // scale of 1, a value of 0.5 gives 75 however often it is sent.
        const engine::Vec3 scale = (own->scale() + value) * kNodeUnits;
        sprite_->setScaleX(scale.x);
        sprite_->setScaleY(scale.y);
        sprite_->setScaleZ(scale.z);
    }
}

void VxComponentAnimation3D::setColor(const engine::Color4F& color)
{
    // Not written back to the model, so the next change of the model's "Color" replaces it.
    color_ = color;
    applyBlending();
}

bool VxComponentAnimation3D::hasBlending() const
{
    // Asks the sprite for what was last applied, not the model for what is wanted.
    return sprite_ != nullptr && sprite_->getBlendFunc() != engine::BlendFunc::DISABLE;
}

void VxComponentAnimation3D::setMesh(const std::shared_ptr<VxModelMesh>& mesh)
{
    meshModel_ = mesh;
    showMesh(meshModel_);
}

void VxComponentAnimation3D::setMeshByName(const std::string& name)
{
    // Goes through the whole model list on each call; a caller that already holds the model can
    // spare that with setMesh.
    for (const std::shared_ptr<VxModel>& candidate : VxModelController::getInstance()->allModels()) {
        std::shared_ptr<VxModelMesh> mesh = modelKindCast<VxModelMesh>(candidate);
        if (mesh && mesh->name() == name) {
            setMesh(mesh);
            return;
        }
    }
}

void VxComponentAnimation3D::setTexture(const std::string& name)
{
    for (const std::shared_ptr<VxModel>& candidate : VxModelController::getInstance()->allModels()) {
        // The cast passes over models of other kinds, so one that merely shares the name does not
        // end the search.
        std::shared_ptr<VxModelSpriteContainer> texture = modelKindCast<VxModelSpriteContainer>(candidate);
        if (texture && texture->name() == name) {
            setTextureModel(texture);
            return;
        }
    }
}

void VxComponentAnimation3D::setTextureModel(const std::shared_ptr<VxModelSpriteContainer>& texture)
{
    // Stored first, as applyBlending looks at this model's alpha on both ways out of the method.
    textureModel_ = texture;
    if (textureModel_) {
        engine::Texture2D* image = textureModel_->textureAt(0);
        // A container without an image is reported as a data problem when there is a model to
        // report it for. It is then drawn untextured, since setTexture2D turns "hasTexture" off
        // for null.
        if (image == nullptr && model()) {
            VxDataRepair::report("VxComponentAnimation3D", *model(), "Texture", textureModel_->missingImageText());
        }
        setTexture2D(image);
        return;
    }
    // No texture is an ordinary state; it is reported when the component model supplies a text
    // about it.
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    const std::string missing = own ? own->missingTextureText() : std::string();
    if (!missing.empty()) {
        VxDataRepair::report("VxComponentAnimation3D", *own, "Texture", missing);
    }
    if (programState_ != nullptr) {
        programState_->setUniformInt("hasTexture", 0);
    }
    applyBlending();
}

void VxComponentAnimation3D::setTexture2D(engine::Texture2D* texture)
{
    // A null texture does not take the former one off the sprite. The uniform below tells the
    // material that there is none.
    if (texture != nullptr && sprite_ != nullptr) {
        sprite_->setTexture(texture);
    }
    if (programState_ != nullptr) {
        programState_->setUniformInt("hasTexture", texture != nullptr ? 1 : 0);
    }
    applyBlending();
}

void VxComponentAnimation3D::setTextureScale(const engine::Vec2& scale)
{
    // Value and uniform change together, so the getter matches what the material was given.
    // Without a material the call changes neither.
    if (programState_ != nullptr) {
        textureScale_ = scale;
        programState_->setUniformVec2("textureScale", scale);
    }
}

void VxComponentAnimation3D::setTextureOffset(const engine::Vec2& offset)
{
    if (programState_ != nullptr) {
        textureOffset_ = offset;
        programState_->setUniformVec2("textureOffset", offset);
    }
}

void VxComponentAnimation3D::setSpecularHardness(float hardness)
{
    if (programState_ != nullptr) {
        programState_->setUniformFloat("specularHardness", hardness);
    }
}

void VxComponentAnimation3D::setSpecularIntensity(float intensity)
{
    if (programState_ != nullptr) {
        programState_->setUniformFloat("specularIntensity", intensity);
    }
}

void VxComponentAnimation3D::setReceiveShadows(bool receive, bool store)
{
    // Without store just the uniform changes, and the next attached sprite goes back to the stored
    // setting.
    if (store) {
        receiveShadow_ = receive;
    }
    if (programState_ != nullptr) {
        const VxEntityAssetCc* owner = entity();
        const VxScreenScene3D* scene = owner != nullptr ? owner->scene() : nullptr;
        // The scene's shadow switch is read at the moment of the call. When it changes, this
        // method has to run again for the uniform to follow.
        const bool shadows = scene != nullptr && scene->shadowsEnabled();
        programState_->setUniformInt("receiveShadows", receive && shadows ? 1 : 0);
    }
}

void VxComponentAnimation3D::applyBlending()
{
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    if (sprite_ == nullptr || !own) {
        return;
    }
    // With the alpha test on, the texture's alpha no longer asks for blending. A colour alpha
    // below 255, say 128, still does, unless "Blending" is "kDisabled".
    const bool textureAlpha = textureModel_ && textureModel_->hasAlpha() && !own->alphaTest();
    const bool blending = (textureAlpha || color_.a < 255.0f) && own->blending() != "kDisabled";
    const engine::BlendFunc blend = blending ? blendFuncFor(own->blending()) : engine::BlendFunc::DISABLE;
    sprite_->setBlendFunc(blend);
    // The transparent flag has to agree with the blend function, so both are set from the same
    // decision.
    for (engine::Mesh* mesh : sprite_->firstMeshes()) {
        mesh->setTransparent(blending);
    }
    if (programState_ != nullptr) {
        programState_->setUniformInt("opacityState", blending ? 1 : 0);
        programState_->setUniformInt("multiplyAlpha", blending && blend == engine::BlendFunc::ALPHA_PREMULTIPLIED);
        // The threshold goes out on a scale of 255: 0.5 becomes 127.5. While blending, or without
        // the alpha test, it is -1, a value no alpha lies below.
        const float threshold = !blending && own->alphaTest() ? own->alphaTestThreshold() * 255.0f : -1.0f;
        programState_->setUniformFloat("alphaTestThreshold", threshold);
    }
    applyDiffuseColor(blending);
}

void VxComponentAnimation3D::applyDiffuseColor(bool blending)
{
    if (programState_ == nullptr) {
        return;
    }
    const float alpha = blending ? color_.a / 255.0f : 255.0f;
    // Colour channels are kept from 0 to 255 and go out as fractions: a red of 51 becomes 0.2.
    programState_->setUniformVec4("diffuseColor",
                                  engine::Vec4(color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, alpha));
}

void VxComponentAnimation3D::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange)
{
    const std::shared_ptr<VxModelComponentAnimation3D> own = componentModel();
    // Two models are listened to, the component's and the entity's; a notification about another
    // one is dropped.
    if (attribute == nullptr || !own ||
        (attribute->model() != own.get() && (!entityModel_ || attribute->model() != entityModel_.get()))) {
        return;
    }
    const std::string& name = attribute->name();
    // Either setting can turn blending on or off, so the whole decision is made again instead of
    // one uniform being changed.
    if (name == "Blending" || name == "Alpha Test") {
        applyBlending();
    } else if (name == "Color") {
        color_ = own->color();
        applyBlending();
    } else if (matchesAttribute(attribute, "Texture Scale") || matchesAttribute(attribute, "Texture Offset")) {
        // Taken from the attribute that changed, which can be the entity's override, and not from
        // the component model.
        const auto* point = dynamic_cast<const VxAttributePoint*>(attribute);
        if (point == nullptr) {
            return;
        }
        if (matchesAttribute(attribute, "Texture Scale")) {
            setTextureScale(point->value());
        } else {
            setTextureOffset(point->value());
        }
    } else if (name == "Alpha Test Threshold") {
        // While the sprite blends, the uniform holds -1 and must keep it; applyBlending brings the
        // threshold in once blending ends.
        if (programState_ != nullptr && !hasBlending() && own->alphaTest()) {
            programState_->setUniformFloat("alphaTestThreshold", own->alphaTestThreshold() * 255.0f);
        }
    }
}

engine::AABB VxComponentAnimation3D::localAABB() const
{
    return sprite_ != nullptr ? sprite_->meshAABB() : engine::AABB();
}

engine::AABB VxComponentAnimation3D::boxThrough(const engine::Mat4& transform) const
{
    // The box starts in the sprite's own space in node units and comes out in model units, so a
    // length of 50 there counts as 1.
    return boxInModelUnits(localAABB(), transform);
}

engine::OBB VxComponentAnimation3D::orientedBoxThrough(const engine::Mat4& transform) const
{
    return orientedBoxInModelUnits(localAABB(), transform);
}

engine::AABB VxComponentAnimation3D::transformedAABB() const
{
    // This transform holds the sprite's own position, rotation and scale, so the box is relative
    // to the entity node.
    return sprite_ != nullptr ? boxThrough(sprite_->getNodeToParentTransform()) : engine::AABB();
}

engine::AABB VxComponentAnimation3D::worldAABB() const
{
    // The world transform adds those of the entity and the nodes above it, so the box moves along
    // with them.
    return sprite_ != nullptr ? boxThrough(sprite_->getNodeToWorldTransform()) : engine::AABB();
}

engine::OBB VxComponentAnimation3D::transformedOBB() const
{
    return sprite_ != nullptr ? orientedBoxThrough(sprite_->getNodeToParentTransform()) : engine::OBB();
}

engine::OBB VxComponentAnimation3D::worldOBB() const
{
    return sprite_ != nullptr ? orientedBoxThrough(sprite_->getNodeToWorldTransform()) : engine::OBB();
}
