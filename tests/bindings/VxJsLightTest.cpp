// The light classes Sun, Point Light and Spot Light on the light entities of
// a running scene: `sun`, `lamp` (point light) and `spot` as script globals.

#include "bindings/VxJsLight.h"

#include "ScriptSceneFixture.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLightSun.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/entities/VxEntityPointLightCc.h"
#include "scene3d/entities/VxEntitySpotLightCc.h"

#include <algorithm>

// Builds one entity of each light class through the scene and defines their script twins as
// globals. The tests change a light by script, then read the engine light or the entity through
// the C++ pointers.
class LightFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        SceneFunctions::SetUp();
        // The attributes are set on the models before buildEntity, so the lights start with a
        // range of 7 and a cut-off angle of 30, which the first getter rows expect. The casts are
        // unchecked: the attribute must exist under that name and hold a float.
        auto lamp = makeModel<VxModelEntityPointLight>("Lamp");
        static_cast<VxAttributeFloat*>(lamp->attribute("Range"))->setValue(7.0f, true);
        auto spot = makeModel<VxModelEntitySpotLight>("Spot");
        static_cast<VxAttributeFloat*>(spot->attribute("Cut Off Angle"))->setValue(30.0f, true);
        static_cast<VxAttributeFloat*>(spot->attribute("Range"))->setValue(7.0f, true);
        captureLog([&] {
            sun_ = dynamic_cast<VxEntityLightSunCc*>(
                scene_->buildEntity(makeModel<VxModelLightSun>("Sun"), nullptr, 0, true));
            lamp_ = dynamic_cast<VxEntityPointLightCc*>(scene_->buildEntity(lamp, nullptr, 0, true));
            spot_ = dynamic_cast<VxEntitySpotLightCc*>(scene_->buildEntity(spot, nullptr, 0, true));
            scene_->update(0.0f);
        });
        // dynamic_cast yields null for an entity of another class, so this stops the test before
        // jsObject is called on it.
        ASSERT_TRUE(sun_ && lamp_ && spot_);
        // The lamp hangs directly under the scene, with no parent between that could move it. The
        // placement rows rely on this when they expect position and worldPosition to be equal.
        ASSERT_EQ(lamp_->getParent(), scene_);
        define("sun", sun_->jsObject());
        define("lamp", lamp_->jsObject());
        define("spot", spot_->jsObject());
    }

    // The scene's next frame; the entities it lets go are released.
    void frame()
    {
        // The order counts: update takes removed entities out of the scene, then clearing the pool
        // drops the references still waiting there. After that the twins are empty.
        captureLog([this] {
            scene_->update(0.0f);
            pool_.clear();
        });
    }

    void TearDown() override
    {
        if (top_ == nullptr) {
            // The test let the scene go.
            top_ = engine::Scene::create();
            // create gives an autoreleased scene; retain adds a counted reference like the one the
            // test gave up with its release.
            top_->retain();
        }
        SceneFunctions::TearDown();
    }

    // None of the three pointers owns its entity. After a removal and a frame they may be compared
    // but no longer followed.
    VxEntityLightSunCc* sun_ = nullptr;
    VxEntityPointLightCc* lamp_ = nullptr;
    VxEntitySpotLightCc* spot_ = nullptr;
};

