#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/CustomCommand.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;

// A member function of a Ref called by the scheduler with the time since its previous call.
using SEL_SCHEDULE = void (Ref::*)(float);
#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)

// An element of the scene graph: a transform (position, rotation, scale,
// anchor, content size), children drawn in local Z order, colour and opacity,
// a camera mask, scheduled callbacks, and the enter / exit notifications of a
// running scene.
//
// Transform: node-to-parent = translate(position) × rotate × scale ×
// translate(−anchor in points) × additional transform. With the anchor ignored
// for the position, the node's own origin (rather than its anchor) sits at
// the position. The 2D rotation is clockwise in degrees.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Flags passed down the visit.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;
    static constexpr uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;

    // A new node, autoreleased; null when `init` fails.
    static Node* create();

    // `object` after `initialise(object)` succeeded, autoreleased; when it fails
    // the object is deleted and null returned. The body of every `create`.
    template <class T, class Initialise>
    static T* initAndAutorelease(T* object, Initialise initialise)
    {
        if (!initialise(object)) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }

    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // --- Children ---------------------------------------------------------------------------------------
    // The child is retained; it enters at once when this node is running. A
    // child that already has a parent (or this node itself) is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Children in drawing order once sorted (local Z, then the order they arrived in).
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // Called with the new parent when the node is added to a parent and with
    // null when it is removed from it.
    virtual void setParent(Node* parent) { _parent = parent; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // Removing a child makes it exit (when running), cleans it up when asked
    // (its callbacks are unscheduled) and releases it.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Moves the child behind its siblings of the same local Z.
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();

    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    // The order of this node's draw commands in the renderer's 2D queue.
    virtual void setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }
    float getGlobalZOrder() const { return _globalZOrder; }

    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Retains the new object and releases the previous one.
    virtual void setUserObject(Ref* userObject);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    // --- Transform --------------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const;

    // Clockwise, in degrees, about the z axis.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotation.z; }
    // Euler angles in degrees: x and y counter-clockwise about their axes,
    // z clockwise like the 2D rotation; applied x first, then y, then z.
    virtual void setRotation3D(const Vec3& degrees);
    virtual Vec3 getRotation3D() const { return _rotation; }
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return _rotationQuat; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual void setScaleZ(float scaleZ);
    // The x scale (the node's uniform scale when all three are equal).
    virtual float getScale() const { return _scaleX; }
    virtual float getScaleX() const { return _scaleX; }
    virtual float getScaleY() const { return _scaleY; }
    virtual float getScaleZ() const { return _scaleZ; }

    // In fractions of the content size: (0, 0) bottom left, (1, 1) top right.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    // The content rectangle in the parent's space (the box around its transformed corners).
    virtual Rect getBoundingBox() const;

    // A transform applied in the node's own space after its own (null removes it).
    virtual void setAdditionalTransform(const Mat4* additionalTransform);
    virtual void setAdditionalTransform(const Mat4& additionalTransform);

    virtual const Mat4& getNodeToParentTransform() const;
    virtual Mat4 getParentToNodeTransform() const;
    // Up to the root of the tree this node is in.
    virtual Mat4 getNodeToWorldTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- Appearance -------------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }

    // Opacity and colour: the node's own ("real") value and the value it shows
    // ("displayed"), which is the real value times the parent's displayed
    // value when the parent cascades. Cascading is off by default.
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // Cameras whose flag shares a bit with the mask draw the node (default 1:
    // the default camera).
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    // --- Life in a running scene -----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Unschedules every callback and stops every action of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- Scheduled work ---------------------------------------------------------------------------------
    // Calls `update` every frame while the node runs, by priority (lower first).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float delta);

    void schedule(const ccSchedulerFunc& callback, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const ccSchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllCallbacks();

    // Pauses (resumes) this node's scheduled callbacks and actions.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const { return _scheduler; }
    // The director's event dispatcher.
    EventDispatcher* getEventDispatcher() const;

    // --- Actions ----------------------------------------------------------------------------------------
    // Starts the action on this node (from its beginning); it is stepped from
    // the next frame while the node runs and is not paused, so an action run
    // on a node outside the running scene starts when the node enters.
    // Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    // Takes the action off this node without calling its `stop`.
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    // The first running action with the tag, or null.
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }

    // --- Drawing ----------------------------------------------------------------------------------------
    // Visits the subtree under the director's current model-view matrix.
    virtual void visit();
    // Draws this node and its visible children: children with a negative
    // local Z first, then this node (when the visiting camera sees it), then
    // the others. The director's model-view matrix holds this node's transform
    // meanwhile.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Raw OpenGL drawing in drawing order: a node that overrides this is
    // drawn by it when the renderer reaches the node's place in its queue
    // (global Z), with the director's model-view matrix holding the node's
    // transform and the projection matrix the camera's. Overrides must not
    // call this version: it tells the engine that the node has no raw drawing.
    virtual void draw();
    // Queues this node's drawing on the renderer. This version queues the
    // argument-less `draw` as described there.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The transform of the last visit (node to camera space).
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

protected:
    bool isVisitableByVisitingCamera() const;
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    // The rest of `visit` once `_modelViewTransform` holds this node's transform.
    void visitWithTransform(Renderer* renderer, uint32_t flags);
    void updateRotationQuat();
    void updateRotation3D();
    void markTransformDirty()
    {
        _transformDirty = true;
        _transformUpdated = true;
    }
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    void updateCascadeOpacity();
    void updateCascadeColor();
    // Called after the displayed colour or opacity changed.
    virtual void updateColor() {}

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _reorderChildDirty = false;
    int _localZOrder = 0;
    unsigned int _orderOfArrival = 0;
    float _globalZOrder = 0.0f;
    int _tag = INVALID_TAG;
    std::string _name;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;

    Vec2 _position;
    float _positionZ = 0.0f;
    Vec3 _rotation; // degrees
    Quaternion _rotationQuat;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    bool _contentSizeDirty = true;
    Mat4 _additionalTransform;
    bool _useAdditionalTransform = false;
    mutable Mat4 _transform;
    mutable bool _transformDirty = true; // the cached node-to-parent transform is stale
    bool _transformUpdated = true;       // changed since the last visit
    Mat4 _modelViewTransform;

    bool _visible = true;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B(255, 255, 255);
    Color3B _displayedColor = Color3B(255, 255, 255);
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    unsigned short _cameraMask = 1;
    ActionManager* _actionManager = nullptr;
    // Until the argument-less `draw` is found to be the plain one.
    bool _mayDrawRaw = true;
    // One raw drawing per visit before the renderer runs (a node may be
    // visited more than once, for instance into a render texture).
    struct RawDraw {
        CustomCommand command;
        Mat4 transform;
    };
    std::vector<std::unique_ptr<RawDraw>> _rawDraws;
    std::size_t _rawDrawsQueued = 0;
    unsigned int _rawDrawsRender = 0; // the renderer's render count they were queued for

    bool _running = false;
    bool _isTransitionFinished = false;
    Scheduler* _scheduler = nullptr;
};

} // namespace engine
