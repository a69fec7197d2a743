/*
 * Checks when listeners attached to scene nodes are called and in what order, alongside
 * fixed-priority ones. Each test hangs nodes under a root, attaches listeners that log their
 * names, and compares what one key press returns. Nodes hear nothing until root->onEnter() has
 * run, so every test enters the root before it expects a node to answer. Ownership matters as
 * well: parents keep nodes alive, and a listener is dropped when its node is destroyed.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class SceneGraphDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        // Some tests clear the pool midway, and the root has no parent to keep it alive.
        root->retain();
    }

    void TearDown() override
    {
        if (root->isRunning())
            root->onExit();
        dispatcher.removeAllEventListeners();
        root->release();
        pool.clear();
    }

    Node* child(Node* parent, int z)
    {
        // Once added, the node is held by its parent, so the returned pointer is good only while
        // it stays in the tree or is retained.
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    EventListenerKeyboard* listen(const std::string& name)
    {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](EventKeyboard::KeyCode, Event*) { calls.push_back(name); };
        return listener;
    }

    void onNode(const std::string& name, Node* node)
    {
        dispatcher.addEventListenerWithSceneGraphPriority(listen(name), node);
    }

    void fixed(const std::string& name, int priority)
    {
        dispatcher.addEventListenerWithFixedPriority(listen(name), priority);
    }

    std::vector<std::string> pressKey()
    {
        // Starting from an empty log makes each result cover exactly one key press.
        calls.clear();
        EventKeyboard event(EventKeyboard::KeyCode::KEY_SPACE, true);
        dispatcher.dispatchEvent(&event);
        return calls;
    }

    AutoreleasePool pool;
    EventDispatcher dispatcher;
    Node* root = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(SceneGraphDispatchTest, FrontToBackBetweenNegativeAndPositiveFixedPriorities)
{
    // Expected order: higher local z first, and among equals the later sibling first. Children
    // with z 0 or more come before their parent, negative ones after it, so "behind" at -1 follows
    // the root. Listeners on one node keep registration order.
    Node* behind = child(root, -1);
    Node* middle = child(root, 0);
    Node* front = child(root, 5);
    Node* middleChildInFront = child(middle, 1);
    Node* middleChildBehind = child(middle, -3);
    Node* frontLaterSibling = child(root, 5);

    fixed("fixed 1", 1);
    onNode("behind", behind);
    onNode("middle", middle);
    onNode("middle child behind", middleChildBehind);
    onNode("front", front);
    onNode("middle child in front", middleChildInFront);
    onNode("front later sibling", frontLaterSibling);
    onNode("root", root);
    onNode("root second", root);
    fixed("fixed -1", -1);
    fixed("fixed 0", 0);
    root->onEnter();

    EXPECT_EQ(pressKey(), (Calls{"fixed -1", "front later sibling", "front", "middle child in front", "middle",
                                 "middle child behind", "root", "root second", "behind", "fixed 0", "fixed 1"}));

    // Reordering takes effect at the next event.
    front->setLocalZOrder(-5);
    EXPECT_EQ(pressKey(),
              (Calls{"fixed -1", "front later sibling", "middle child in front", "middle", "middle child behind",
                     "root", "root second", "behind", "front", "fixed 0", "fixed 1"}));
}

TEST_F(SceneGraphDispatchTest, HigherGlobalZComesFirst)
{
    Node* a = child(root, 0);
    Node* b = child(root, 1);
    // By local z alone b (1) would beat a (0), so the result shows that global z is compared
    // first.
    a->setGlobalZOrder(2.0f);
    onNode("a", a);
    onNode("b", b);
    root->onEnter();
    EXPECT_EQ(pressKey(), (Calls{"a", "b"}));
}

TEST_F(SceneGraphDispatchTest, OnlyNodesInTheRunningSceneHear)
{
    Node* node = child(root, 0);
    // Attaching to a node outside the running scene is allowed; the listener waits silently until
    // the node enters.
    onNode("node", node);
    EXPECT_EQ(pressKey(), Calls{});
    root->onEnter();
    EXPECT_EQ(pressKey(), Calls{"node"});
    // The node outlives its removal, so the silence that follows comes from leaving the scene and
    // not from its destruction.
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(pressKey(), Calls{});
    node->release();
}

TEST_F(SceneGraphDispatchTest, ListenersGoWithTheirNode)
{
    Node* node = child(root, 0);
    auto* listener = listen("node");
    listener->retain();
    dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
    root->onEnter();
    pool.clear(); // the node is now held by its parent only
    // One reference is the test's, the other the dispatcher's.
    EXPECT_EQ(listener->getReferenceCount(), 2u);

    root->removeChild(node, true); // the node is destroyed
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_EQ(pressKey(), Calls{});
    listener->release();
}

TEST_F(SceneGraphDispatchTest, RemovingAllListenersOfATarget)
{
    Node* parent = child(root, 0);
    Node* grandChild = child(parent, 0);
    onNode("parent", parent);
    onNode("grand child", grandChild);
    onNode("root", root);
    root->onEnter();
    // The flag extends the removal to descendants, which silences the grandchild too. The listener
    // on the root, an ancestor, stays.
    dispatcher.removeEventListenersForTarget(parent, true);
    EXPECT_EQ(pressKey(), Calls{"root"});
}

} // namespace
