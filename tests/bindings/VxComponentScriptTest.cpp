/*
 * Checks how a container drives its component scripts: life cycle calls, window resizes, signals
 * over connected ports, touches and removal. Each test attaches script text to an asset with
 * scripted, builds the entity through build or by hand, acts on it and compares the captured log
 * with the exact lines expected, so the order and number of calls matter as much as their
 * arguments. Where onRemove is under test, the entity is released inside the capture; elsewhere a
 * capture around the release merely keeps its output out of the way.
 */
#include "support/ScriptCallTable.h"
#include "support/ScriptContainerFixture.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsEntity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/platform/GLView.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCc.h"

#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

namespace {

// Logs every call of the life cycle and every signal.
const char* const kRecorder = R"(function init() { log('init'); }
function start() { log('start'); }
function update(dt) { log('update', dt.toFixed(4)); }
function screenResize(w, h) { log('screenResize', w, h); }
function onRemove() { log('onRemove'); }
function signal(port, value, sender) {
    var shown = value === globalThis.sent ? 'the sent object' : show(value);
    log('signal', port, shown, sender instanceof Component ? 'Component' : String(sender));
})";

} // namespace

class ScriptComponents : public ScriptContainerTest {
protected:
    void SetUp() override
    {
        ScriptContainerTest::SetUp();
        // The recorder's signal function and the touch handlers below call show to print values,
        // so it has to exist before any of them runs.
        ASSERT_TRUE(host()->evaluate(kScriptShowFunction));
    }

