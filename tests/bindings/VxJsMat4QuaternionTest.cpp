/*
 * Pins down what scripts get from the matrix and quaternion functions: values, argument counts,
 * error texts and the handling of wrong input. Most cases are table rows pairing a script
 * expression with the text it must give, and check() passes them to the shared table checker. Two
 * tests run a whole update() and compare the log instead, because the order of a warning and an
 * error, or carrying on after a warning, shows up only there. The messages are compared as exact
 * text, so rewording one in the bindings breaks its row.
 */
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"

#include <vector>

namespace {

using Row = ScriptCallRow;
constexpr ScriptOutcome kResult = ScriptOutcome::kResult;
// Marks a row whose text is the error that ends the script; a row that leaves the outcome out
// gives the printed value of the expression.
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;

// Elements run column by column, so a translation sits at indices 12 to 14: createTranslation(1,
// 2, 3) differs from this text only in the 1, 2, 3 before the final 1.
const char* const kIdentity = "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]";

} // namespace

class Mat4AndQuaternion : public ScriptHostTest {
protected:
    // The checker gets a function that runs a script, not a finished result, so that it can run
    // the rows through this fixture's runLoneComponent.
    void check(const std::vector<Row>& rows)
    {
        checkCallRows(host(), rows, [this](const std::string& script) { return runLoneComponent(script); });
    }
};

// Methods on a matrix multiply on the right: translate(1, 2, 3) followed by scale(2, 2, 2) keeps
// 1, 2, 3 in the last column, where scaling from the left would give 2, 4, 6. Points pick up the
// translation and vectors don't. The rotation angle is in radians, and its result is rounded
// because the computed cosine of a quarter turn isn't exactly 0. The first orthographic element is
// 2 / (right - left), here 2 / (2 - 0) = 1.
TEST_F(Mat4AndQuaternion, Mat4)
{
    // Three kinds of bad call stay distinct here: a wrong count ends the script with that
    // function's own text, the bare prototype quietly gives undefined, and a Quaternion as the
    // receiver is a TypeError.
    check({
        {"new Mat4().arr", kIdentity},
        {"Mat4().arr", kIdentity},
        {"Mat4.createTranslation(1, 2, 3).arr", "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1]"},
        {"Mat4.transformPoint(Mat4.createTranslation(1, 2, 3), new JSVec3(0, 0, 0))", "JSVec3{x: 1, y: 2, z: 3}"},
        {"Mat4.transformVector(Mat4.createTranslation(1, 2, 3), {x: 0, y: 0, z: 0})", "JSVec3{x: 0, y: 0, z: 0}"},
        {"Mat4.multiply(Mat4.createTranslation(1, 0, 0), Mat4.createTranslation(0, 2, 0)).arr",
         "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 0, 1]"},
        {"Mat4.inverse(Mat4.createTranslation(1, 2, 3)).arr", "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1]"},
        // A singular matrix comes back unchanged.
        {"(function () { var m = new Mat4(); m.scale(0, 1, 1); return Mat4.inverse(m).arr; })()",
         "[0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]"},
        {"(function () { var m = new Mat4(); m.translate(1, 2, 3); m.scale(2, 2, 2); return m.arr; })()",
         "[2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1]"},
        {"(function () { var m = new Mat4(); m.rotate(0, 0, 1, Math.PI / 2); return m.arr.slice(0, 6).map(Math.round);"
         " })()",
         "[0, 1, 0, 0, -1, 0]"},
        {"Mat4.createOrthographic(0, 2, 0, 2, -1, 1).arr[0]", "1"},
        {"Mat4.createRotation(Quaternion.fromEuler(0, 0, 0)).arr", kIdentity},
        {"Mat4.createIdentity().arr", kIdentity},
        {"Mat4.prototype.rotate.length", "3"},
        // Assigning the accessor changes nothing, strict or not.
        {"(function () { 'use strict'; var m = new Mat4(); m.arr = []; return m.arr; })()", kIdentity},
        // The bare prototype has no matrix: silently nothing.
        {"Mat4.prototype.arr", "undefined"},
        {"Mat4.prototype.translate(1, 2, 3)", "undefined"},
        {"new Mat4().rotate(1, 2, 3)", "Error: expecting 4 arguments, xyz axis and angle", kEnded},
        {"new Mat4().translate(1)", "Error: expecting 3 arguments, xyz position", kEnded},
        {"new Mat4().scale()", "Error: expecting 3 arguments, xyz scale", kEnded},
        {"Mat4.createOrthographic(1)", "Error: expecting 6 argument - left, right, bottom, top, near, far", kEnded},
        {"Mat4.createTranslation()", "Error: expecting 3 arguments - x,y,z for position", kEnded},
        {"Mat4.createRotation()", "Error: expecting 1 argument - Quaternion", kEnded},
        {"Mat4.createIdentity(1)", "Error: expecting 0 arguments", kEnded},
        {"Mat4.multiply(new Mat4())", "Error: wrong number of arguments: 1, was expecting 2", kEnded},
        {"Mat4.transformPoint(new Mat4())", "Error: expecting 2 argument - Mat4 and Vec3", kEnded},
        {"Mat4.transformVector()", "Error: expecting 2 argument - Mat4 and Vec3", kEnded},
        {"Mat4.inverse()", "Error: expecting 1 argument - Mat4", kEnded},
        {"Mat4.transformPoint(new Mat4(), 5)", "Error: Error processing arguments", kEnded},
        {"Mat4.translate", "undefined"},
        {"new Mat4().translate.call(new Quaternion(), 1, 2, 3)",
         "TypeError: Mat4.prototype.translate called on incompatible Quaternion", kEnded},
    });
}

