/*
 * Calls the entity functions from scripts on real scenes and compares the shown result, the log
 * and the state of the native objects. The fixtures build a scene and publish some of its entities
 * as script globals through their twins; most tests then pass rows to check, each with an
 * expression, the expected text, the outcome and an optional script to run first. Rows act on the
 * same entities, so a later row sees what an earlier one changed. Removing an entity only asks for
 * it: the next scene update carries it out. The last part shrinks the collector's nursery and
 * checks that arrays of twins survive a collection during the call that builds them.
 */
#include "bindings/VxJsEntity.h"

#include "ScriptPlacedSceneFixture.h"
#include "behaviours/world3d/VxComponentAnimation.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "bindings/VxJsConversions.h"
#include "engine/base/Color3B.h"
#include "engine/scene/Node.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"

#include <LinearMath/btTransform.h>
#include <btBulletDynamicsCommon.h>
#include <js/Array.h>
#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/ValueArray.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The scene of the scene functions with `crate` (the first Crate), `ball`
// (Ball, dynamic body) and `other` (the second Crate) as script globals.
class EntityFunctions : public SceneFunctions {
protected:
    // The base builds scene_ and so goes first. The scene must hold two Crates and a Ball for the
    // indices used here.
    void SetUp() override
    {
        SceneFunctions::SetUp();
        crate_ = scene_->findEntities("Crate")[0];
        other_ = scene_->findEntities("Crate")[1];
        ball_ = scene_->findEntities("Ball")[0];
        define("crate", crate_->jsObject());
        define("other", other_->jsObject());
        define("ball", ball_->jsObject());
    }

    VxEntityCc* crate_ = nullptr;
    VxEntityCc* other_ = nullptr;
    VxEntityCc* ball_ = nullptr;
};