    // Dispatches one touch phase at a location of the engine (origin at the
    // bottom left).
    void touch(engine::EventTouch::EventCode code, float x, float y)
    {
        // The view's y runs downwards: a view height of 0 gives the engine's y.
        finger_.setTouchInfo(3, engine::Vec2(x, -y), 0.0f);
        // The event lives only for this call, so the listeners must have run by the time
        // dispatchEvent returns.
        engine::EventTouch event(code, {&finger_});
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    // All phases of a touch go through this one object, as those of a single finger do. Its id 3
    // is the number the scripts log after the point.
    engine::Touch finger_;
};

TEST_F(ScriptComponents, FollowTheContainersLifeCycle)
{
    auto mover = scripted(asset, "Mover", kRecorder);
    build();
    EXPECT_EQ(captureLog([&] {
                  // Destroying the entity inside the capture is what brings the final onRemove
                  // line into the log. The step of 1/60 is 0.01666..., which toFixed(4) shows as
                  // 0.0167.
                  entity->initComponents();
                  entity->startComponents();
                  entity->update(1.0f / 60.0f);
                  entity->update(1.0f / 60.0f);
                  entity.reset();
              }),
              "JS Log: init \nJS Log: start \nJS Log: update 0.0167 \nJS Log: update 0.0167 \nJS Log: onRemove \n");
    // A script that defines nothing is called without a word.
    EXPECT_EQ(runLoneComponent("var x = 1;"), "");
}

TEST_F(ScriptComponents, AResizedWindowSendsScreenResizeOnceBeforeTheUpdate)
{
    auto* view = new engine::GLView();
    view->setFrameSize(800, 600);
    engine::Director::getInstance()->setOpenGLView(view);
    scripted(asset, "Mover", kRecorder);
    build();
    std::string logged = captureLog([&] {
        entity->startComponents();
        entity->update(0.5f); // the size start stored: nothing
        // Changing the size logs nothing by itself; the next update notices it. The log therefore
        // has screenResize 1024 768 just before the second update line, and the third update,
        // finding the size unchanged, adds only its own.
        view->setFrameSize(1024, 768);
        entity->update(0.5f);
        entity->update(0.5f);
    });
    // The director must forget the view before it is released, or later tests would reach a
    // deleted one.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    view->release();
    EXPECT_EQ(logged, "JS Log: start \nJS Log: update 0.5000 \nJS Log: screenResize 1024 768 \n"
                      "JS Log: update 0.5000 \nJS Log: update 0.5000 \n");
}

TEST_F(ScriptComponents, EachSignalKindReachesSignalWithItsPortAndSender)
{
    auto sender = plain(asset, "Sender");
    // The port is declared as a Bool, yet every kind of value below goes through it: the emit
    // function called decides the kind, not the attribute.
    auto* out = sender->add<VxAttributeBool>("Out", kConnectionOutput);
    auto receiver = scripted(asset, "Receiver", kRecorder);
    auto* in = receiver->add<VxAttributeBool>("Port In", kConnectionInput);
    // One output feeds two inputs, Receiver with a signal function and then Silent without one.
    // Each of the eight emits below therefore gives a pair of lines: the recorder's log, then the
    // warning about the missing method.
    out->connect(in, true);
    auto silent = scripted(asset, "Silent", "var x = 1;");
    out->connect(silent->add<VxAttributeBool>("In", kConnectionInput), true);
    build();
    VxComponent* from = componentOf(sender);

    // An entity with a twin of the class "Entity", and one without.
    VxEntityCc* withTwin = new VxEntityCc(nullptr, nullptr);
    VxEntityCc* withoutTwin = new VxEntityCc(nullptr, nullptr);
    {
        // Creating script objects needs the realm of the global; the braces leave it again once
        // the twin is made.
        JSAutoRealm realm(cx(), host()->global());
        const JSClass* entityClass = VxJsEntity::jsClass();
        JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), entityClass));
        // Only this entity gets a script object, so it arrives as Entity{}, while the one without
        // arrives as null.
        withTwin->createJsObject(prototype, entityClass, withTwin);
    }
    // Kept as a global so that the recorder can compare with ===. The text "the sent object" in
    // the log thus proves that the very same object arrived, not a copy of it.
    ASSERT_TRUE(host()->evaluate("globalThis.sent = {a: 1};"));
    const char* warning = "W: [JSAPI]: method \"signal\" not found\n";
    std::string logged = captureLog([&] {
        JSAutoRealm realm(cx(), host()->global());
        entity->emitBool(from, out, true);
        entity->emitFloat(from, out, 2.5f);
        entity->emitVec2(from, out, engine::Vec2(1, 2));
        entity->emitVec3(from, out, engine::Vec3(1, 2, 3));
        entity->emitEntity(from, out, withTwin);
        entity->emitEntity(from, out, withoutTwin);
        JS::RootedObject global(cx(), host()->global());
        JS::RootedValue sent(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), global, "sent", &sent));
        entity->emitValue(from, out, sent);
        // The two bytes C3 A9 are the UTF-8 form of é, so this shows that text is decoded into one
        // character and not passed on byte by byte.
        JS::RootedValue text(cx(), JS::StringValue(VxJsClass::textToString(cx(), "caf\xC3\xA9")));
        entity->emitValue(from, out, text);
    });
    EXPECT_EQ(logged, std::string("JS Log: signal Port In true Component \n") + warning +
                          "JS Log: signal Port In 2.5 Component \n" + warning +
                          "JS Log: signal Port In JSVec2{x: 1, y: 2} Component \n" + warning +
                          "JS Log: signal Port In JSVec3{x: 1, y: 2, z: 3} Component \n" + warning +
                          "JS Log: signal Port In Entity{} Component \n" + warning +
                          "JS Log: signal Port In null Component \n" + warning +
                          "JS Log: signal Port In the sent object Component \n" + warning +
                          "JS Log: signal Port In \"café\" Component \n" + warning);
    withTwin->release();
    withoutTwin->release();
}

