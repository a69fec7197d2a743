/*
 * Exercises the scene graph's Node on the CPU: draw order, parent links, transforms, cascading
 * colour and opacity, scheduling and dirty flags. Probe subclasses write their callbacks to a
 * list, and the tests compare whole sequences, so both missing and extra calls show up. Tests call
 * visit, onEnter and the scheduler's update by hand, passing a null renderer, instead of running
 * the Director's loop. Most nodes belong to the autorelease pool, which the fixture clears after a
 * test.
 */
#include "engine/scene/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Records what happens to it in a shared journal.
class ProbeNode : public Node {
public:
    // The journal is borrowed and must outlive the node. The constructor puts the node in the
    // autorelease pool, so callers use plain new and must not release the reference it was created
    // with.
    explicit ProbeNode(std::vector<std::string>* journal, std::string label)
        : _journal(journal), _label(std::move(label))
    {
        autorelease();
    }
    void onEnter() override
    {
        // The base call comes first, so the entry is written after Node has finished its own work.
        // The exit and cleanup hooks keep the same order.
        Node::onEnter();
        _journal->push_back(_label + ".enter");
    }
    void onExit() override
    {
        Node::onExit();
        _journal->push_back(_label + ".exit");
    }
    void cleanup() override
    {
        Node::cleanup();
        _journal->push_back(_label + ".cleanup");
    }
    void update(float) override { _journal->push_back(_label + ".update"); }
    void draw(Renderer*, const Mat4&, uint32_t) override { _journal->push_back(_label + ".draw"); }
    // Not an override: it runs only when scheduled by selector, which lets a test tell a scheduled
    // callback from the per-frame update.
    void tick(float) { _journal->push_back(_label + ".tick"); }

private:
    std::vector<std::string>* _journal;
    std::string _label;
};

class NodeTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The scheduler belongs to the Director singleton and outlives the test, so callbacks left
        // in it would carry over to the next one. They are dropped before the pool lets go of the
        // nodes they point to.
        Director::getInstance()->getScheduler()->unscheduleAll();
        AutoreleasePool::getCurrent()->clear();
    }

    std::vector<std::string> journal;
};

void expectPoint(const Vec2& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, y, 1e-3) << "y";
}

} // namespace

TEST_F(NodeTest, ChildrenDrawInLocalZOrderThenArrival)
{
    Node* parent = Node::create();
    auto* self = new ProbeNode(&journal, "parent");
    parent->addChild(self);
    auto add = [&](const char* label, int z) {
        auto* child = new ProbeNode(&journal, label);
        self->addChild(child, z);
        return child;
    };
    add("a", 1);
    add("b", -1);
    ProbeNode* c = add("c", 0);
    add("d", 1);
    add("e", -1);
    ProbeNode* f = add("f", 0);
    // Children with negative Z are drawn before their parent and the others after it. Here that
    // gives b and e at -1, the parent itself, c and f at 0, then a and d at 1, with equals in the
    // order they were added.
    self->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.draw", "e.draw", "parent.draw", "c.draw", "f.draw", "a.draw", "d.draw"}));

    // Reordering puts a child behind its new equals; hidden nodes draw nothing, children included.
    journal.clear();
    // c was added before d, yet it now comes after both a and d, because changing the Z counts as
    // a new arrival.
    c->setLocalZOrder(1);
    f->setVisible(false);
    self->getChildByTag(Node::INVALID_TAG); // no effect
    self->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.draw", "e.draw", "parent.draw", "a.draw", "d.draw", "c.draw"}));
}

TEST_F(NodeTest, TagsNamesParentsAndRemoval)
{
    Node* root = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    root->addChild(tagged, 0, 7);
    root->addChild(named, 0, "hud");
    EXPECT_EQ(root->getChildByTag(7), tagged);
    EXPECT_EQ(root->getChildByName("hud"), named);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName(""), nullptr);
    EXPECT_EQ(named->getParent(), root);

    // A node with a parent, or the node itself or one of its ancestors, cannot be added again.
    Node* other = Node::create();
    other->addChild(tagged);
    tagged->addChild(root);
    root->addChild(root);
    EXPECT_EQ(tagged->getParent(), root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);

    // The parent holds a reference while the child is in it.
    tagged->retain();
    // Taken after the test's own retain and while root still holds its reference, so the removal
    // must lower the count by exactly one. The retain also keeps the node readable afterwards.
    unsigned int before = tagged->getReferenceCount();
    root->removeChildByTag(7);
    EXPECT_EQ(tagged->getReferenceCount(), before - 1);
    EXPECT_EQ(tagged->getParent(), nullptr);
    tagged->release();

    named->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

