/*
 * Checks what a world object does in its update and how it answers questions about its place.
 * Update applies a requested state, runs components and children, drops removed children and sets
 * the visibility. The order of these steps is tested with helpers that write into one log, which
 * is then compared as a whole. The other tests build a small node tree, body or component list by
 * hand and ask for the on-screen state, the body box, the depth or the copied component states.
 */
#include "player/world2d/VxPObject.h"
#include "components/VxComponent.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <string>
#include <vector>

using engine::Director;
using engine::Node;

namespace {

// A component that writes its hooks into a log.
class LoggingComponent : public VxComponent {
public:
    // The log is borrowed, not owned, and has to outlive the component. The hooks below only write
    // their line and do not call the base class.
    LoggingComponent(std::vector<std::string>* log, const std::string& name) : m_log(log), m_name(name) {}
    void stateChanged() override { m_log->push_back(m_name + " stateChanged"); }
    void update(float) override { m_log->push_back(m_name + " update"); }
    void reset() override { m_log->push_back(m_name + " reset"); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A world object that records its state changes and updates in one log.
class RecordingObject : public VxPObject {
public:
    RecordingObject(std::vector<std::string>* log, const std::string& name)
        : VxPObject(nullptr), m_log(log), m_name(name)
    {
    }
    // Writes its line before handing on, so it stands ahead of the stateChanged lines that the
    // components write during the base call.
    void setState(std::int32_t state) override
    {
        m_log->push_back(m_name + " state " + std::to_string(state));
        VxPObject::setState(state);
    }
    void update(float dt) override
    {
        m_log->push_back(m_name + " update");
        // The qualified call goes past the logging override, so a removal leaves no "state" line
        // in the log. It comes before the base update, so the object has reached the removed state
        // by the time its parent goes on.
        if (m_removeOnUpdate)
            VxPObject::setState(kStateRemoved);
        VxPObject::update(dt);
    }
    // Marks the moment the last reference goes, which lets the removal test place it within the
    // parent's update.
    ~RecordingObject() override { m_log->push_back(m_name + " destroyed"); }

    bool m_removeOnUpdate = false;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// World objects measured against a 1136 × 640 window.
class VxPObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view = new engine::GLView();
        m_view->setFrameSize(1136, 640);
        // Frame and design size are equal, so nothing is scaled and the region test can work with
        // plain window units.
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        // The general settings are reset first because the gameplay settings are filled from them.
        // This also undoes the deletion margins that another test has set.
        VxModelGeneralSettings::resetShared();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        // Components have script twins.
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        // Called for its effect only: the controller has to exist before a test makes a component,
        // and the folder has to be set before that.
        VxScriptController::getInstance();
    }
    void TearDown() override
    {
        // The director lets go of the view before the fixture gives back its own reference from
        // new.
        Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    engine::GLView* m_view = nullptr;
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(VxPObjectTest, StartsIdleWithNoPendingStateAndMovable)
{
    VxPObject object(nullptr);
    EXPECT_EQ(object.state(), 0);
    // -1 stands for no request, since 0 is a real state: idle.
    EXPECT_EQ(object.pendingState(), -1);
    EXPECT_TRUE(object.isMovable());
    EXPECT_FALSE(object.isSpawner());
    EXPECT_FALSE(object.isActivated());
    EXPECT_FLOAT_EQ(object.opacity(), 1.0f);
    EXPECT_EQ(object.getBody(), nullptr);
    object.activate();
    EXPECT_TRUE(object.isActivated());
}

// requestState only stores the 4, so the state is still 0 until the update. That update applies
// it, tells both components, updates both and then updates the child. The second update has
// nothing pending, so its lines hold no state change.
TEST_F(VxPObjectTest, APendingStateIsAppliedAtTheStartOfTheNextUpdateBeforeTheComponents)
{
    auto* parent = new RecordingObject(&m_log, "parent");
    auto* child = new RecordingObject(&m_log, "child");
    parent->addComponent(new LoggingComponent(&m_log, "a"));
    parent->addComponent(new LoggingComponent(&m_log, "b"));
    parent->addChild(child);
    child->release();
    parent->requestState(4);
    EXPECT_EQ(parent->state(), 0);
    parent->update(0.1f);
    EXPECT_EQ(parent->state(), 4);
    EXPECT_EQ(parent->pendingState(), -1);
    parent->update(0.1f);
    parent->resetComponents();
    const std::vector<std::string> expected = {
        "parent update", "parent state 4", "a stateChanged", "b stateChanged", "a update", "b update", "child update",
        "parent update", "a update",       "b update",       "child update",   "a reset",  "b reset"};
    // Compared before the release, as the destructors write to the log too.
    EXPECT_EQ(m_log, expected);
    parent->release();
}

// The removed child goes only after the whole round: "second update" stands before "first
// destroyed", so no sibling is skipped when the list shrinks. The plain node is no world object
// and stays where it is.
TEST_F(VxPObjectTest, AChildThatReachesTheRemovedStateLeavesInTheSameUpdate)
{
    auto* parent = new RecordingObject(&m_log, "parent");
    auto* first = new RecordingObject(&m_log, "first");
    auto* second = new RecordingObject(&m_log, "second");
    auto* plain = Node::create();
    parent->addChild(first);
    parent->addChild(plain);
    parent->addChild(second);
    // With these references given back the parent is the only owner, so dropping first destroys it
    // at once and its line gets into the log.
    first->release();
    second->release();
    first->m_removeOnUpdate = true;
    parent->update(0.1f);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(parent->getChildren()[0], plain);
    EXPECT_EQ(parent->getChildren()[1], second);
    const std::vector<std::string> expected = {"parent update", "first update", "second update", "first destroyed"};
    EXPECT_EQ(m_log, expected);
    parent->release();
}

// update sets the visibility from isOnScreen and so overrules the setVisible(false) before it.
// Without a game field the position does not count, not even 100000.
TEST_F(VxPObjectTest, WithoutAGameFieldAnObjectIsOnScreen)
{
    VxPObject object(nullptr);
    object.setPosition(100000, 100000);
    EXPECT_TRUE(object.isOnScreen());
    object.setVisible(false);
    object.update(0.0f);
    EXPECT_TRUE(object.isVisible());
}

// The field at (-500, 0) with margins 300 and 550: x from 200 to 1936, y from
// -550 to 1190; the object's box is 100 by 100 around its position.
TEST_F(VxPObjectTest, TheVisibleRegionFollowsTheGameFieldAndTheDeletionMargins)
{
    // A point x on the field lies at x - 500 in the window. The window's 0 to 1136 widened by 300
    // is -300 to 1436, which gives 200 to 1936 on the field. The field is not shifted in y, so 0
    // to 640 is just widened by 550.
    VxPGameplaySettings::getInstance()->setBackDeletionThreshold(300);
    VxPGameplaySettings::getInstance()->setSidesDeletionThreshold(550);
    Node* field = Node::create();
    field->setPosition(-500, 0);
    // The cases come in pairs around an edge, with 50 as half the box. At x 140 the box ends at
    // 190, short of 200, and at 160 it ends at 210. At 1990 it begins at 1940, past 1936, and at
    // 1980 it begins at 1930.
    const struct {
        float x;
        float y;
        bool onScreen;
    } cases[] = {{140, 300, false},  {160, 300, true},  {1990, 300, false}, {1980, 300, true},
                 {600, -610, false}, {600, -590, true}, {600, 1245, false}, {600, 1235, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        auto* object = new VxPObject(nullptr);
        field->addChild(object);
        object->release();
        object->setGameField(field);
        object->setPosition(c.x, c.y);
        EXPECT_EQ(object->isOnScreen(), c.onScreen);
        object->update(0.0f);
        EXPECT_EQ(object->isVisible(), c.onScreen);
        // The field holds the only reference, so this destroys the object and the next case starts
        // with an empty field.
        field->removeChild(object, true);
    }
}

// The first tagged child and the untagged one are both visible, so a rule that went by either
// would give true at the start. Once the second tagged child is shown, the object counts as on
// screen although x -5000 lies far outside the region.
TEST_F(VxPObjectTest, TheLastTaggedChildDecidesTheChildTest)
{
    Node* field = Node::create();
    field->setPosition(-500, 0);
    VxPObject object(nullptr);
    object.setGameField(field);
    object.setPosition(-5000, 300);
    Node* visible = Node::create();
    Node* hidden = Node::create();
    Node* untagged = Node::create();
    hidden->setVisible(false);
    object.addChild(visible, 0, 1);
    object.addChild(hidden, 0, 2);
    object.addChild(untagged);
    EXPECT_FALSE(object.isOnScreen()) << "the hidden second child decides; the object lies off screen";
    hidden->setVisible(true);
    EXPECT_TRUE(object.isOnScreen());
}

TEST_F(VxPObjectTest, TheBodyBoxIsTheFirstFixtureProxyBoxOrZeros)
{
    VxPObject object(nullptr);
    b2AABB none = object.getBodyAABB();
    EXPECT_EQ(none.lowerBound.x, 0);
    EXPECT_EQ(none.lowerBound.y, 0);
    EXPECT_EQ(none.upperBound.x, 0);
    EXPECT_EQ(none.upperBound.y, 0);

    b2World world(b2Vec2(0, -10));
    b2BodyDef bodyDef;
    bodyDef.position.Set(2, 3);
    b2Body* body = world.CreateBody(&bodyDef);
    b2PolygonShape box;
    // SetAsBox takes half sizes, so around (2, 3) the shape spans x from 1 to 3 and y from 2.5 to
    // 3.5. The fixture's box may be larger than the shape, hence the inequalities at the end.
    box.SetAsBox(1, 0.5f);
    body->CreateFixture(&box, 0);
    object.setBody(body);
    b2AABB fat = object.getBodyAABB();
    const b2AABB expected = body->GetFixtureList()->GetAABB(0);
    EXPECT_FLOAT_EQ(fat.lowerBound.x, expected.lowerBound.x);
    EXPECT_FLOAT_EQ(fat.upperBound.y, expected.upperBound.y);
    EXPECT_LE(fat.lowerBound.x, 1.0f);
    EXPECT_GE(fat.upperBound.x, 3.0f);
}

// The search climbs to the ancestor that is a direct child of the game field and takes its z
// order, so inner gives the 7 of outer and not its own 2. An object without a game field gives 0.
TEST_F(VxPObjectTest, TheDepthIsThatOfTheOutermostObjectOnTheGameField)
{
    Node* field = Node::create();
    auto* outer = new VxPObject(nullptr);
    auto* inner = new VxPObject(nullptr);
    field->addChild(outer, 7);
    outer->addChild(inner, 2);
    outer->setGameField(field);
    inner->setGameField(field);
    EXPECT_EQ(inner->gameFieldDepth(), 7);
    EXPECT_EQ(outer->gameFieldDepth(), 7);
    VxPObject loose(nullptr);
    EXPECT_EQ(loose.gameFieldDepth(), 0);
    inner->release();
    outer->release();
}

// Components are paired by their place in the list. s1 is enabled and turns on the first of the
// copy; s2 was left disabled and turns off the second.
TEST_F(VxPObjectTest, ComponentStatesAreCopiedPairwise)
{
    VxPObject source(nullptr);
    VxPObject copy(nullptr);
    source.addComponent(new LoggingComponent(&m_log, "s1"));
    source.addComponent(new LoggingComponent(&m_log, "s2"));
    source.components()[0]->setEnabled(true);
    for (int i = 0; i < 3; ++i)
        copy.addComponent(new LoggingComponent(&m_log, "c"));
    copy.components()[1]->setEnabled(true);
    copy.components()[2]->setEnabled(true);
    copy.copyComponentStates(source);
    EXPECT_TRUE(copy.components()[0]->isEnabled());
    EXPECT_FALSE(copy.components()[1]->isEnabled());
    EXPECT_TRUE(copy.components()[2]->isEnabled()) << "no partner: unchanged";
    // None of the added components is a health component, so there is none to return.
    EXPECT_EQ(copy.healthComponent(), nullptr);
}
