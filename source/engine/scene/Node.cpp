/*
 * Holds a tree of nodes that is placed, coloured, run and drawn from the top down. A parent
 * retains its children, while a child's link to its parent is a plain pointer. Setters mark the
 * transform dirty and the matrix is rebuilt when next read; opacity and colour are pushed down at
 * once. Entering resumes a node's scheduled work and actions, and leaving pauses them. A visit
 * sorts the children, then handles those with negative local z, the node itself and the remaining
 * children, passing matrices down and handing draws to the renderer as commands.
 */
#include "engine/scene/Node.h"

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;

unsigned int nextOrderOfArrival()
{
    // The counter is shared by all nodes and hands out 1 first. sortAllChildren uses the numbers
    // to order children of equal z.
    static unsigned int counter = 0;
    return ++counter;
}

// The children of the nodes being visited, each visit's above those of the visits it is nested in.
// The storage keeps its size from frame to frame: a copy of a node's children made and freed at
// every visit would, for a node of thousands of children, take a block of the heap that a later,
// larger copy does not fit again.
std::vector<Node*>& visitedChildren()
{
    // Each thread has its own storage, so visits on two threads would not mix their children.
    thread_local std::vector<Node*> children;
    return children;
}

// The scheduler key of a member function: its bytes, behind a prefix no text key uses.
std::string selectorKey(SEL_SCHEDULE selector)
{
    std::string key("\x01sel:");
    // The length is given because the bytes of a member pointer can include zeros, which would end
    // a plain C string early.
    key.append(reinterpret_cast<const char*>(&selector), sizeof(selector));
    return key;
}

} // namespace

EventDispatcher* Node::getEventDispatcher() const
{
    return Director::getInstance()->getEventDispatcher();
}

Node* Node::create()
{
    return initAndAutorelease(new Node(), [](Node* object) { return object->init(); });
}

Node::Node()
    : _actionManager(Director::getInstance()->getActionManager()), _scheduler(Director::getInstance()->getScheduler())
{
}

Node::~Node()
{
    // Listeners ordered by this node go with it.
    EventDispatcher::nodeDestroyed(this);
    // Scheduled callbacks are tied to this address, so they must go before it becomes stale.
    _scheduler->unscheduleAllForTarget(this);
    for (Node* child : _children) {
        // A child retained elsewhere lives on, and clearing its link keeps it from following a
        // destroyed parent. No exit or cleanup calls are made here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject != nullptr) {
        _userObject->release();
    }
}

// --- Children ---------------------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // The child's own z order is kept, so a setLocalZOrder made before adding takes effect. The
    // null test only protects this read; insertChild ignores a null child.
    addChild(child, child != nullptr ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    // A child that already has a parent keeps its tag, because insertChild is going to refuse it.
    if (child != nullptr && child->_parent == nullptr) {
        child->_tag = tag;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child != nullptr && child->_parent == nullptr) {
        child->_name = name;
    }
    insertChild(child, localZOrder);
}

// All the addChild forms end here. A null child, the node itself, a child with a parent and an
// ancestor are turned away before anything is changed here. The rest is done in order: ownership
// and links first, then inherited colour and opacity, and last the enter calls, so that the
// child's handlers find it fully attached.
void Node::insertChild(Node* child, int localZOrder)
{
    if (child == nullptr || child == this) {
        return;
    }
    if (child->_parent != nullptr) {
        log("[Node] addChild: the child already has a parent");
        return;
    }
    // Adding an ancestor would close a loop, and the walks up the parents, as in getScene and
    // getNodeToWorldTransform, would never end.
    for (const Node* ancestor = this; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == child) {
            log("[Node] addChild: the child is an ancestor of this node");
            return;
        }
    }
    // The parent's own reference, given back in detachChild or in the destructor.
    child->retain();
    child->setParent(this);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    child->markTransformDirty();
    _children.push_back(child);
    // The child is simply appended; the sort waits until sortAllChildren, so adding many children
    // costs one sort.
    _reorderChildDirty = true;

    if (_cascadeOpacityEnabled) {
        child->updateDisplayedOpacity(_displayedOpacity);
    }
    if (_cascadeColorEnabled) {
        child->updateDisplayedColor(_displayedColor);
    }
    // A node that is not running enters its children later, in its own onEnter. The second call
    // lets a child added after the transition catch up with its parent.
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

