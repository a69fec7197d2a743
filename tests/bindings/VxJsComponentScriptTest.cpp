/*
 * Tests what a script component offers its script: reading attributes and ports, signals between
 * linked scripts, access to entity and scene, and touch input. The tests build models first, then
 * the entity and scene containers from them, and then run the scripts by calling update or init,
 * reading the results mostly from the captured log. Models outlive the containers, so a test that
 * changes models after a build must drop the containers and build again. The script host stays in
 * use across such rebuilds, and so do the globals set in it.
 */
#include "support/ScriptCallTable.h"
#include "support/ScriptContainerFixture.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsEntity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/entities/VxEntityCc.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <set>

namespace {

using Row = ScriptCallRow;
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;
constexpr ScriptOutcome kEndedSilent = ScriptOutcome::kEndedSilent;
constexpr ScriptOutcome kWentOn = ScriptOutcome::kWentOn;

} // namespace

// The component "Mover" of the entity "Hero 1" with a setting of each class,
// an output "Out" linked to two plain components and an input "In".
class ComponentScriptFunctions : public ScriptContainerTest {
protected:
    // Makes Mover with the script (its model id new each time), builds the
    // containers, calls Mover's update once; the log.
    std::string runMover(const std::string& script)
    {
        // The old containers go before their models are changed. The capture keeps anything logged
        // during teardown out of the returned log.
        captureLog([this] {
            entity.reset();
            scene.reset();
        });
        // The list holds its own shared pointers, so an old model lives on while it is taken out
        // of the asset. On the first run all three are null and are skipped.
        for (const std::shared_ptr<VxModel>& old :
             {std::shared_ptr<VxModel>(mover), std::shared_ptr<VxModel>(plainA), std::shared_ptr<VxModel>(plainB)}) {
            if (old) {
                asset->removeChild(old, true);
            }
        }
        mover = scripted(asset, "Mover", script);
        addAttributes();
        // The build lies inside the capture too, so messages logged while the script loads are
        // part of the result.
        return captureLog([&] {
            build();
            // Without a component for Mover there is no update, and the log holds only what the
            // build wrote.
            if (VxComponentScript* component = scriptOf(mover)) {
                component->update(0.25f);
            }
        });
    }

    void addAttributes()
    {
        auto* speed = mover->add<VxAttributeFloat>("Speed");
        speed->setValue(2.0f, true);
        auto* spread = mover->add<VxAttributeFloat>("Spread");
        spread->setValue(2.0f, true);
        // A variable value of 1 around 2 lets a read give anything from 1 to 3.
        spread->setVariableValue(1.0f, true);
        auto* nothing = mover->add<VxAttributeFloat>("Nothing");
        nothing->setEmptyAllowed(true);
        nothing->setEmpty(true);
        mover->add<VxAttributeBool>("On")->setValue(true, true);
        auto* axis = mover->add<VxAttributePoint>("Axis");
        axis->setValue(engine::Vec2(3, 4), true);
        axis->setEmptyAllowed(true, true);
        // Empties x alone, so the point reads as x: null, y: 4.
        axis->setAxisEmpty(0, true);
        mover->add<VxAttributeVector3D>("Where")->setValue(engine::Vec3(1, 2, 3), true);
        mover->add<VxAttributeColor>("Tint")->value() = engine::Color4F(1.0f, 0.0f, 0.0f, 1.0f);
        // The two escaped bytes are the UTF-8 form of é, so the read covers text beyond ASCII.
        mover->add<VxAttributeString>("Text")->setValue("caf\xC3\xA9", true);
        mover->add<VxAttributeAsset>("Prop")->setValue(prop, true);
        // Left without a value on purpose: reading it must give null.
        mover->add<VxAttributeMesh>("Shape");
        out = mover->add<VxAttributeBool>("Out", kConnectionOutput);
        mover->add<VxAttributeBool>("In", kConnectionInput);
        mover->add<VxAttributeBool>("Lonely", kConnectionOutput);
        plainA = plain(asset, "A");
        plainB = plain(asset, "B");
        // The order of connecting fixes the order scripts see: index 0 of 'Out' is A and index 1
        // is B.
        out->connect(plainA->add<VxAttributeBool>("In", kConnectionInput), true);
        out->connect(plainB->add<VxAttributeBool>("In", kConnectionInput), true);
    }

    // Gives runMover to the table as its runner, so a script run this way meets a newly made Mover
    // and cannot see settings changed by an earlier one.
    void check(const std::vector<Row>& rows)
    {
        checkCallRows(host(), rows, [this](const std::string& script) { return runMover(script); });
    }

    // Made once per test and shared by the Movers that runMover creates.
    std::shared_ptr<VxModelAsset> prop = makeModel<VxModelAsset>("Barrel");
    std::shared_ptr<VxScriptPortsModel> mover;
    std::shared_ptr<VxPortsModel> plainA;
    std::shared_ptr<VxPortsModel> plainB;
    // Points into the current mover and is set again by addAttributes; a pointer kept from before
    // a runMover call is stale.
    VxAttributeBool* out = nullptr;
};

