/*
 * Turns an animation model into a tree of nodes and runs its clock. The constructor builds a node
 * for each child model it can show, keeps the pairs in m_nodes and then hangs the nodes under one
 * another; entity proxies go to a separate list that spawnAssetInWorld turns into world objects.
 * update advances the time by the model's speed, handles the wrap at the duration and passes the
 * step on to the nodes. Most other methods walk m_nodes and forward a setting to the kinds of node
 * that take it.
 */
#include "player/world2d/VxPAnimationObject.h"

#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/objects/VxModelObjectLight.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectTrail.h"
#include "models/resources/VxModelAnimation.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/interface/VxPObjectImage.h"
#include "player/interface/VxPObjectText.h"
#include "player/screens/VxPScreen.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPObject.h"
#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPObjectAssetParticles.h"
#include "player/world2d/VxPScreenScene.h"

#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A "Speed" that is not a finite number gives no time to play by (children
// stepped by an endless step or by no number at all): the attribute's
// default takes its place in the model, with one line.
void mendSpeed(VxModel& model)
{
    // A model without the attribute is left alone.
    auto* attribute = boundAttribute<VxAttributeFloat>(model, "Speed");
    if (attribute == nullptr || std::isfinite(attribute->value()))
        return;
    attribute->setValue(1.0f, true);
    VxDataRepair::reportDefault("VxPAnimationObject", model, "Speed");
}

// A "Duration" that is not a finite number is played as it stands: the time
// never passes an endless one or one that is no number, so it never wraps,
// and it passes one endlessly below 0 on every update. Only its length in
// frames has no number (see frameCount); that is told once.
void tellDuration(const VxModelAnimation& model)
{
    const float duration = model.duration();
    if (std::isfinite(duration))
        return;
    // A value that is no number compares false with 0, so it shares the second message with
    // positive infinity; only negative infinity gets the first.
    VxDataRepair::report("VxPAnimationObject", model, "Duration",
                         duration < 0.0f
                             ? "is not a finite number; the animation wraps on every update; its frame count is 0"
                             : "is not a finite number; the animation never wraps; its frame count is 0");
}

// The object models an animation shows as world objects of the asset kinds.
bool isWorldObjectKind(const std::shared_ptr<VxModelObject>& model)
{
    return modelCast<VxModelObjectAssetUnit>(model) || modelCast<VxModelObjectParticles>(model) ||
           modelCast<VxModelObjectLight>(model) || modelCast<VxModelObjectTrail>(model) ||
           modelCast<VxModelObjectFlag>(model) || modelCast<VxModelObjectAssetPowerup>(model);
}

// The running 2D world screen, when the screen navigator's world screen
// shows a 2D world model; null otherwise.
VxPScreenScene* runningWorld()
{
    VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene();
    // The navigator's world screen can be there with a model of another kind, hence the second
    // test.
    if (world == nullptr || !modelCast<VxModelScreenScene>(world->model())) {
        return nullptr;
    }
    return world;
}

bool isExactImage(const std::shared_ptr<VxModelObject>& model)
{
    // This test uses modelCast, while buildChild picks its images with modelKindCast. The setters
    // below rely on this one to choose which children they tint or blend.
    return modelCast<VxModelObjectImage>(model) != nullptr;
}

} // namespace

VxPAnimationObject::VxPAnimationObject(const std::shared_ptr<VxModelAnimation>& model, VxPObject* /*owner*/,
                                       bool applySpawnerFlags)
    : m_model(model)
{
    if (m_model) {
        // Mended before the children are built, because image widgets are created with the model's
        // speed.
        mendSpeed(*m_model);
        tellDuration(*m_model);
        for (const std::shared_ptr<VxModel>& child : m_model->children()) {
            if (const auto object = modelKindCast<VxModelObject>(child))
                buildChild(object, applySpawnerFlags);
            else
                log("Warning uknown object type");
        }
    }
    // Placing waits until all nodes exist, since a child's parent may be another child's node. The
    // bounds come last because they read the attached children and the scales set while placing.
    placeChildren();
    updateBoundingRect();
}

// Gives back the hold that buildChild took on each node.
VxPAnimationObject::~VxPAnimationObject()
{
    for (const Child& child : m_nodes)
        child.node->release();
}