TEST_F(ScriptComponents, TouchesReachTheScriptOnceEnabled)
{
    scripted(asset, "Mover", R"(
component.touchBegan = function (p, id) { log('began', show(p), id); return globalThis.answer; };
component.touchMove = function (p, id) { log('moved', show(p), id); };
component.touchEnded = function (p, id) { log('ended', show(p), id); };
function init() { component.enableTouch(); })");
    build();
    // This node stands for the entity on the screen; hiding it further down is what shuts the
    // script off from touches.
    VxEntityCc* node = new VxEntityCc(nullptr, nullptr);
    entity->setEntityNode(node);
    // Scripts count y from the top edge. A touch at the engine's y = height becomes height -
    // height = 0, hence the expected point {x: 10, y: 0}.
    const float height = engine::Director::getInstance()->getWinSize().height;
    using Code = engine::EventTouch::EventCode;
    EXPECT_EQ(captureLog([&] { touch(Code::BEGAN, 5, 5); }), ""); // not enabled yet
    // Runs the script's init, whose enableTouch call makes it listen; the touch before this went
    // unheard.
    entity->initComponents();

    // Only a plain false declines a touch. Other values claim it, even 0, which is falsy in
    // JavaScript, and undefined, which a handler without a return statement gives.
    const struct {
        const char* answer;
        bool claimed;
    } answers[] = {{"true", true}, {"false", false}, {"0", true}, {"undefined", true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // The handler reads the global when it is called, so one running script serves all four
        // answers.
        ASSERT_TRUE(host()->evaluate(std::string("globalThis.answer = ") + a.answer + ";"));
        std::string expected = "JS Log: began JSVec2{x: 10, y: 0} 3 \n";
        if (a.claimed) {
            // Moves and ends come only after a claim; with the answer false the began line stands
            // alone.
            expected += "JS Log: moved JSVec2{x: 10, y: 0} 3 \nJS Log: ended JSVec2{x: 10, y: 0} 3 \n";
        }
        // The top edge of the window is y = 0 for scripts.
        EXPECT_EQ(captureLog([&] {
                      touch(Code::BEGAN, 10, height);
                      touch(Code::MOVED, 10, height);
                      touch(Code::ENDED, 10, height);
                  }),
                  expected);
    }
    // A hidden entity's script is neither called nor claims.
    node->setVisible(false);
    EXPECT_EQ(captureLog([&] {
                  touch(Code::BEGAN, 10, height);
                  touch(Code::ENDED, 10, height);
              }),
              "");
    // The container goes first, because it was given the node and must not outlive it.
    entity.reset();
    node->release();
}

TEST_F(ScriptComponents, AThrowingTouchBeganClaimsTheTouch)
{
    scripted(asset, "Mover", R"(
component.touchBegan = function () { throw new Error('no'); };
component.touchEnded = function () { log('ended'); };
function init() { component.enableTouch(); })");
    build();
    entity->initComponents();
    using Code = engine::EventTouch::EventCode;
    EXPECT_EQ(captureLog([&] {
                  touch(Code::BEGAN, 1, 1);
                  touch(Code::ENDED, 1, 1);
              }),
              scriptErrorLine(2, "Error: no") + "\nJS Log: ended \n");
}

TEST_F(ScriptComponents, InAnAssetEntityTheEntityIsTheScriptsUntilItTearsDown)
{
    scripted(asset, "Mover", R"(
component.touchBegan = function () { log('began'); return true; };
function init() { component.enableTouch(); }
function update() { log(component.entity() instanceof Entity, component.entity() === component.entity(),
    component.scene() instanceof Scene); }
function onRemove() { log('removed', component.entity(), component.scene()); })");
    auto* world = new VxScreenScene3D(level);
    auto* crate = new VxEntityAssetCc(entityModel, world);
    VxComponentScript* mover = nullptr;
    for (VxComponent* component : crate->components()) {
        // Keeps the first script component found; the components exist as soon as the entity is
        // constructed, before initComponents.
        mover = mover != nullptr ? mover : dynamic_cast<VxComponentScript*>(component);
    }
    ASSERT_NE(mover, nullptr);
    engine::Touch finger;
    finger.setTouchInfo(1, engine::Vec2(5, 5), 10.0f);
    auto touch = [&] {
        engine::EventTouch event(engine::EventTouch::EventCode::BEGAN, {&finger});
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    };
    // The three trues come from update: entity() gives an Entity, gives the same object on both
    // calls, and scene() gives a Scene. The second touch meets a hidden entity and logs nothing.
    // Releasing the crate runs onRemove, by which time both calls return null.
    EXPECT_EQ(captureLog([&] {
                  crate->initComponents();
                  mover->update(0.0f);
                  touch();
                  crate->setVisible(false);
                  touch();
                  crate->release();
              }),
              "JS Log: true true true \nJS Log: began \nJS Log: removed null null \n");
    captureLog([&] { world->release(); });
}

// At the program's end the scene has its scripts say "onRemove" while it
// still stands, as their deletion would (entity and scene already gone to
// the script), and only once: the deletion that may follow says nothing
// more. Once the end stops asking (a call at the end timed out), the rest
// say it nowhere.
TEST_F(ScriptComponents, AtTheEndTheScriptSaysOnRemoveOnceAsAtItsDeletion)
{
    scripted(asset, "Mover", R"(
function onRemove() { log('removed', component.entity(), component.scene()); })");
    // Each pass needs a world and crate of its own, as the pass ends by releasing them.
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        auto* world = new VxScreenScene3D(level);
        auto* crate = new VxEntityAssetCc(entityModel, world);
        world->addChild(crate);
        crate->release();
        crate->initComponents();
        // The callback is asked whether to go on. With true the script logs its removal here; with
        // false it stays silent.
        EXPECT_EQ(captureLog([&] { world->tellRemovalAtTheEnd([goOn] { return goOn; }); }),
                  goOn ? "JS Log: removed null null \n" : "");
        // The crate goes with its world, and in neither pass may the script speak again. Only
        // script lines are searched for, so other output of the teardown does not matter.
        EXPECT_EQ(captureLog([&] { world->release(); }).find("JS Log"), std::string::npos);
    }
}