namespace {

// Notes every parent it is given, with the tag it has at that moment.
class ParentProbe : public Node {
public:
    void setParent(Node* parent) override
    {
        // The base call comes first, and the tag is read at this moment, so the record shows
        // whether addChild had already set the tag when it set the parent.
        Node::setParent(parent);
        parents.push_back({parent, getTag()});
    }
    std::vector<std::pair<Node*, int>> parents;
};

} // namespace

TEST_F(NodeTest, AddingAndRemovingAChildGoThroughItsSetParent)
{
    Node* root = Node::create();
    Node* other = Node::create();
    // The probe lives on the stack, so it must not go into the autorelease pool. Each removal
    // gives back the reference its parent took, and the last one must happen before the probe goes
    // out of scope, or root would keep a dangling child.
    ParentProbe probe;
    root->addChild(&probe, 0, 7);
    other->addChild(&probe); // refused: the probe has a parent
    root->removeChild(&probe);
    root->addChild(&probe);
    root->removeAllChildren();
    // Five calls leave four entries, because the refused addition never reaches setParent. The
    // first entry already carries tag 7, and the second addition, which passes no tag, keeps it.
    const std::vector<std::pair<Node*, int>> expected = {{root, 7}, {nullptr, 7}, {root, 7}, {nullptr, 7}};
    EXPECT_EQ(probe.parents, expected);
}