Node* Node::getChildByTag(int tag) const
{
    // Looks at direct children only and returns the first match in their current order, which can
    // change when they are sorted.
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // An empty name finds nothing, even if a child's name is empty.
    if (name.empty()) {
        return nullptr;
    }
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const
{
    const Node* top = this;
    while (top->_parent != nullptr) {
        top = top->_parent;
    }
    // Gives null when the topmost node is not a scene, as in a tree not yet attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent != nullptr) {
        // The parent may hold the last reference, so this node may no longer exist when the call
        // returns.
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Only pointers are compared here, so a node that is not a child is ignored without being
    // touched.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (child == nullptr || it == _children.end()) {
        return;
    }
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

// The index is where the child stood when the caller looked. The exit and cleanup calls come
// first, while the child still has its parent and can reach its scene; only then is it taken out
// of the list.
void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    // Keep the child alive while it exits; its exit may change the children.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // A handler may have moved the child: if it removed the sibling at 0, a child at 2 is now at
    // 1. If the child itself is already gone, the search gives the list's size and the removal
    // below is skipped.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        index = static_cast<size_t>(it - _children.begin());
    }
    if (index < _children.size()) {
        _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
        child->setParent(nullptr);
        // Gives back the reference taken by insertChild; the release after this block matches the
        // retain at the top and may destroy the child.
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Working from the back avoids shifting the remaining children. The list is tested afresh each
    // time, so children added by an exit handler are removed as well.
    while (!_children.empty()) {
        detachChild(_children.back(), _children.size() - 1, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (child == nullptr || child->_parent != this) {
        return;
    }
    child->_localZOrder = localZOrder;
    // A new arrival number puts the child after its siblings of the same z order, even when the z
    // order itself has not changed.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) {
        return;
    }
    // No two children have the same order of arrival: the order is total, and the sort needs no
    // buffer of the children's size.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        // Children given as (z, arrival) of (1, 5), (0, 7) and (1, 3) end up as (0, 7), (1, 3),
        // (1, 5).
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int localZOrder)
{
    // With a parent the change must go through reorderChild, which marks the list for sorting.
    // Without one the value just waits for addChild.
    if (_parent != nullptr) {
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

void Node::setUserObject(Ref* userObject)
{
    // The new object is retained before the old one is released: if both are the same object and
    // this node holds its last reference, the other order would destroy it.
    if (userObject != nullptr) {
        userObject->retain();
    }
    if (_userObject != nullptr) {
        _userObject->release();
    }
    _userObject = userObject;
}

// --- Transform --------------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    _position = position;
    markTransformDirty();
}

void Node::setPosition(float x, float y)
{
    setPosition(Vec2(x, y));
}

void Node::setPositionX(float x)
{
    setPosition(Vec2(x, _position.y));
}

void Node::setPositionY(float y)
{
    setPosition(Vec2(_position.x, y));
}

void Node::setPositionZ(float z)
{
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position)
{
    setPositionZ(position.z);
    setPosition(Vec2(position.x, position.y));
}

Vec3 Node::getPosition3D() const
{
    return Vec3(_position.x, _position.y, _positionZ);
}

void Node::setRotation(float degrees)
{
    // Only the z angle changes; any x and y tilt is kept and goes into the new quaternion.
    _rotation.z = degrees;
    updateRotationQuat();
}

void Node::setRotation3D(const Vec3& degrees)
{
    _rotation = degrees;
    updateRotationQuat();
}

void Node::setRotationQuat(const Quaternion& quat)
{
    // The quaternion is stored as given and the angles are derived from it, so a later setRotation
    // starts from matching x and y angles.
    _rotationQuat = quat;
    updateRotation3D();
    markTransformDirty();
}

void Node::updateRotationQuat()
{
    // x first, then y, then z; the z angle turns clockwise.
    Quaternion qx(Vec3(1.0f, 0.0f, 0.0f), _rotation.x * kDegreesToRadians);
    Quaternion qy(Vec3(0.0f, 1.0f, 0.0f), _rotation.y * kDegreesToRadians);
    // The sign makes positive degrees clockwise with y pointing up: 90 turns the direction (1, 0)
    // into (0, -1).
    Quaternion qz(Vec3(0.0f, 0.0f, 1.0f), -_rotation.z * kDegreesToRadians);
    _rotationQuat = qz * qy * qx;
    markTransformDirty();
}

void Node::updateRotation3D()
{
    // The Euler angles of the quaternion, in the order updateRotationQuat composes them.
    const Quaternion& q = _rotationQuat;
    float sinX = 2.0f * (q.w * q.x + q.y * q.z);
    float cosX = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // Rounding can push the sine just past 1, for which asin has no answer and would give NaN.
    float sinY = std::clamp(2.0f * (q.w * q.y - q.z * q.x), -1.0f, 1.0f);
    float sinZ = 2.0f * (q.w * q.z + q.x * q.y);
    float cosZ = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    _rotation.x = std::atan2(sinX, cosX) * kRadiansToDegrees;
    _rotation.y = std::asin(sinY) * kRadiansToDegrees;
    // The minus undoes the one in updateRotationQuat. For 90 degrees, w is about 0.707 and z about
    // -0.707, so sinZ is -1, cosZ is 0, the arc tangent is -90 and the result is 90 again.
    _rotation.z = -std::atan2(sinZ, cosZ) * kRadiansToDegrees;
}

void Node::setScale(float scale)
{
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
    // The z scale is left as it is, unlike in the form with one argument, which sets all three.
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ)
{
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchorPoint)
{
    _anchorPoint = anchorPoint;
    // The anchor is a fraction of the content size; this is the same point in node units. With a
    // size of 200 by 100, (0.5, 0.5) becomes (100, 50).
    _anchorPointInPoints = Vec2(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize)
{
    // An unchanged size must not raise the dirty flags, or the next visit would report a change to
    // the whole subtree.
    if (contentSize == _contentSize) {
        return;
    }
    _contentSize = contentSize;
    // The anchor fraction stays, so its point has to follow the new size.
    _anchorPointInPoints = Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    _contentSizeDirty = true;
    markTransformDirty();
}

Rect Node::getBoundingBox() const
{
    // The box is in the parent's space and upright, so a turned node gets the box around its four
    // moved corners. A node of 100 by 50 at the origin with a zero anchor, turned by 90 degrees,
    // gives x 0, y -100, width 50 and height 100.
    const Mat4& t = getNodeToParentTransform();
    Vec3 corners[4] = {Vec3(0.0f, 0.0f, 0.0f), Vec3(_contentSize.width, 0.0f, 0.0f),
                       Vec3(0.0f, _contentSize.height, 0.0f), Vec3(_contentSize.width, _contentSize.height, 0.0f)};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = t.transformPoint(corners[i]);
        // The first corner seeds the limits; starting from 0 would wrongly stretch the box to the
        // parent's origin.
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::setAdditionalTransform(const Mat4* additionalTransform)
{
    _useAdditionalTransform = additionalTransform != nullptr;
    // The matrix is copied, so the caller's need not outlive the call. Null switches the extra
    // transform off.
    _additionalTransform = additionalTransform != nullptr ? *additionalTransform : Mat4::IDENTITY;
    markTransformDirty();
}

void Node::setAdditionalTransform(const Mat4& additionalTransform)
{
    setAdditionalTransform(&additionalTransform);
}

// Composes translation, rotation, scale, the shift by the anchor and the additional transform, in
// that order. A point goes through them from last to first, so rotation and scale turn about the
// anchor. The result is cached until a setter marks it dirty, and the reference returned shows
// later rebuilds too.
const Mat4& Node::getNodeToParentTransform() const
{
    if (_transformDirty) {
        Vec3 translation(_position.x, _position.y, _positionZ);
        // Cancels the anchor shift below for an unturned, unscaled node: with position (10, 20)
        // and anchor point (100, 50) the translation is (110, 70), and the shift back puts the
        // origin at (10, 20).
        if (_ignoreAnchorPointForPosition) {
            translation.x += _anchorPointInPoints.x;
            translation.y += _anchorPointInPoints.y;
        }
        Mat4 t = Mat4::createTranslation(translation);
        t *= Mat4::createRotation(_rotationQuat);
        t.scale(_scaleX, _scaleY, _scaleZ);
        if (!_anchorPointInPoints.isZero()) {
            t.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
        }
        if (_useAdditionalTransform) {
            t *= _additionalTransform;
        }
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().getInversed();
}

Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        // Each parent multiplies from the left, so the innermost transform reaches a point first.
        // The node at the top of the tree is included.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Mat4 Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().getInversed();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    // The inverse is worked out anew at every call. To convert many points, fetch
    // getWorldToNodeTransform once and reuse it.
    Vec3 p = getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0.0f));
    return Vec2(p.x, p.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    Vec3 p = getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0.0f));
    return Vec2(p.x, p.y);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor instead of the lower left corner: the anchor's own world position
    // gives (0, 0).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// --- Appearance -------------------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity()
{
    // 255 leaves the node's own opacity unchanged, for a node with no parent or one whose parent
    // does not cascade.
    uint8_t parentOpacity = 255;
    if (_parent != nullptr && _parent->isCascadeOpacityEnabled()) {
        parentOpacity = _parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is taken as int, so it cannot overflow a byte before the division, which rounds
    // down: 128 under a parent of 128 gives 16384 / 255 = 64. The real opacity is kept apart, so
    // the original value returns when the parent's does.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    // The descent stops at a node that does not cascade, so its children are not affected by
    // anything above it.
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacityEnabled == enabled) {
        return;
    }
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // Children show their own opacity again.
        for (Node* child : _children) {
            child->updateDisplayedOpacity(255);
        }
    }
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    updateCascadeColor();
}

void Node::updateCascadeColor()
{
    Color3B parentColor(255, 255, 255);
    if (_parent != nullptr && _parent->isCascadeColorEnabled()) {
        parentColor = _parent->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled like the opacity: 200 under a parent channel of 100 gives 78.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled) {
        return;
    }
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        // White is the neutral parent colour, which gives the children their own colour back.
        for (Node* child : _children) {
            child->updateDisplayedColor(Color3B(255, 255, 255));
        }
    }
}