TEST_F(ScriptComponents, APausedScenesScriptTakesItsTouchesButNotThoseOfThePauseMenuOverTheScene)
{
    scripted(asset, "Mover", R"(
component.touchBegan = function () {
    var scene = component.scene();
    scene.setPause(!scene.isPaused());
    log('began', scene.isPaused());
    return true;
};
component.touchMove = function () { log('moved', component.scene().isPaused()); };
component.touchEnded = function () { log('ended', component.scene().isPaused()); };
function init() { component.enableTouch(); })");
    auto* world = new VxScreenScene3D(level);
    auto* crate = new VxEntityAssetCc(entityModel, world);
    // The pause menu's resume button over the scene: a menu that blocks the
    // touches it claims, as an interface screen lays each of its buttons.
    engine::Node* pauseMenu = engine::Node::create();
    // The node comes from create without a reference of our own, so it is retained here and
    // released at the end.
    pauseMenu->retain();
    engine::Menu* menu = engine::Menu::create(true);
    engine::MenuItem* resume = engine::MenuItem::create([&](engine::Ref*) { world->setPaused(false); });
    resume->setContentSize(engine::Size(100.0f, 50.0f));
    resume->setPosition(200.0f, 300.0f);
    menu->addChild(resume);
    pauseMenu->addChild(menu);
    // The menu hangs in no running scene, so it is entered by hand; until then its listener would
    // get no touches. The onExit at the end is the counterpart.
    pauseMenu->onEnter();
    using Code = engine::EventTouch::EventCode;
    EXPECT_EQ(captureLog([&] {
                  crate->initComponents();
                  // Each touch pauses the scene or lets it run again, and
                  // begins, moves and ends either way.
                  touch(Code::BEGAN, 1, 1);
                  // This touch moves and ends although its own beginning has just paused the
                  // scene: a pause must not cut off a touch already claimed.
                  touch(Code::MOVED, 2, 2);
                  touch(Code::ENDED, 2, 2);
                  touch(Code::BEGAN, 1, 1);
                  touch(Code::ENDED, 1, 1);
                  touch(Code::BEGAN, 1, 1);
                  touch(Code::ENDED, 1, 1);
                  // Three beginnings have switched the pause on, off and on again. Were the scene
                  // not paused here, the check that the button resumes it would prove nothing.
                  ASSERT_TRUE(world->isPaused());
                  // The resume button takes its touch: the script gets none.
                  touch(Code::BEGAN, 200, 300);
                  touch(Code::ENDED, 200, 300);
              }),
              "JS Log: began true \nJS Log: moved true \nJS Log: ended true \n"
              "JS Log: began false \nJS Log: ended false \n"
              "JS Log: began true \nJS Log: ended true \n");
    // Running again means that the button's callback was called. Had the touch reached the script
    // too, the log would hold a fourth began line.
    EXPECT_FALSE(world->isPaused());
    pauseMenu->onExit();
    pauseMenu->release();
    captureLog([&] {
        crate->release();
        world->release();
    });
}