TEST_F(NodeTest, NodeToParentTransformOfPositionRotationScaleAndAnchor)
{
    struct Case {
        const char* name;
        Vec2 position;
        float rotation;
        float scaleX, scaleY;
        Vec2 anchor;
        bool ignoreAnchor;
        Vec2 local;    // a point in the node's space
        Vec2 expected; // where it lands in the parent's space
    };
    // With a 100 × 100 node the centred anchor is the local point (50, 50), and it lands on the
    // position. For "scale about the anchor" the local origin goes to 100 + 2 × (0 − 50) = 0 in x
    // and 100 + 3 × (0 − 50) = −50 in y. A half turn about the same anchor sends it to 100 + 50 =
    // 150 on both axes.
    const Case cases[] = {
        {"translation", {10, 20}, 0, 1, 1, {0, 0}, false, {1, 2}, {11, 22}},
        {"anchor centred", {100, 100}, 0, 1, 1, {0.5f, 0.5f}, false, {0, 0}, {50, 50}},
        {"anchor ignored", {100, 100}, 0, 1, 1, {0.5f, 0.5f}, true, {0, 0}, {100, 100}},
        {"clockwise rotation", {0, 0}, 90, 1, 1, {0, 0}, false, {10, 0}, {0, -10}},
        {"rotation about the anchor", {100, 100}, 180, 1, 1, {0.5f, 0.5f}, false, {0, 0}, {150, 150}},
        {"scale about the anchor", {100, 100}, 0, 2, 3, {0.5f, 0.5f}, false, {0, 0}, {0, -50}},
        {"flip", {0, 0}, 0, -1, 1, {0, 0}, false, {10, 5}, {-10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size(100, 100));
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScale(c.scaleX, c.scaleY);
        Vec3 p = node->getNodeToParentTransform().transformPoint(Vec3(c.local.x, c.local.y, 0));
        expectPoint(Vec2(p.x, p.y), c.expected.x, c.expected.y);
    }
}

TEST_F(NodeTest, WorldTransformsAndSpaceConversions)
{
    Node* root = Node::create();
    root->setPosition(100, 0);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setScale(2.0f);
    child->setContentSize(Size(20, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    root->addChild(child);

    // The anchor is the local point (10, 10) and sits at (10, 10) in root. The child's origin is
    // therefore 10 − 2 × 10 = −10 on both axes, and root's x of 100 makes it (90, −10). The AR
    // variants measure from the anchor instead, so their zero is (110, 10).
    expectPoint(child->convertToWorldSpace(Vec2(0, 0)), 90, -10);
    expectPoint(child->convertToWorldSpaceAR(Vec2(0, 0)), 110, 10);
    expectPoint(child->convertToNodeSpace(Vec2(110, 10)), 10, 10);
    expectPoint(child->convertToNodeSpaceAR(Vec2(110, 10)), 0, 0);
    // The box is in the parent's space, so root's offset of 100 does not appear: it starts at −10
    // and is 20 × 2 = 40 wide.
    Rect box = child->getBoundingBox();
    expectPoint(box.origin, -10, -10);
    EXPECT_FLOAT_EQ(box.size.width, 40);

    // The additional transform applies in the node's own space.
    Node* carried = Node::create();
    root->addChild(carried);
    carried->setAdditionalTransform(Mat4::createTranslation(5, 6, 0));
    expectPoint(carried->convertToWorldSpace(Vec2(0, 0)), 105, 6);
    // A null pointer takes the additional transform away again, leaving just root's offset.
    carried->setAdditionalTransform(nullptr);
    expectPoint(carried->convertToWorldSpace(Vec2(0, 0)), 100, 0);
}

TEST_F(NodeTest, Rotation3DAndQuaternionAgree)
{
    struct Case {
        Vec3 degrees;
        Vec3 axisPoint; // (1, 0, 0), (0, 1, 0) or (0, 0, 1) turned by the rotation
        Vec3 expected;
    };
    // The last row pins the order of the axes. Turning about x takes (0, 1, 0) to (0, 0, 1), and y
    // then takes that to (1, 0, 0). With y first, the point would stay in place and end at (0, 0,
    // 1).
    const Case cases[] = {
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, -1, 0}}, // z turns clockwise like the 2D rotation
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}}, // x first, then y
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setRotation3D(c.degrees);
        Vec3 p = node->getNodeToParentTransform().transformPoint(c.axisPoint);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5);

        // The quaternion read back and set on another node gives the same transform.
        Node* copy = Node::create();
        // The transforms are compared rather than the angles, because at y = 90 different x and z
        // angles can describe the same rotation.
        copy->setRotationQuat(node->getRotationQuat());
        Vec3 q = copy->getNodeToParentTransform().transformPoint(c.axisPoint);
        EXPECT_NEAR(q.x, c.expected.x, 1e-5);
        EXPECT_NEAR(q.y, c.expected.y, 1e-5);
        EXPECT_NEAR(q.z, c.expected.z, 1e-5);
    }
    // Away from the y = ±90 degrees pole the angles themselves come back.
    Node* source = Node::create();
    source->setRotation3D(Vec3(30, -40, 50));
    Node* copy = Node::create();
    copy->setRotationQuat(source->getRotationQuat());
    EXPECT_NEAR(copy->getRotation3D().x, 30, 1e-3);
    EXPECT_NEAR(copy->getRotation3D().y, -40, 1e-3);
    EXPECT_NEAR(copy->getRotation3D().z, 50, 1e-3);

    Node* node = Node::create();
    // The 2D rotation is the z angle of the 3D one, so both getters must report it.
    node->setRotation(30);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_FLOAT_EQ(node->getRotation3D().z, 30);
    node->setPosition3D(Vec3(1, 2, 3));
    EXPECT_EQ(node->getPosition3D(), Vec3(1, 2, 3));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    parent->addChild(child);
    child->addChild(grandChild);
    child->setOpacity(128);
    parent->setOpacity(128);
    // Without cascading on the parent, its 128 leaves the child's displayed value alone.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeOpacityEnabled(true);
    // Switching the cascade on takes effect at once: 128 × 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 255); // the child itself does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);
    child->setOpacity(255);
    // The child is now fully opaque, so the parent's 128 passes through unchanged, and the new
    // value goes on to the grandchild because both levels cascade.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 128);
    Node* late = Node::create();
    // A node added later takes on the displayed opacity of its parent when it is added, without a
    // further setOpacity call.
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied on its own: red 128 × 255 / 255 = 128, green 255 × 0 / 255 = 0,
    // blue 255 × 128 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    parent->setCascadeColorEnabled(false);
    // The child's own colour was kept apart from the displayed one, so it comes back when the
    // cascade is switched off.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, CameraMaskAndUserObject)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(parent->getCameraMask(), 1);
    // By default the mask is handed down to the children; passing false, as below, changes this
    // node alone.
    parent->setCameraMask(4);
    EXPECT_EQ(child->getCameraMask(), 4);
    parent->setCameraMask(2, false);
    EXPECT_EQ(child->getCameraMask(), 4);

    Node* object = Node::create();
    unsigned int before = object->getReferenceCount();
    parent->setUserObject(object);
    EXPECT_EQ(parent->getUserObject(), object);
    // The node retains its user object and gives the reference back when the object is replaced by
    // null.
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    parent->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), before);
}