TEST_F(ComponentScriptFunctions, ReadAttributesPortsAndTheirOwners)
{
    // An unknown name gives null but a missing argument gives undefined. A linked output reads as
    // a list of the connected components, an unlinked one as null, whereas connectedComponents
    // answers an unknown name with an empty list. In the kWentOn row the message is logged and the
    // script carries on.
    check({
        {"component.attribute('Speed')", "2"},
        {"component.attribute('Nothing')", "null"},
        {"component.attribute('On')", "true"},
        {"component.attribute('Axis')", "JSVec2{x: null, y: 4}"},
        {"component.attribute('Where')", "JSVec3{x: 1, y: 2, z: 3}"},
        {"component.attribute('Tint')", "Object{r: 255, g: 0, b: 0, a: 255}"},
        {"component.attribute('Text')", "\"café\""},
        {"component.attribute('Prop')", "Asset Model{}"},
        {"component.attribute('Shape')", "null"},
        {"component.attribute('Missing')", "null"},
        {"component.attribute()", "undefined"},
        {"component.attribute('Out').length", "2"},
        {"component.attribute('Out')[1] instanceof Component", "true"},
        {"component.attribute('Lonely')", "null"},
        {"component.connectedComponents('Out').length", "2"},
        {"component.connectedComponents('Nope')", "[]"},
        {"component.inputSignals()", "[\"In\"]"},
        {"component.outputSignals()", "[\"Self\", \"Out\", \"Lonely\"]"}, // "Self" is every component's
        {"component.inputSignals(1)", "Error: expecting 0 arguments", kEnded},
        {"component.connectedComponents('Out', 2)", "expecting 1 argument - connection name", kWentOn},
        {"component.entity()", "null"}, // an entity container without an entity node
        {"component.scene()", "null"},
        {"component.ui()", "null"},
        {"component.animation('A')", "null"},
        {"component.animation()", "undefined"},
        {"component.emitSignal('Out')", "Error: expecting 2 arguments - name, value", kEnded},
        {"component.emitSignal(1, 2)", "Error: first argument is not a string", kEnded},
        {"component.emitSignal('Nowhere', 2)", "undefined"},
    });
}

TEST_F(ComponentScriptFunctions, AVariableFloatDrawsWithinItsSpread)
{
    runMover("function update() { var seen = [];"
             " for (var i = 0; i < 20; ++i) { seen.push(component.attribute('Spread')); }"
             " log(seen.join(',')); }");
    std::string logged = runMover("function update() { var seen = [];"
                                  " for (var i = 0; i < 20; ++i) { seen.push(component.attribute('Spread')); }"
                                  " log(seen.join(',')); }");
    ASSERT_EQ(logged.substr(0, 8), "JS Log: ");
    std::set<double> values;
    std::string list = logged.substr(8);
    // Numbers are separated by commas, and the blank or line break after the last one ends the
    // loop. In "1.5,2.25 \n" the first stop is the comma at 3, the next the blank at 8.
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find_first_of(", \n", at);
        values.insert(std::stod(list.substr(at, end - at)));
        at = end + 1;
        if (list[end] != ',') {
            break;
        }
    }
    // More than one distinct value shows that each read may draw anew. The set is sorted, so its
    // first and last entries are the smallest and largest draw, to be held against 2 - 1 and 2 +
    // 1.
    EXPECT_GT(values.size(), 1u);
    EXPECT_GE(*values.begin(), 1.0);
    EXPECT_LE(*values.rbegin(), 3.0);
}

TEST_F(ComponentScriptFunctions, APortAsksConnectedScriptsForTheirAnswer)
{
    // B is a script whose "requested" answers 5 for the value 7.
    runMover("var x;");
    // The scripted B takes the place of the plain one. The test reads it at index 1, so the link
    // to the old B must be gone along with its model.
    asset->removeChild(plainB, true);
    auto answering = scripted(asset, "B",
                              "function requested(port, value, sender) {"
                              " return port === 'In' && value === 7 && sender instanceof ComponentScript ?"
                              " 5 : undefined; }");
    out->connect(answering->add<VxAttributeBool>("In", kConnectionInput), true);
    // The containers were built with the plain B and have to be made again to include the new
    // script.
    captureLog([this] {
        entity.reset();
        scene.reset();
    });
    build();
    ASSERT_TRUE(host()->evaluate(kScriptShowFunction));
    VxComponentScript* component = scriptOf(mover);
    ASSERT_NE(component, nullptr);
    // SpiderMonkey needs the realm entered before objects are touched, and the rooted handles keep
    // both objects valid if a garbage collection runs in between.
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject twin(cx(), component->jsObject());
    JS::RootedObject global(cx(), host()->global());
    ASSERT_TRUE(JS_DefineProperty(cx(), global, "mover", twin, 0));
    // With a second argument attribute() passes the value to the connected scripts and lists their
    // answers, so 7 brings back 5. Without it the components themselves are listed.
    EXPECT_EQ(run("log(show(mover.attribute('Out', 7)[1]), mover.attribute('Out')[1] instanceof ComponentScript);"),
              "JS Log: 5 true \n");
}