void Node::setCameraMask(unsigned short mask, bool applyChildren)
{
    _cameraMask = mask;
    // The mask is copied once. Children added afterwards keep their own mask.
    if (applyChildren) {
        for (Node* child : _children) {
            child->setCameraMask(mask, true);
        }
    }
}

// --- Life in a running scene -----------------------------------------------------------------------------

void Node::onEnter()
{
    _isTransitionFinished = false;
    // The loop runs over a copy, because a handler that adds a child here could otherwise
    // invalidate the iterators.
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->onEnter();
    }
    // The children enter before this node's own callbacks and actions resume, and it counts as
    // running only after both.
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish()
{
    _isTransitionFinished = true;
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    // Cleared before the children exit, so a child added by one of their handlers is not entered
    // into a node that is leaving.
    _running = false;
    pause();
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->onExit();
    }
}

void Node::cleanup()
{
    // Unlike onExit, which only pauses, this drops the actions and callbacks of the whole subtree;
    // they do not come back if the node is added again.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->cleanup();
    }
}

// --- Scheduled work ---------------------------------------------------------------------------------------

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // Work scheduled on a node that is not running starts paused, and resume in onEnter sets it
    // going.
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate()
{
    _scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const ccSchedulerFunc& callback, const std::string& key)
{
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const ccSchedulerFunc& callback, float interval, const std::string& key)
{
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const ccSchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    // The key names the callback within this target, and unschedule and isScheduled need the same
    // key to find it.
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const ccSchedulerFunc& callback, float delay, const std::string& key)
{
    // A repeat count of 0 means no further runs after the first.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return _scheduler->isScheduled(key, this);
}