TEST_F(NodeTest, CallbacksRunOnlyWhileTheNodeRuns)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Scene* scene = Scene::create();
    auto* probe = new ProbeNode(&journal, "p");
    // Scheduling before the node runs is allowed: the callbacks are registered but held back until
    // onEnter, so no second call is needed later.
    probe->scheduleUpdate();
    probe->schedule(CC_SCHEDULE_SELECTOR(ProbeNode::tick), 0.0f);
    scheduler->update(0.1f);
    EXPECT_TRUE(journal.empty()); // not running yet

    scene->addChild(probe);
    scene->onEnter();
    EXPECT_TRUE(probe->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"p.enter"}));
    journal.clear();
    scheduler->update(0.1f);
    // In one scheduler step the per-frame update comes before the selector, and an interval of 0
    // makes the selector run on each step.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.update", "p.tick"}));

    journal.clear();
    probe->pause();
    scheduler->update(0.1f);
    EXPECT_TRUE(journal.empty());
    probe->resume();
    // Only the selector is removed; resume brings back the per-frame update alone.
    probe->unschedule(CC_SCHEDULE_SELECTOR(ProbeNode::tick));
    scheduler->update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.update"}));

    // Removing with cleanup: exit, then cleanup; nothing is called afterwards.
    journal.clear();
    // Keeps the probe readable after the scene has dropped its own reference.
    probe->retain();
    scene->removeChild(probe, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.exit", "p.cleanup"}));
    EXPECT_FALSE(probe->isRunning());
    journal.clear();
    scheduler->update(0.1f);
    EXPECT_TRUE(journal.empty());
    probe->release();
    // Balances the onEnter called by hand above, since no Director runs this scene.
    scene->onExit();
}

TEST_F(NodeTest, ChildrenAddedToARunningNodeEnterAtOnceAndFindTheirScene)
{
    Scene* scene = Scene::create();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    Node* holder = Node::create();
    auto* probe = new ProbeNode(&journal, "p");
    // The holder is not running and has no Scene above it, so the probe neither enters nor finds a
    // scene yet.
    holder->addChild(probe);
    EXPECT_EQ(probe->getScene(), nullptr);
    // Entering reaches down the subtree: adding the holder makes its child enter too.
    scene->addChild(holder);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.enter"}));
    EXPECT_EQ(probe->getScene(), scene);
    ASSERT_EQ(scene->getCameras().size(), 1u);
    EXPECT_EQ(scene->getCameras()[0], scene->getDefaultCamera());

    journal.clear();
    // Exit and cleanup also reach the probe through the holder, although only the holder is a
    // direct child of the scene.
    scene->removeAllChildren();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.exit", "p.cleanup"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u); // the default camera stays
    // The default camera can be removed only by naming it, and it then leaves the scene's camera
    // list as well.
    scene->removeChild(scene->getDefaultCamera());
    EXPECT_TRUE(scene->getCameras().empty());
    scene->onExit();
}

TEST_F(NodeTest, VisitFlagsTellDrawWhenTheTransformChanged)
{
    class FlagNode : public Node {
    public:
        // The other flag bits are masked off. The lists compared below hold 1 for a changed
        // transform and 0 for an unchanged one.
        void draw(Renderer*, const Mat4&, uint32_t flags) override { seen.push_back(flags & FLAGS_TRANSFORM_DIRTY); }
        std::vector<uint32_t> seen;
    };
    auto* parent = new FlagNode();
    auto* child = new FlagNode();
    parent->autorelease();
    child->autorelease();
    parent->addChild(child);

    parent->visit(nullptr, Mat4::IDENTITY, 0); // first visit: both new
    parent->visit(nullptr, Mat4::IDENTITY, 0); // nothing changed
    parent->setPosition(5, 5);
    parent->getNodeToWorldTransform();         // reading the transform does not hide the change
    parent->visit(nullptr, Mat4::IDENTITY, 0); // the change reaches the child too
    child->setScale(2);
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    // Fourth visit: only the child was scaled, so the parent sees 0 and the child 1. A change
    // travels down the tree, not up.
    EXPECT_EQ(parent->seen, (std::vector<uint32_t>{1, 0, 1, 0}));
    EXPECT_EQ(child->seen, (std::vector<uint32_t>{1, 0, 1, 1}));
    // The child scales the point by 2 and the parent moves it by 5, so 1 becomes 2 × 1 + 5 = 7 on
    // both axes.
    Vec3 p = child->getModelViewTransform().transformPoint(Vec3(1, 1, 0));
    EXPECT_EQ(p, Vec3(7, 7, 0));
}