void VxPAnimationObject::buildChild(const std::shared_ptr<VxModelObject>& child, bool applySpawnerFlags)
{
    engine::Node* node = nullptr;
    // A proxy gets no node here, so nodeFor finds nothing for it.
    if (modelCast<VxModelObjectEntityProxy>(child)) {
        m_spawnList.push_back(child);
        return;
    }
    if (isWorldObjectKind(child)) {
        VxPObjectAsset* object = createAssetObject(child);
        if (!object)
            return;
        const bool spawner = child->kindQueryFlag();
        if (applySpawnerFlags)
            object->setSpawner(spawner);
        // Written into the model, where placeChildren reads it as the z order: a spawner left at
        // depth 0 goes behind its siblings at 0. A depth set to another value is respected.
        if (spawner && valueOf(child->zDepthAttribute()) == 0)
            child->setZDepth(-1);
        // Inside a running 2D world the object lives on its game field with a
        // body; elsewhere it has neither.
        if (VxPScreenScene* world = runningWorld()) {
            object->setGameField(world->getGameField());
            object->initPhysics(world->physicsWorld(), 1, 0);
        } else {
            object->setGameField(nullptr);
        }
        // A carried body follows the node that the animation moves.
        if (object->objectType() & VxPObject::kTypePowerup)
            object->setCarried(true);
        node = object;
    } else if (auto image = modelKindCast<VxModelObjectImage>(child)) {
        image->setStickToEdge(false);
        // Speed and loop are handed over at creation; the widget is not given them again in this
        // class.
        VxPObjectImage* widget = VxPObjectImage::create(image, m_model->speed(), m_model->loop());
        if (widget && m_model->additiveBlending())
            widget->setAdditive(true);
        node = widget;
    } else if (auto label = modelCast<VxModelObjectLabel>(child)) {
        VxPObjectText* text = VxPObjectText::create(label);
        if (text) {
            // Lets the text node be found by its model's id.
            text->setTag(static_cast<int>(label->id()));
            VxPScreenScene* world = runningWorld();
            text->setGameField(world ? world->getGameField() : nullptr);
        }
        node = text;
    } else {
        log("Warning uknown object type");
        return;
    }
    if (!node)
        return;
    // The animation's own hold keeps the pointer in m_nodes valid even if the node is taken off
    // its parent.
    node->retain();
    m_nodes.push_back(Child{child, node});
}