TEST_F(LightFunctions, AnglesBeyondAFullTurnAreFoldedAndOthersKept)
{
    struct Case {
        engine::Vec3 given;
        engine::Vec3 folded;
    };
    // The expected values follow one pattern: the remainder by 360, moved one full turn against
    // its sign. 370 leaves 10 and becomes -350, -725 leaves -5 and becomes 355, and 720 leaves 0
    // and becomes -360. Exactly 360 or -360 is not beyond a full turn and stays.
    for (const Case& c : {Case{{370, -370, 90}, {-350, 350, 90}}, Case{{360, -360, 0}, {360, -360, 0}},
                          Case{{720, -725, 361}, {-360, 355, -359}}}) {
        EXPECT_EQ(VxJsLight::foldRotation(c.given), c.folded);
    }
    for (const char* light : {"sun", "lamp", "spot"}) {
        const std::string l(light);
        // A row's fourth field is script that runs before the expression, and the light keeps its
        // state from row to row: q is read in a row that sets nothing, so it shows the quaternion
        // of the row before. Its components are read one by one because the object prints as
        // empty. Vectors are read leniently: a missing component counts as 0, and a number or
        // string gives all zeros.
        check({
            {l + ".rotation()", "JSVec3{x: -350, y: 350, z: 90}", ScriptOutcome::kResult,
             l + ".setRotation({x: 370, y: -370, z: 90});"},
            {l + ".rotation()", "JSVec3{x: 360, y: -360, z: 0}", ScriptOutcome::kResult,
             l + ".setRotation({x: 360, y: -360, z: 0});"},
            {l + ".rotation()", "JSVec3{x: 0, y: 0, z: 0}", ScriptOutcome::kResult, l + ".setRotation(5);"},
            {l + ".rotationQuat()", "Quaternion{}", ScriptOutcome::kResult,
             l + ".setRotationQuat({x: 0, y: 0, z: 1, w: 0});"},
            {"[q.x, q.y, q.z, q.w]", "[0, 0, 1, 0]", ScriptOutcome::kResult, "var q = " + l + ".rotationQuat();"},
            // A quaternion that cannot be read turns the light back to the identity.
            {l + ".setRotationQuat(5)", "[Quaternion] Error parsing arguments", kWentOn},
            {"[q.x, q.y, q.z, q.w]", "[0, 0, 0, 1]", ScriptOutcome::kResult, "var q = " + l + ".rotationQuat();"},
            {l + ".color()", "JSVec3{x: 1, y: 0.5, z: 0}", ScriptOutcome::kResult, l + ".setColor({x: 1, y: 0.5});"},
            {l + ".color()", "JSVec3{x: 0, y: 0, z: 0}", ScriptOutcome::kResult, l + ".setColor('red');"},
            // No limit on the intensity, whatever the message says.
            {l + ".intensity()", "2", ScriptOutcome::kResult, l + ".setIntensity(2);"},
            {l + ".rotation(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".rotationQuat(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".color(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".intensity(1)", "Error: expecting 0 arguments", kEnded},
        });
    }
}

TEST_F(LightFunctions, TheSunAimsItsLightAndColoursIt)
{
    // Taken before the script turns the sun, as the later check measures the change and not a
    // fixed direction.
    const engine::Vec3 before = sun_->light()->worldDirection();
    // Setters return undefined, so their effect is checked on the light below. The last row
    // borrows the lamp's function for the sun: the receiver's class is checked before anything is
    // read from it.
    check({
        {"sun.setRotation({x: 90, y: 0, z: 0})", "undefined"},
        {"sun.setColor({x: 0.25, y: 0.5, z: 2})", "undefined"},
        {"sun.setIntensity(3)", "undefined"},
        {"sun.setRotation()", "Error: expecting 1 argument - Vec3 rotation", kEnded},
        {"sun.setRotationQuat()", "Error: expecting 1 argument - Quaternion rotation", kEnded},
        {"sun.setColor(1, 2)", "Error: expecting 1 arguments - Vec3 color", kEnded},
        {"sun.setIntensity()", "Error: expecting 1 argument - number intensity", kEnded},
        // The functions of the placed lights are not the sun's.
        {"sun.position", "undefined"},
        {"lamp.range.call(sun)", "TypeError: Point Light.prototype.range called on incompatible Sun", kEnded},
    });
    // No scene frame runs here, so the light is updated by hand to bring its world direction up to
    // the new rotation.
    sun_->light()->update(0.0f);
    // A quarter turn moves the tip of a unit vector lying across the axis by about 1.41. The limit
    // of 0.5 therefore shows a clear turn and leaves room for other starting directions.
    EXPECT_GT((sun_->light()->worldDirection() - before).length(), 0.5f);
    EXPECT_EQ(sun_->light()->color(), engine::Vec3(0.25f, 0.5f, 2.0f));
    EXPECT_EQ(sun_->light()->intensity(), 3.0f);
    // The sun passes its rotation to the light and leaves its own node unturned. The placed lights
    // differ: there the entity turns and carries the light along.
    EXPECT_EQ(sun_->getRotation3D(), engine::Vec3(0, 0, 0));
}

TEST_F(LightFunctions, PointAndSpotLightsArePlacedShownAndTuned)
{
    for (const char* light : {"lamp", "spot"}) {
        const std::string l(light);
        // range is read as 7 before a row changes it, so that row must come first. A negative
        // range is kept as given, setVisible takes any value by its truth, and setWorldPosition(4)
        // puts the light at the origin.
        check({
            {l + ".position()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult,
             l + ".setPosition({x: 1, y: 2, z: 3});"},
            {l + ".worldPosition()", "JSVec3{x: 1, y: 2, z: 3}"},
            {l + ".position()", "JSVec3{x: 0, y: 0, z: 0}", ScriptOutcome::kResult, l + ".setWorldPosition(4);"},
            {l + ".position()", "JSVec3{x: -1, y: 0, z: 0.5}", ScriptOutcome::kResult,
             l + ".setWorldPosition({x: -1, z: 0.5});"},
            {l + ".isVisible()", "false", ScriptOutcome::kResult, l + ".setVisible(false);"},
            {l + ".isVisible()", "true", ScriptOutcome::kResult, l + ".setVisible(1);"},
            {l + ".range()", "7"},
            {l + ".range()", "-4", ScriptOutcome::kResult, l + ".setRange(-4);"},
            {l + ".position(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".worldPosition(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".setPosition()", "Error: expecting 1 arguments - position", kEnded},
            {l + ".setWorldPosition(1, 2)", "Error: expecting 1 arguments - position", kEnded},
            {l + ".setRotation(1, 2, 3)", "Error: expecting 1 arguments - rotation", kEnded},
            {l + ".setRotationQuat()", "Error: expecting 1 arguments - rotation", kEnded},
            {l + ".isVisible(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".setVisible()", "Error: expecting 1 arguments - visibility", kEnded},
            {l + ".range(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".setRange()", "Error: expecting 1 arguments - range", kEnded},
            {l + ".remove(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".isRemoved(1)", "Error: expecting 0 arguments", kEnded},
            {l + ".isRemoved()", "false"},
        });
    }
    // Comma expressions pack several setters into one row, whose result is the last call's
    // undefined. They leave the state that the C++ checks below read. The angle 200 is kept
    // without a limit.
    check({
        {"lamp.setColor()", "Error: expecting 1 arguments - color (Vec3)", kEnded},
        {"lamp.setIntensity()", "Error: expecting 1 arguments - intensity (0-1)", kEnded},
        {"spot.setColor()", "Error: expecting 1 arguments - rotation", kEnded},
        {"spot.setIntensity()", "Error: expecting 1 arguments - rotation", kEnded},
        {"spot.cutOffAngle()", "30"},
        {"spot.cutOffAngle()", "200", ScriptOutcome::kResult, "spot.setCutOffAngle(200);"},
        {"spot.cutOffAngle(1)", "Error: expecting 0 arguments", kEnded},
        {"spot.setCutOffAngle()", "Error: expecting 1 arguments - angle", kEnded},
        {"lamp.cutOffAngle", "undefined"},
        {"spot.cutOffAngle.call(lamp)",
         "TypeError: Spot Light.prototype.cutOffAngle called on incompatible Point Light", kEnded},
        {"(lamp.setColor({x: 1, y: 0, z: 0.5}), lamp.setIntensity(2), lamp.setVisible(false))", "undefined"},
        {"(spot.setRotation({x: 90, y: 0, z: 0}), spot.setColor({x: 0, y: 1, z: 0}))", "undefined"},
    });
    EXPECT_EQ(lamp_->light()->color(), engine::Vec3(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(lamp_->light()->intensity(), 2.0f);
    EXPECT_EQ(lamp_->light()->range(), -4.0f);
    EXPECT_EQ(spot_->light()->color(), engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(spot_->light()->cutOffAngle(), 200.0f);
    // The script's last position was -1, 0, 0.5, and the node stands at -50, 0, 25: one script
    // unit is 50 engine units here.
    EXPECT_EQ(lamp_->getPosition3D(), engine::Vec3(-50.0f, 0.0f, 25.0f));
    // The entity carries its light: hidden, it goes dark; turned, its light turns along.
    frame();
    // The spot's light is updated by hand after the frame, so its world direction is current when
    // it is read.
    spot_->light()->update(0.0f);
    EXPECT_FALSE(lamp_->light()->isVisible());
    // The script turned the spot 90 degrees about x, which carries a direction along -z to +y, so
    // y is 1. The small tolerance covers the rounding of sine and cosine.
    EXPECT_NEAR(spot_->light()->worldDirection().y, 1.0f, 1e-5f);
}

TEST_F(LightFunctions, ARemovedLightGoesAtTheNextFrameAndItsTwinEmpties)
{
    // Both removals run first, yet isRemoved is still false in the same script: remove only marks
    // the light until the next frame.
    check({{"spot.isRemoved()", "false", ScriptOutcome::kResult, "spot.remove(); lamp.remove();"}});
    frame();
    // The entities may be gone by now, so their addresses are compared and never followed.
    EXPECT_TRUE(std::none_of(scene_->entities().begin(), scene_->entities().end(),
                             [this](VxEntityCc* e) { return e == lamp_ || e == spot_; }));
    for (const char* light : {"lamp", "spot"}) {
        const std::string l(light);
        // isRemoved still answers on an empty twin. The calls below have the right number of
        // arguments, so the error they give comes from the missing light and not from the argument
        // check.
        std::vector<Row> rows = {{l + ".isRemoved()", "true"}};
        for (const char* call : {"position()", "worldPosition()", "setPosition({})", "setWorldPosition({})",
                                 "rotation()", "rotationQuat()", "setRotation({})", "setRotationQuat(new Quaternion())",
                                 "isVisible()", "setVisible(true)", "color()", "setColor({})", "intensity()",
                                 "setIntensity(1)", "range()", "setRange(1)", "remove()"}) {
            rows.push_back({l + "." + call, "Error: null reference", kEnded});
        }
        check(rows);
    }
    // These two exist on the spot alone and so stay out of the shared list.
    check({{"spot.cutOffAngle()", "Error: null reference", kEnded},
           {"spot.setCutOffAngle(1)", "Error: null reference", kEnded}});
    // The scene goes with its sun; the kept twin is empty.
    captureLog([this] {
        // The scene leaves the stage before its reference is dropped, and the pool is cleared
        // last, since it may hold the final references. The null in top_ tells TearDown to supply
        // another scene.
        top_->onExit();
        top_->release();
        top_ = nullptr;
        pool_.clear();
    });
    // The list is shorter than the one above because the sun has no position, visibility, range or
    // removal functions.
    for (const char* call : {"rotation()", "rotationQuat()", "setRotation({})", "setRotationQuat(new Quaternion())",
                             "color()", "setColor({})", "intensity()", "setIntensity(1)"}) {
        check({{std::string("sun.") + call, "Error: null reference", kEnded}});
    }
}