void Node::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    if (selector == nullptr) {
        return;
    }
    // The selector is a member of Ref, so it is called through a Ref pointer. The callback does
    // not retain the node; the destructor unschedules it instead.
    Ref* target = this;
    schedule([target, selector](float dt) { (target->*selector)(dt); }, interval, repeat, delay, selectorKey(selector));
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
    if (selector != nullptr) {
        unschedule(selectorKey(selector));
    }
}

bool Node::isScheduled(SEL_SCHEDULE selector) const
{
    return selector != nullptr && isScheduled(selectorKey(selector));
}

void Node::unscheduleAllCallbacks()
{
    _scheduler->unscheduleAllForTarget(this);
}

void Node::pause()
{
    // Callbacks and actions live in two managers, and both must be paused or the node would keep
    // moving in part.
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

// --- Actions ----------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    // As with scheduled work, an action given to a node that is not running waits until it enters.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return _actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- Drawing ----------------------------------------------------------------------------------------------

void Node::visit()
{
    Director* director = Director::getInstance();
    // Starts a visit from the matrix on top of the director's stack, with the transform flag set
    // so that the subtree treats its transforms as changed.
    visit(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
          FLAGS_TRANSFORM_DIRTY);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    // The parent's flags are kept and this node's added, so a change high up reaches every node
    // visited below it.
    uint32_t flags = parentFlags;
    if (_transformUpdated) {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    if (_contentSizeDirty) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    // Cleared once they are in the flags, so the next visit reports only what changed since.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

bool Node::isVisitableByVisitingCamera() const
{
    const Camera* camera = Camera::getVisitingCamera();
    // Without a visiting camera each node draws. Otherwise one shared bit is enough: flag 2 with
    // mask 3 gives 2 and draws, with mask 1 it gives 0. This gates only the node's own draw, as
    // its children are still visited and test their own masks.
    return camera == nullptr || (static_cast<unsigned short>(camera->getCameraFlag()) & _cameraMask) != 0;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        // Returning here skips the children too. The dirty flags are not read, so they are still
        // there when the node is shown again.
        return;
    }
    visitWithTransform(renderer, processParentFlags(parentTransform, parentFlags));
}

void Node::visitWithTransform(Renderer* renderer, uint32_t flags)
{
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Keep the children alive even if a visit removes one of them. They are
    // read by index: the visits of the children add their own above them.
    std::vector<Node*>& children = visitedChildren();
    // Must come before the copy, since the loops below rely on rising z order.
    sortAllChildren();
    const std::size_t first = children.size();
    children.insert(children.end(), _children.begin(), _children.end());
    const std::size_t last = children.size();
    for (std::size_t each = first; each < last; ++each) {
        children[each]->retain();
    }
    // Asked to stop (or closed), the application ends after this frame,
    // which is not drawn: the rest of the tree is left unvisited (many thousands of
    // nodes would hold the end back).
    std::size_t i = first;
    // The index carries on into the second loop: with z orders -2, -1, 0 and 3 this one stops at
    // the third child, the node draws, and the other two follow.
    for (; i < last && children[i]->_localZOrder < 0 && !Application::endRequested(); ++i) {
        children[i]->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisitableByVisitingCamera() && !Application::endRequested()) {
        draw(renderer, _modelViewTransform, flags);
    }
    for (; i < last && !Application::endRequested(); ++i) {
        children[i]->visit(renderer, _modelViewTransform, flags);
    }
    // Covers the children left unvisited as well, because all of them were retained above.
    for (std::size_t each = first; each < last; ++each) {
        children[each]->release();
    }
    // Cuts the list back to where this visit began, so the visit it is nested in finds its own
    // children on top again.
    children.resize(first);

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::draw()
{
    // Reached only if no subclass replaces this form, or if one calls it. It tells the other draw
    // that queuing a command for this node is not worthwhile.
    _mayDrawRaw = false;
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    if (!_mayDrawRaw) {
        return;
    }
    // A new render starts again from the first entry, reusing the commands made for earlier ones.
    // Within one render each draw takes its own entry, so a node drawn for two cameras keeps two
    // transforms.
    if (_rawDrawsRender != renderer->getRenderCount()) {
        _rawDrawsRender = renderer->getRenderCount();
        _rawDrawsQueued = 0;
    }
    if (_rawDrawsQueued == _rawDraws.size()) {
        // Entries are held by pointer so that they stay in place when the list grows; the renderer
        // and the callback below both keep their address.
        _rawDraws.push_back(std::make_unique<RawDraw>());
        RawDraw* rawDraw = _rawDraws.back().get();
        rawDraw->command.func = [this, rawDraw] {
            Director* director = Director::getInstance();
            // The command runs after the visit has popped its matrices, so the saved transform is
            // put back on the stack for the length of the call.
            director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, rawDraw->transform);
            draw();
            director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        };
    }
    // The callback was set when the entry was made; only the transform and the global order are
    // renewed. The node owns the entry, so it must live until the renderer has run the command.
    RawDraw& rawDraw = *_rawDraws[_rawDrawsQueued++];
    rawDraw.transform = transform;
    rawDraw.command.init(_globalZOrder);
    renderer->addCommand(&rawDraw.command);
}

} // namespace engine