void VxPAnimationObject::placeChildren()
{
    for (const Child& child : m_nodes) {
        engine::Node* parent = this;
        // The nearest object model above the child decides the parent. If it has no node in this
        // animation, or there is no such model, the child hangs directly under the animation.
        if (auto parentModel = child.model->findParentOfClass<VxModelObject, kKindCast>()) {
            if (engine::Node* parentNode = nodeFor(parentModel.get()))
                parent = parentNode;
        }
        parent->addChild(child.node, valueOf(child.model->zDepthAttribute()));
        // Labels are attached with their depth, but position, rotation and scale are not set here.
        if (modelCast<VxModelObjectLabel>(child.model))
            continue;
        const engine::Size& size = parent->getContentSize();
        // Model positions count from the parent's centre, node positions from its lower-left
        // corner. Under a 100 x 40 parent, a model position of (10, 0) becomes (60, 20).
        child.node->setPosition(child.model->positionAt(0.0f, 0) + engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        child.node->setRotation(child.model->rotationAt(0.0f, 0));
        const engine::Vec2 scale = child.model->scaleAt(0.0f, 0);
        child.node->setScaleX(scale.x);
        child.node->setScaleY(scale.y);
    }
}

engine::Node* VxPAnimationObject::nodeFor(const VxModelObject* model) const
{
    // A linear search by identity; null means that the model has no node here.
    for (const Child& child : m_nodes) {
        if (child.model.get() == model)
            return child.node;
    }
    return nullptr;
}

void VxPAnimationObject::update(float dt)
{
    if (!m_model)
        return;
    // The loop callback may release this animation.
    retain();
    const float speed = m_model->speed();
    // A hidden animation's clock stands still, and its children are not stepped below.
    if (isVisible())
        m_time += speed * dt;
    // Reaching the duration exactly does not wrap. The time past the end is dropped: with duration
    // 1, speed 2 and time 0.9, a dt of 0.1 gives 1.1 and then 0, not 0.1.
    if (m_time > m_model->duration()) {
        m_time = 0.0f;
        if (m_loopCallback) {
            // A copy is called, so the callback may replace or clear m_loopCallback while it runs.
            const LoopCallback callback = m_loopCallback;
            callback();
        }
        // A non-looping animation halts its images and particles here, but the clock runs on from
        // 0, so the callback comes again after each further duration while updates continue.
        if (!m_model->loop()) {
            for (const Child& child : m_nodes) {
                if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
                    image->pause();
                else if (auto* particles = dynamic_cast<VxPObjectAssetParticles*>(child.node))
                    particles->stop();
            }
        }
    }
    // Asked again because the callback may have changed the visibility.
    if (isVisible()) {
        // Particles get the plain dt, the other nodes the step scaled by speed. With speed 2 and
        // dt 0.1 that is 0.1 against 0.2.
        for (const Child& child : m_nodes)
            child.node->update(modelCast<VxModelObjectParticles>(child.model) ? dt : speed * dt);
    }
    // Must stay last: if the callback dropped the other holds, this may delete the object.
    release();
}

// Also revives what update halted at the end of a non-looping run: images start over and particles
// resume.
void VxPAnimationObject::restart()
{
    m_time = 0.0f;
    for (const Child& child : m_nodes) {
        if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
            image->restart();
        else if (auto* particles = dynamic_cast<VxPObjectAssetParticles*>(child.node))
            particles->resume();
    }
}

// Resets the clock and halts the children, but does not pause the node itself, so update goes on
// counting if it is still called.
void VxPAnimationObject::stop()
{
    m_time = 0.0f;
    for (const Child& child : m_nodes) {
        if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
            image->stopAnimation();
        else if (auto* particles = dynamic_cast<VxPObjectAssetParticles*>(child.node))
            particles->stop();
    }
}

// Unlike stop, keeps the current time so that resume can carry on from it. Of the children only
// images are told; particles get no call here.
void VxPAnimationObject::pause()
{
    engine::Node::pause();
    for (const Child& child : m_nodes) {
        if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
            image->pause();
    }
}

void VxPAnimationObject::resume()
{
    engine::Node::resume();
    for (const Child& child : m_nodes) {
        if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
            image->resume();
    }
}

void VxPAnimationObject::setOpacity(float opacity)
{
    m_opacity = opacity;
    for (const Child& child : m_nodes) {
        // An exact image takes the value as a factor; any other child takes it only if its node is
        // a VxPObject, and is otherwise left as it is.
        if (isExactImage(child.model)) {
            if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
                image->setOpacityFactor(opacity);
        } else if (auto* object = dynamic_cast<VxPObject*>(child.node)) {
            object->setOpacity(opacity);
        }
    }
}

// Expects channels from 0 to 1. The alpha goes through setOpacity and so reaches more children
// than the colour, which tints exact images only. Fractions are cut off: 0.5 gives 127.
void VxPAnimationObject::setColor(float r, float g, float b, float a)
{
    setOpacity(a);
    const engine::Color3B color(static_cast<std::uint8_t>(static_cast<int>(r * 255.0f)),
                                static_cast<std::uint8_t>(static_cast<int>(g * 255.0f)),
                                static_cast<std::uint8_t>(static_cast<int>(b * 255.0f)));
    for (const Child& child : m_nodes) {
        if (isExactImage(child.model))
            child.node->setColor(color);
    }
}

// Overrides, for exact images, the blending that buildChild took from the model.
void VxPAnimationObject::setAdditive(bool additive)
{
    for (const Child& child : m_nodes) {
        if (!isExactImage(child.model))
            continue;
        if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
            image->setAdditive(additive);
    }
}

// Each image gets the same index; other children are passed over.
void VxPAnimationObject::setFrameOfChildren(unsigned int index)
{
    for (const Child& child : m_nodes) {
        if (auto* image = dynamic_cast<VxPObjectImage*>(child.node))
            image->setFrame(index);
    }
}

// Replaces the field chosen in buildChild, for children that are a VxPObject. It gives them no
// physics body.
void VxPAnimationObject::setGameField(engine::Node* gameField)
{
    for (const Child& child : m_nodes) {
        if (auto* object = dynamic_cast<VxPObject*>(child.node))
            object->setGameField(gameField);
    }
}

void VxPAnimationObject::setGlobalZOrder(float globalZOrder)
{
    engine::Node::setGlobalZOrder(globalZOrder);
    // m_nodes also holds nodes nested under other children, so these are reached directly as well.
    for (const Child& child : m_nodes)
        child.node->setGlobalZOrder(globalZOrder);
}

// Besides hiding the nodes, this stops the clock, since update advances only while visible.
void VxPAnimationObject::setVisible(bool visible)
{
    engine::Node::setVisible(visible);
    for (const Child& child : m_nodes)
        child.node->setVisible(visible);
}

void VxPAnimationObject::setParent(engine::Node* parent)
{
    engine::Node::setParent(parent);
    // On removal the parent is null and the last tags stay in place.
    if (!parent)
        return;
    // The parent's tag is copied at the moment of attaching; a later change to it is not followed.
    const int tag = parent->getTag();
    setTag(tag);
    for (const Child& child : m_nodes)
        child.node->setTag(tag);
}

engine::Rect VxPAnimationObject::getBoundingBox() const
{
    // The union starts from an empty rectangle at the origin, so the result includes (0, 0): a
    // single child box from (10, 10) to (30, 30) gives (0, 0) to (30, 30). It is in this node's
    // own space and is worked out on each call.
    engine::Rect box(0.0f, 0.0f, 0.0f, 0.0f);
    for (engine::Node* child : getChildren())
        box = box.unionWithRect(child->getBoundingBox());
    return box;
}

int VxPAnimationObject::placedZOrder() const
{
    // The parent's order wins when there is one; the node's own counts only while it is
    // unattached.
    return getParent() ? getParent()->getLocalZOrder() : getLocalZOrder();
}

int VxPAnimationObject::frameCount() const
{
    if (!m_model)
        return 0;
    // A duration that is no finite number has no length in frames: 0, as an
    // empty one. One beyond the range of an int counts the nearest it holds.
    const double frames = static_cast<double>(m_model->duration()) * 30.0;
    if (!std::isfinite(frames))
        return 0;
    return static_cast<int>(std::clamp(frames, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::size_t VxPAnimationObject::childCount() const
{
    // Counts the model's frames, not m_nodes, so it goes with the indices of nodeAt and may exceed
    // the number of nodes.
    return m_model ? m_model->frames().size() : 0;
}

engine::Node* VxPAnimationObject::nodeAt(std::size_t index) const
{
    if (!m_model)
        return nullptr;
    // Null also for a frame whose model has no node, so callers must check even when the index is
    // below childCount.
    const std::shared_ptr<VxModelObject> child = m_model->frameAt(index);
    return child ? nodeFor(child.get()) : nullptr;
}

void VxPAnimationObject::updateBoundingRect()
{
    engine::Rect rect(0.0f, 0.0f, 0.0f, 0.0f);
    const engine::Vec2& p = getPosition();
    for (engine::Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        const float h = child->getContentSize().height * child->getScaleY();
        // Each child counts as centred on this node's position, whatever its own offset. At
        // position (0, 0) a 100 x 40 child at scale 0.5 adds the rectangle from (-25, -10) to (25,
        // 10).
        rect = rect.unionWithRect(engine::Rect(p.x - w * 0.5f, p.y - h * 0.5f, w, h));
    }
    m_boundingRect = rect;
}

void VxPAnimationObject::spawnAssetInWorld()
{
    auto* world = dynamic_cast<VxPScreenScene*>(runningScreen());
    // Box2D allows no bodies to be created while its world is locked during a step. A call at such
    // a time spawns nothing and is not queued, but the list is kept for a later call.
    if (m_spawnList.empty() || world == nullptr || world->physicsWorld() == nullptr ||
        world->physicsWorld()->IsLocked())
        return;
    // The list is not emptied, so each successful call spawns a new set.
    for (const std::shared_ptr<VxModelObject>& model : m_spawnList) {
        VxPObjectAsset* object = createAssetObject(model);
        if (!object)
            continue;
        // Position, rotation and scale are the model's values at time 0, set before the world
        // receives the object.
        object->setPosition(model->positionAt(0.0f, 0));
        object->setRotation(model->rotationAt(0.0f, 0));
        const engine::Vec2 scale = model->scaleAt(0.0f, 0);
        object->setScaleX(scale.x);
        object->setScaleY(scale.y);
        world->addObject(object, this);
    }
}

int VxPAnimationObject::gameFieldDepth() const
{
    const VxPAnimationObject* last = this;
    // Climbs through nested animations until something else turns up. An animation inside another
    // one carried by an object gets that object's depth; an unknown kind of node, or no parent at
    // all, gives 0.
    for (const engine::Node* node = getParent(); node;) {
        if (auto* object = dynamic_cast<const VxPObject*>(node))
            return object->gameFieldDepth();
        // Straight on the game field: the depth the last animation was
        // placed at there.
        if (dynamic_cast<const VxPGameFieldCamera*>(node))
            return last->placedZOrder();
        auto* animation = dynamic_cast<const VxPAnimationObject*>(node);
        if (!animation)
            return 0;
        // Remembers the outermost animation so far, whose placed order counts if the game field
        // comes next.
        last = animation;
        node = animation->getParent();
    }
    return 0;
}