TEST_F(EntityFunctions, TransformIdentityAndComponents)
{
    // Some rows lean on order. The angles read back are the same turns in other degrees: 370 - 720
    // = -350 and -720 + 1080 = 360. A physics component is still there right after
    // removeComponent. In the row with === the left side runs first, when there is no M yet, so
    // null is compared with the new component; the row after it then finds M.
    check({
        {"crate.position()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult, "crate.setPosition(1, 2, 3);"},
        {"crate.rotation()", "JSVec3{x: -350, y: 0, z: 360}", ScriptOutcome::kResult,
         "crate.setRotation(370, 0, -720);"},
        {"crate.scale()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult, "crate.setScale(1, 2, 3);"},
        {"crate.setPosition(NaN, 0, 0)", "Error: argument 1 is not a finite number", kEnded},
        {"crate.setPosition(1)", "Error: expecting 3 arguments - x,y,z position", kEnded},
        {"crate.setAdditionalTransform(5)", "input is not Mat4", kWentOn},
        {"crate.transform() instanceof Mat4 && crate.rotationQuat() instanceof Quaternion", "true"},
        {"crate.name()", "\"Crate\""},
        {"crate.name(1)", "Error: expecting 0 arguments", kEnded},
        {"crate.isCharacter()", "false"},
        {"crate.component('Nothing')", "null"},
        {"crate.component()", "Error: expecting 1 arguments. name of a componnet", kEnded},
        {"crate.createComponent('Nope', 'N')", "null"},
        {"ball.physics()", "ComponentPhysics3D{}"},
        {"ball.physics() !== null", "true", ScriptOutcome::kResult, "ball.removeComponent(ball.physics());"},
        {"ball.removeComponent({})", "Error: null reference", kEnded},
        {"ball.components().length", "1"},
        {"crate.physics()", "null"},
        {"crate.isVisible()", "false", ScriptOutcome::kResult, "crate.setVisible(false);"},
        {"crate.camera()", "null"},
        {"crate.color()", "Object{r: 255, g: 255, b: 255}"},
        {"crate.setColor(1, 2)", "Error: expecting 3 (4) arguments - r,g,b (alpha optional)", kEnded},
        {"crate.setColor(1, 2, 3, 4)", "undefined"},
        {"crate.setTexture()", "Error: expecting 3 arguments - name of the texture", kEnded},
        {"crate.globalDepth()", "0", ScriptOutcome::kResult, "crate.setGlobalDepth(5);"},
        {"crate.levelName()", "\"\""},
        {"crate.component('M') === crate.createComponent('3D Model', 'M')", "false"},
        {"crate.component('M') instanceof Model3D", "true"},
        {"crate.parent()", "null"},
        {"crate.addRemoveCallback(null)", "", kEndedSilent},
    });
    // Script units are 50 engine units: (1, 2, 3) is (50, 100, 150). It is still the position of
    // the first row, so the two refused setPosition calls have moved nothing.
    EXPECT_EQ(crate_->getPosition3D(), engine::Vec3(50, 100, 150));
}

TEST_F(EntityFunctions, AQuaternionThatCannotBeReadWarnsThenFails)
{
    ASSERT_TRUE(host()->evaluate(kScriptShowFunction));
    // The call stands on the third line of the source, hence the 3 in both messages. The warning
    // comes first, then the error that ends the script, so 'went on' must not appear in the log.
    EXPECT_EQ(runLoneComponent("function update() {\n\ncrate.setRotationQuat({x: NaN, y: 0, z: 0, w: 1});\n"
                               "log('went on');\n}"),
              scriptErrorLine(3, "[Quaternion] Error parsing arguments") + "\n" +
                  scriptErrorLine(3, "Error: parsing arguments error") + "\n");
}

TEST_F(EntityFunctions, ADynamicBodyFollowsTheNodeAtOnce)
{
    // The body is read straight after each call, with no scene update or physics step asked for in
    // between, so it is the setter itself that has to move it.
    btRigidBody* body =
        dynamic_cast<VxComponentPhysics3D*>(static_cast<VxEntityAssetCc*>(ball_)->physics3DComponent())->rigidBody();
    ASSERT_NE(body, nullptr);
    // Origin and rotation are copied, because the body's own transform changes with the calls
    // below.
    const btVector3 before = body->getWorldTransform().getOrigin();
    const btQuaternion turnedBefore = body->getWorldTransform().getRotation();
    check({{"ball.setPosition(4, 0, 0)", "undefined"}});
    EXPECT_GT(body->getWorldTransform().getOrigin().distance(before), 0.0f);
    check({{"ball.setRotation(0, 90, 0)", "undefined"}});
    EXPECT_NE(body->getWorldTransform().getRotation(), turnedBefore);
}

TEST_F(EntityFunctions, ChildrenKeepTheirHolesAndCyclesAreRefused)
{
    // A plain node has no twin to offer to scripts. It is added before the two entities, so it
    // would come first if it took a place in the array.
    auto* plain = new engine::Node();
    crate_->addChild(plain);
    // Gives up the test's own reference; from here the crate keeps the node alive.
    plain->release();
    // The plain node counts in the length, 3, but takes no place: ball stands at 0, and the hole
    // is at index 2. The first row leaves ball under crate, which is what makes
    // ball.addChild(crate) a cycle in the third.
    check({
        {"[crate.children().length, 2 in crate.children(), crate.children()[0] === ball]", "[3, false, true]",
         ScriptOutcome::kResult, "crate.addChild(ball); crate.addChild(other);"},
        {"ball.parent() === crate", "true"},
        {"ball.addChild(crate)", "Error: cannot add an entity to itself or to one of its children", kEnded},
        {"crate.addChild(crate)", "Error: cannot add an entity to itself or to one of its children", kEnded},
        {"crate.addChild(null)", "", kEndedSilent},
        {"crate.linkedEntities()", "[]"},
    });
}

// A refused call that a script repeats every frame: at most a line a
// second, naming the entity and the value, with the count since the line
// before (all the refusals are counted, none is told twice).
TEST_F(EntityFunctions, ARepeatedRefusalIsToldOnceASecondNamingTheEntityAndTheValue)
{
    // call is the setter, repeated its arguments in the loop, last those of the single later call,
    // and told the text that the first logged line must contain. The differing arguments show
    // which call a line speaks of.
    struct Case {
        const char* call;
        const char* repeated;
        const char* last;
        const char* told;
    };
    const Case cases[] = {
        {"setPosition", "2e6, 0, 0", "0, 0, -3e6",
         "\"Crate 1\": setPosition(2e+06, 0, 0) refused: a coordinate beyond"},
        {"setScale", "1, 1e7, 1", "0, 0, Infinity", "\"Crate 1\": setScale(1, 1e+07, 1) refused: a factor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // All 1000 refusals come from one script run, normally well within a second, so nearly all
        // of them have to be held back and counted.
        std::string logged =
            run(std::string("for (var i = 0; i < 1000; i++) { crate.") + c.call + "(" + c.repeated + "); }");
        // A second after the last line, the next refusal is told.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        logged += run(std::string("crate.") + c.call + "(" + c.last + ");");
        std::istringstream lines(logged);
        std::vector<std::string> told;
        std::size_t counted = 0;
        for (std::string line; std::getline(lines, line);) {
            // The count stands in the last brackets of the line. The search needs a space before
            // the bracket, which the argument list, as in setPosition(2e+06, does not have.
            const std::size_t count = line.rfind(" (");
            ASSERT_NE(count, std::string::npos) << logged;
            counted += std::strtoul(line.c_str() + count + 2, nullptr, 10);
            told.push_back(line);
        }
        // One line comes from the loop and one from the call after the pause. A third is allowed
        // for a slow machine, where the loop itself runs past a second.
        ASSERT_GE(told.size(), 2U) << logged;
        EXPECT_LE(told.size(), 3U) << logged;
        EXPECT_NE(told.front().find(c.told), std::string::npos) << logged;
        // The last line must name the latest refused value and not the one the loop repeated.
        EXPECT_NE(told.back().find(std::string(c.call) + "(0, 0, "), std::string::npos) << logged;
        // 1000 calls in the loop and one after it: with two lines the counts can be 1 and 1000,
        // and a refusal lost or counted twice changes the sum.
        EXPECT_EQ(counted, 1001U) << logged;
    }
}

TEST_F(EntityFunctions, ARemovedEntityReportsNullReference)
{
    // remove() only marks the entity, so isRemoved() is still false within the same run.
    check({{"other.remove()", "undefined"}, {"other.isRemoved()", "false"}});
    // The update takes the entity out of the scene, and clearing the pool drops the references
    // still waiting there, so the native goes while the script global still holds its twin.
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    // The twin outlives its native: isRemoved() still answers, the other functions called here end
    // the script with an error, and the scene counts one entity fewer.
    check({
        {"other.isRemoved()", "true"},
        {"other.position()", "Error: null reference", kEnded},
        {"other.name()", "Error: null reference", kEnded},
        {"scene.entities().length", "2"},
    });
}

TEST_F(EntityFunctions, AnEntityWithoutASceneKeepsItsDepthAndHasNoCamera)
{
    auto model = makeModel<VxModelEntityAsset>("Loose 1");
    model->setAsset(makeModel<VxModelAsset>("Loose"));
    // Made without a scene, so the test owns it and releases it at the end. The functions that
    // would ask the scene have to manage without one: the depth stays 0, the camera is null and
    // the level name is empty.
    auto* loose = new VxEntityAssetCc(model, nullptr);
    define("loose", loose->jsObject());
    check({
        {"loose.globalDepth()", "0", ScriptOutcome::kResult, "loose.setGlobalDepth(5);"},
        {"loose.setGlobalDepth()", "Error: expecting 1 arguments - z", kEnded},
        {"loose.camera()", "null"},
        {"loose.levelName()", "\"\""},
        {"loose.forceInit()", "undefined"},
    });
    EXPECT_EQ(loose->getGlobalZOrder(), 0.0f);
    // Released inside captureLog, which keeps anything logged on the way out of the test's output.
    captureLog([loose] { loose->release(); });
}

// The placed scene (a flat 2D animation on each Crate) with `crate` (the
// first Crate) under `other` (the second).
class PlacedEntityFunctions : public PlacedSceneFunctions {
protected:
    void SetUp() override
    {
        // Only publishes the two Crates; the test of the boxes puts crate under other itself.
        PlacedSceneFunctions::SetUp();
        crate_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Crate")[0]);
        define("crate", crate_->jsObject());
        define("other", scene_->findEntities("Crate")[1]->jsObject());
    }

    // Looks at the first animation component only, and gives null if there is none or if its node
    // is of another type.
    VxPAnimationObject* crateAnimation() const
    {
        for (VxComponent* component : crate_->components()) {
            if (auto* animation = dynamic_cast<VxComponentAnimation*>(component)) {
                return dynamic_cast<VxPAnimationObject*>(animation->animationNode());
            }
        }
        return nullptr;
    }

    VxEntityAssetCc* crate_ = nullptr;
};

TEST_F(PlacedEntityFunctions, BoxesOfAMovedTurnedScaledEntityUnderAMovedParent)
{
    // The local box x 0..2, y -0.5..0.5, z 0; scaled by 2, turned 90 degrees
    // about y ((x, y, z) -> (z, y, -x)), moved by (2, 0, 0): x 2, y -1..1,
    // z -4..0; under the parent moved by (0, 1, 0): y 0..2.
    const std::string helpers = "var r = v => [v.x, v.y, v.z].map(n => Math.round(n * 1000) / 1000 + 0);"
                                "var box = b => r(b.min).concat(r(b.max));";
    // This row places both entities and the rows below measure them as it left them.
    check({{"crate.parent() === other", "true", ScriptOutcome::kResult,
            "other.addChild(crate); other.setPosition(0, 1, 0); crate.setPosition(2, 0, 0);"
            " crate.setRotation(0, 90, 0); crate.setScale(2, 2, 2);"}});
    // r rounds to thousandths, because the turn leaves tiny remainders, and adds 0 to make -0 a 0.
    // The turned box keeps its own half sizes, (1, 0.5, 0) times 2 = (2, 1, 0), along turned axes.
    // Its centre (1, 0, 0) becomes (2, 0, 0) by the scale, (0, 0, -2) by the turn and (2, 0, -2)
    // by the move; the parent adds 1 to y.
    check({
        {"box(crate.localAABB())", "[0, -0.5, 0, 2, 0.5, 0]", ScriptOutcome::kResult, helpers},
        {"box(crate.transformedAABB())", "[2, -1, -4, 2, 1, 0]", ScriptOutcome::kResult, helpers},
        {"box(crate.worldAABB())", "[2, 0, -4, 2, 2, 0]", ScriptOutcome::kResult, helpers},
        {"[crate.transformedOBB()].map(o => [r(o.center), r(o.extents), r(o.xAxis), r(o.zAxis)])[0]",
         "[[2, 0, -2], [2, 1, 0], [0, 0, -1], [1, 0, 0]]", ScriptOutcome::kResult, helpers},
        {"[crate.worldOBB()].map(o => [r(o.center), r(o.extents)])[0]", "[[2, 1, -2], [2, 1, 0]]",
         ScriptOutcome::kResult, helpers},
        {"box(crate.localAABB(1))", "Error: expecting 0 arguments", kEnded, helpers},
    });
}

TEST_F(PlacedEntityFunctions, ColourAndOpacityReachThe2DAnimations)
{
    VxPAnimationObject* animation = crateAnimation();
    ASSERT_NE(animation, nullptr);
    // The image's sprite shows the colour.
    engine::Node* image = animation->nodeAt(0);
    ASSERT_TRUE(image != nullptr && !image->getChildren().empty());
    engine::Node* sprite = image->getChildren().front();
    // The fourth value is an alpha out of 255 and becomes the opacity: 51 / 255 = 0.2.
    check({{"crate.setColor(10, 20, 30, 51)", "undefined"}});
    EXPECT_NEAR(animation->opacity(), 0.2f, 1e-6f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(10, 20, 30));
    // Without an alpha the entity is opaque again; the 0.2 of the call before is not kept.
    check({{"crate.setColor(40, 50, 60)", "undefined"}});
    EXPECT_NEAR(animation->opacity(), 1.0f, 1e-6f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(40, 50, 60));
    // setOpacity takes a fraction, not a value out of 255, and leaves the colour as it was.
    check({{"crate.setOpacity(0.5)", "undefined"}});
    EXPECT_NEAR(animation->opacity(), 0.5f, 1e-6f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(40, 50, 60));
}

// The natives that answer with an array of twins, on twins made just before
// the call. Collections come often: a nursery of one page, and a shrinking
// collection forced before every call. Each round makes new natives (their
// twins young), then the script makes one more object of garbage than the
// round before and reads the array: the first round whose call fills the
// nursery fills it at the call's last allocation, the native's array, and a
// collection there moves the young twins. The array's elements must be the
// twins themselves, and answer.
class NewTwinArrays;

// One function that answers with an array. make and want are plain function pointers, so their
// lambdas capture nothing and reach the scene through the fixture they are given, which is why
// that class is declared ahead.
struct NewTwinsRow {
    const char* name;
    // A script expression giving the array.
    const char* read;
    // Makes one new native of the round.
    void (*make)(NewTwinArrays& test);
    // The natives the array must hold, in its order.
    std::vector<const VxJsObject*> (*want)(NewTwinArrays& test);
};

void PrintTo(const NewTwinsRow& row, std::ostream* os)
{
    *os << row.read;
}

// SetUp fixes the nursery's size and defines the script function round; runRounds then makes
// natives, publishes the expected twins as want, calls round and removes what was made. The makers
// are public because the lambdas of the rows call them, and each notes its native in a list for
// removeMade.
class NewTwinArrays : public EntityFunctions, public testing::WithParamInterface<NewTwinsRow> {
public:
    // The smallest nursery there is.
    static constexpr uint32_t kNurseryBytes = 4096;
    // New natives a round.
    static constexpr int kMadeEachRound = 16;

    VxEntityAssetCc* crate() const { return static_cast<VxEntityAssetCc*>(crate_); }
    VxScreenScene3D* scene() const { return scene_; }

    // A clone of the second Crate under the parent.
    VxEntityCc* cloneUnder(engine::Node* parent)
    {
        // captureLog keeps what cloning logs out of the test's output.
        VxEntityCc* clone = nullptr;
        captureLog([&] { clone = scene_->clone(other_, parent); });
        made_.push_back(clone);
        return clone;
    }
    // A new linker of the scene joining the entities as the scene's own do.
    void link(VxEntityCc* a, VxEntityCc* b)
    {
        // Linkers have a list of their own, since removeMade takes them away in a second pass.
        VxEntityLinkerCc* linker = nullptr;
        captureLog([&] { linker = dynamic_cast<VxEntityLinkerCc*>(scene_->createLinker()); });
        ASSERT_NE(linker, nullptr);
        linker->link(a, b);
        madeLinkers_.push_back(linker);
    }
    // A new entity of the scene's character asset "Barrel 64".
    void addCharacter()
    {
        VxEntityCc* character = nullptr;
        captureLog([&] { character = scene_->createEntity("Barrel 64", scene_, false); });
        ASSERT_NE(character, nullptr);
        made_.push_back(character);
    }
    // A new component of the Crate.
    void addComponent()
    {
        VxComponent* component = nullptr;
        captureLog([&] { component = crate()->addComponent("3D Model", "Made"); });
        ASSERT_NE(component, nullptr);
        madeComponents_.push_back(component);
    }

protected:
    void SetUp() override
    {
        EntityFunctions::SetUp();
        // Equal minimum and maximum keep the nursery from growing when it fills, which would spoil
        // the count of garbage needed.
        JS_SetGCParameter(cx(), JSGC_MIN_NURSERY_BYTES, kNurseryBytes);
        JS_SetGCParameter(cx(), JSGC_MAX_NURSERY_BYTES, kNurseryBytes);
        // Collects once so that the new size is in force before it is checked.
        JS_GC(cx());
        ASSERT_EQ(JS_GetGCParameter(cx(), JSGC_NURSERY_BYTES), kNurseryBytes);
        JS::SetGCNurseryCollectionCallback(cx(), countCollection);
        // kept is a global that each turn overwrites, so every object is really allocated and all
        // but the last are garbage at once. round logs only what is wrong, so an empty log means
        // success. An element is compared with its twin before isRemoved() is called on it.
        ASSERT_EQ(run("var kept;\n"
                      "function round(garbage) {\n"
                      "    for (var i = 0; i < garbage; i++) { kept = {i: i}; }\n"
                      "    var got = " +
                      std::string(GetParam().read) +
                      ";\n"
                      "    if (got.length !== want.length) { log('length ' + got.length + ', not ' + want.length); }\n"
                      "    for (var j = 0; j < got.length; j++) {\n"
                      "        if (got[j] !== want[j]) { log('element ' + j + ' is not its twin'); return; }\n"
                      "        if (got[j].isRemoved()) { log('element ' + j + ' is removed'); return; }\n"
                      "    }\n"
                      "}"),
                  "");
    }

    // The rounds that logged, with their garbage and their log.
    std::string runRounds(int rounds)
    {
        // Tries every amount of garbage from 0 to rounds - 1, since the amount that puts the
        // collection on the array's own allocation is not known beforehand.
        std::string failed;
        for (int garbage = 0; garbage < rounds; ++garbage) {
            // A full collection empties the nursery, so each round starts from the same point and
            // differs from the last by one object of garbage.
            JS::PrepareForFullGC(cx());
            JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
            for (int i = 0; i < kMadeEachRound; ++i) {
                GetParam().make(*this);
            }
            // The scene takes the entities made.
            captureLog([this] { scene_->update(0.0f); });
            // Asked for after the update, when the scene's own lists hold the new entities too.
            const std::vector<const VxJsObject*> wanted = GetParam().want(*this);
            // Twins that have already left the nursery would not be moved by the call, and the
            // round would prove nothing, so that counts as a failure. Older natives in the list
            // are not young, hence the comparison with the number made.
            if (young(wanted) < kMadeEachRound) {
                failed += "garbage " + std::to_string(garbage) + ": the twins made are not young\n";
            }
            wantTwins(wanted);
            // Read just before the call, so that collections caused by the preparation are not
            // counted.
            const int collectedBefore = minorCollections;
            const std::string logged = captureLog([&] {
                JSAutoRealm realm(cx(), host()->global());
                JS::RootedObject global(cx(), host()->global());
                JS::RootedValueArray<1> args(cx());
                args[0].setInt32(garbage);
                host()->callFunction(global, "round", args, false);
            });
            if (!logged.empty()) {
                failed += "garbage " + std::to_string(garbage) + ": " + logged;
            }
            // Counts calls and not collections: a call that collects twice adds one.
            callsCollected_ += minorCollections != collectedBefore ? 1 : 0;
            removeMade();
        }
        return failed;
    }

    // Calls in which the nursery was collected.
    int callsCollected_ = 0;
    // Static because the collector's callback is a plain function and gets no fixture. It runs on
    // from test to test, so only differences of it are used.
    static int minorCollections;

private:
    // The callback is told of the start and the end of a collection; counting the start alone
    // counts each once.
    static void countCollection(JSContext*, JS::GCNurseryProgress progress, JS::GCReason)
    {
        minorCollections += progress == JS::GCNurseryProgress::GC_NURSERY_COLLECTION_START ? 1 : 0;
    }

    // A collection moves surviving objects out of the nursery, so an address inside it shows that
    // the twin has not been through one yet.
    static int young(const std::vector<const VxJsObject*>& natives)
    {
        int count = 0;
        for (const VxJsObject* native : natives) {
            JSObject* twin = native->jsObject();
            count += twin != nullptr && js::gc::IsInsideNursery(reinterpret_cast<js::gc::Cell*>(twin)) ? 1 : 0;
        }
        return count;
    }

    // The global `want`: the natives' twins in order.
    void wantTwins(const std::vector<const VxJsObject*>& natives)
    {
        // The vector is rooted, so the twins stay valid while it grows and while the array is
        // allocated. Setting the property replaces the want of the round before.
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedValueVector twins(cx());
        for (const VxJsObject* native : natives) {
            ASSERT_TRUE(twins.append(twinValue(native)));
        }
        JS::RootedValue array(cx(), JS::ObjectOrNullValue(JS::NewArrayObject(cx(), twins)));
        JS::RootedObject global(cx(), host()->global());
        ASSERT_TRUE(JS_SetProperty(cx(), global, "want", array));
    }

    // The entities go before their linkers, which forget them.
    void removeMade()
    {
        // The update and the clearing of the pool belong to each pass: the entities must be gone
        // before the linkers are asked to go.
        for (std::vector<VxEntityCc*>* made : {&made_, &madeLinkers_}) {
            for (VxEntityCc* entity : *made) {
                entity->remove();
            }
            made->clear();
            captureLog([this] {
                scene_->update(0.0f);
                pool_.clear();
            });
        }
        // These belong to the crate and not to the scene, so they are removed through it, and its
        // update follows to finish the removal. Each round thus starts with the same number of
        // natives.
        for (VxComponent* component : madeComponents_) {
            crate()->removeComponent(component);
        }
        madeComponents_.clear();
        captureLog([this] { crate()->update(0.0f); });
    }

    std::vector<VxEntityCc*> made_;
    std::vector<VxEntityCc*> madeLinkers_;
    std::vector<VxComponent*> madeComponents_;
};

int NewTwinArrays::minorCollections = 0;

namespace {

// Copies any list of native pointers into one of base pointers, keeping the order, which round
// compares element by element.
template <typename Natives>
std::vector<const VxJsObject*> listed(const Natives& natives)
{
    return std::vector<const VxJsObject*>(natives.begin(), natives.end());
}

// Keeps the order of the children and leaves out nodes that are not asset entities, as they have
// no twin to expect.
std::vector<const VxJsObject*> assetsAmong(const std::vector<engine::Node*>& nodes)
{
    std::vector<const VxJsObject*> found;
    for (engine::Node* node : nodes) {
        if (auto* asset = dynamic_cast<VxEntityAssetCc*>(node)) {
            found.push_back(asset);
        }
    }
    return found;
}

// Linkers are left out in case findEntities gives them too: the array of scene.find is expected
// without them.
std::vector<const VxJsObject*> cratesFound(NewTwinArrays& test)
{
    std::vector<const VxJsObject*> found;
    for (VxEntityCc* entity : test.scene()->findEntities("Crate")) {
        if (dynamic_cast<VxEntityLinkerCc*>(entity) == nullptr) {
            found.push_back(entity);
        }
    }
    return found;
}

} // namespace

// 4096 / 16 = 256 rounds, with 0 to 255 objects of garbage. The last makes at least 255 * 16 =
// 4080 bytes, and the sixteen new twins come on top.
TEST_P(NewTwinArrays, HoldTheirTwinsThroughTheCollectionsOfTheCall)
{
    // Objects of 16 bytes at the least: the garbage grows past the nursery.
    EXPECT_EQ(runRounds(static_cast<int>(kNurseryBytes / 16)), "");
    // Without a collection in at least one call the rounds would pass and show nothing.
    EXPECT_GT(callsCollected_, 0);
}

// Each row pairs a script expression with the native list it must match, read afresh every round.
// The two rows about links make a clone and a linker each time, so the clone and the linker are
// the new twins in turn. The separate name is there because an expression cannot serve as a test
// name.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewTwinArrays,
    testing::Values(NewTwinsRow{"linkedEntities", "crate.linkedEntities()",
                                [](NewTwinArrays& test) { test.link(test.crate(), test.cloneUnder(test.scene())); },
                                [](NewTwinArrays& test) { return listed(test.crate()->linkedEntities()); }},
                    NewTwinsRow{"components", "crate.components()", [](NewTwinArrays& test) { test.addComponent(); },
                                [](NewTwinArrays& test) { return listed(test.crate()->components()); }},
                    NewTwinsRow{"children", "crate.children()",
                                [](NewTwinArrays& test) { test.cloneUnder(test.crate()); },
                                [](NewTwinArrays& test) { return assetsAmong(test.crate()->getChildren()); }},
                    NewTwinsRow{"find", "scene.find('Crate')",
                                [](NewTwinArrays& test) { test.cloneUnder(test.scene()); }, cratesFound},
                    NewTwinsRow{"characters", "scene.characters()", [](NewTwinArrays& test) { test.addCharacter(); },
                                [](NewTwinArrays& test) { return listed(test.scene()->characters()); }},
                    NewTwinsRow{"entities", "scene.entities()",
                                [](NewTwinArrays& test) { test.cloneUnder(test.scene()); },
                                [](NewTwinArrays& test) { return listed(test.scene()->entities()); }},
                    NewTwinsRow{"entityLinkers", "Linker.entityLinkers(crate)",
                                [](NewTwinArrays& test) { test.link(test.crate(), test.cloneUnder(test.scene())); },
                                [](NewTwinArrays& test) { return listed(VxEntityLinkerCc::linkersOf(test.crate())); }}),
    [](const testing::TestParamInfo<NewTwinsRow>& info) { return std::string(info.param.name); });