TEST_F(Mat4AndQuaternion, AMatrixArgumentThatIsNoMat4WarnsThenFails)
{
    // The bad matrix comes second, alone and first in turn. Where both arguments are plain objects
    // there is still a single warning.
    for (const char* call : {"Mat4.multiply(new Mat4(), {})", "Mat4.inverse([])", "Mat4.transformPoint({}, {})"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(runLoneComponent(std::string("function update() {\nvar r = ") + call + ";\nlog('on'); }"),
                  scriptErrorLine(2, "input is not Mat4") + "\n" +
                      scriptErrorLine(2, "Error: Error processing arguments") + "\n");
    }
}

// Euler angles go in and come out in degrees, but Quaternion.angle answers in radians: a 90 degree
// turn gives 1.5708. A quaternion and its negative are the same rotation, so the angle between
// them is 0. inverse() reports success as a boolean, and the all-zero quaternion, which has no
// inverse, gives false and stays as it was.
TEST_F(Mat4AndQuaternion, Quaternion)
{
    // A quarter turn about y. Halfway to it slerp must give 45 degrees, and multiplied by itself
    // it must match a turn of 180.
    const std::string turn = "Quaternion.fromEuler(0, 90, 0)";
    // Angles to a hundredth, Euler angles to whole degrees.
    const std::string rounded = "(function (v) { return [v.x, v.y, v.z].map(Math.round); })";
    // Writing q.x in strict mode neither throws nor changes the value. The getter that logs 'read'
    // is a probe: were the second argument touched after the first had failed, an extra log line
    // would spoil the expected output.
    check({
        {"(function () { var q = new Quaternion(); return [q.x, q.y, q.z, q.w]; })()", "[0, 0, 0, 1]"},
        {"(function () { var q = Quaternion(); return [q.x, q.w]; })()", "[0, 1]"},
        {"(function () { 'use strict'; var q = new Quaternion(); q.x = 5; return q.x; })()", "0"},
        {"(function () { var q = new Quaternion(); return [q.inverse(), q.w]; })()", "[true, 1]"},
        {"(function () { var q = Quaternion.multiply({x: 0, y: 0, z: 0, w: 0}, new Quaternion());"
         " return [q.inverse(), q.w]; })()",
         "[false, 0]"},
        {rounded + "(" + turn + ".toEuler())", "[0, 90, 0]"},
        {rounded + "(Quaternion.fromEuler(10, 20, 30).toEuler())", "[10, 20, 30]"},
        {"Math.round(Quaternion.angle(" + turn + ", " + turn + ") * 100) / 100", "0"},
        {"Quaternion.angle(new Quaternion(), " + turn + ")", "1.5708"},
        {"Quaternion.angle({x: 0, y: 0, z: 0, w: 1}, {x: 0, y: 0, z: 0, w: -1})", "0"},
        {rounded + "(Quaternion.slerp(new Quaternion(), " + turn + ", 0.5).toEuler())", "[0, 45, 0]"},
        {"Quaternion.lerp(new Quaternion(), new Quaternion(), 0.5).w", "1"},
        {"Math.round(Quaternion.angle(Quaternion.multiply(" + turn + ", " + turn +
             "), Quaternion.fromEuler(0, 180, 0)) * 100) / 100",
         "0"},
        // Equal points: the identity, finite.
        {"(function () { var q = Quaternion.lookAt({x: 1, y: 1, z: 1}, {x: 1, y: 1, z: 1}); return [q.x, q.w]; })()",
         "[0, 1]"},
        {"Quaternion.lookAt().w", "1"},
        {"Quaternion.lookAt({x: 0, y: 0, z: 1}, {x: 0, y: 0, z: 0}).w", "1"},
        {"Quaternion.lookAt(1, 2)", "Error: parsing arguments error", kEnded},
        {"Quaternion.fromEuler(1, 2)", "Error: expecting 3 arguments - x,y,z for euler angles ", kEnded},
        {"Quaternion.multiply()", "Error: expecting 2 arguments, two Quternions", kEnded},
        {"Quaternion.angle(1)", "Error: expecting 2 arguments, two Quternions", kEnded},
        {"Quaternion.slerp(1, 2)",
         "Error: expecting 3 arguments, two Quternions and interpolation coefficient (number)", kEnded},
        {"Quaternion.lerp()", "Error: expecting 3 arguments, two Quternions and interpolation coefficient (number)",
         kEnded},
        {"new Quaternion().inverse(1)", "Error: expecting 0 arguments", kEnded},
        {"new Quaternion().toEuler(1)", "Error: expecting 0 arguments", kEnded},
        {"Quaternion.multiply({x: NaN, y: 0, z: 0, w: 1}, new Quaternion())",
         "Error: [Quaternion] Error parsing arguments", kEnded},
        {"Quaternion.angle(5, new Quaternion())", "Error: [Quaternion] Error parsing arguments", kEnded},
        // The second quaternion is not read after the first failed.
        {"Quaternion.multiply(5, {get x() { log('read'); return 0; }})", "Error: [Quaternion] Error parsing arguments",
         kEnded},
        {"Quaternion.prototype.x", "undefined"},
        {"Quaternion.prototype.toEuler()", "undefined"},
    });
}

TEST_F(Mat4AndQuaternion, ACreateRotationThatWarnsStillGivesTheIdentity)
{
    // The text is the one that ends the script in Quaternion.multiply, but without the "Error: "
    // prefix: here it is just a warning, so the third line still runs and logs the identity.
    EXPECT_EQ(runLoneComponent("function update() {\nvar m = Mat4.createRotation('no');\nlog(m.arr.join(','));\n}"),
              scriptErrorLine(2, "[Quaternion] Error parsing arguments") +
                  "\nJS Log: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1 \n");
}