TEST_F(ComponentScriptFunctions, EmitsReachLinkedScriptsUnlessTheSceneIsPaused)
{
    auto sender = scripted(asset, "Sender", "function update() { component.emitSignal('Go', {n: 1}); }");
    auto* go = sender->add<VxAttributeBool>("Go", kConnectionOutput);
    auto receiver =
        scripted(asset, "Receiver", "function signal(p, v, s) { log(p, v.n, s instanceof ComponentScript); }");
    go->connect(receiver->add<VxAttributeBool>("Start", kConnectionInput), true);
    build();
    // The receiver is told the name of its own input, Start, and not the sender's Go. The object
    // arrives with its field n intact.
    EXPECT_EQ(captureLog([&] { entity->update(0.0f); }), "JS Log: Start 1 true \n");
    scene->setPaused(true);
    // The entity is still updated by hand, so it is the paused scene that makes the difference.
    EXPECT_EQ(captureLog([&] { entity->update(0.0f); }), "");
}

TEST_F(ComponentScriptFunctions, EntityAndSceneFromTheContainers)
{
    // The two log calls around entity() show where the script ends: 'after' must not appear.
    auto inScene =
        scripted(level, "Mover", "function update() {\nlog('before');\ncomponent.entity();\nlog('after'); }");
    auto inEntity = scripted(asset, "Mover", "function update() { log(show(component.entity())); }");
    build();
    // A scene's own component has no entity: its script ends silently.
    EXPECT_EQ(captureLog([&] { scriptOf(inScene)->update(0.0f); }), "JS Log: before \n");
    ASSERT_TRUE(host()->evaluate(kScriptShowFunction));
    VxEntityCc* node = new VxEntityCc(nullptr, nullptr);
    {
        // This block limits the realm to the making of the script object; it is left again before
        // the update runs.
        JSAutoRealm realm(cx(), host()->global());
        const JSClass* entityClass = VxJsEntity::jsClass();
        JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), entityClass));
        node->createJsObject(prototype, entityClass, node);
    }
    // The node is set after the build, so entity() has to look it up when called.
    entity->setEntityNode(node);
    EXPECT_EQ(captureLog([&] { scriptOf(inEntity)->update(0.0f); }), "JS Log: Entity{} \n");
    // The container goes first, so that it never holds a node already released.
    entity.reset();
    node->release();
}

TEST_F(ComponentScriptFunctions, EnableTouchRegistersOneListenerThatGoesWithTheComponent)
{
    // The handler is set while the script loads, and init() asks for touches twice: first with
    // priority 7, then with none.
    scripted(asset, "Mover",
             "component.touchBegan = function () { log('began'); return true; };"
             "function init() { component.enableTouch(globalThis.swallow, globalThis.priority);"
             " component.enableTouch(globalThis.swallow); }");
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int behind = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++behind;
        return false;
    };
    // Lower fixed priorities are served first. Had priority 7 stayed in force, this listener at 2
    // would get the touch before Mover, and the swallowing case would count 1 instead of 0.
    dispatcher->addEventListenerWithFixedPriority(listener, 2);
    engine::Touch finger;
    finger.setTouchInfo(1, engine::Vec2(5, 5), 10.0f);
    auto touch = [&] {
        engine::EventTouch event(engine::EventTouch::EventCode::BEGAN, {&finger});
        dispatcher->dispatchEvent(&event);
    };
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow);
        // init() reads these globals, so they are set before the build. In the second round
        // swallow is undefined, which must count as not swallowing.
        ASSERT_TRUE(host()->evaluate(std::string("globalThis.swallow = ") + (swallow ? "true" : "undefined") +
                                     "; globalThis.priority = 7;"));
        build();
        entity->initComponents();
        behind = 0;
        // One listener (the second call replaced the first), at priority 1,
        // before the one at 2; swallowing keeps the touch from it.
        EXPECT_EQ(captureLog(touch), "JS Log: began \n");
        EXPECT_EQ(behind, swallow ? 0 : 1);
        captureLog([this] {
            entity.reset();
            scene.reset();
        });
        behind = 0;
        // With the containers gone the same touch logs nothing and reaches the listener behind,
        // even after the round in which it was swallowed.
        EXPECT_EQ(captureLog(touch), "");
        EXPECT_EQ(behind, 1);
    }
    // The dispatcher is shared through the Director and the callback refers to the local counter,
    // so the listener must not outlast this test.
    dispatcher->removeEventListener(listener);
}
