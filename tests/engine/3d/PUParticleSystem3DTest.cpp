// The particle effects of effect and material scripts: what each emitter and
// affector does to the particles, what is not read and what is refused, the
// cap on live particles, starting and stopping.

#include "engine/3d/PUParticleSystem3D.h"
#include "engine/3d/particle/PUScriptLog.h"
#include "engine/3d/particle/PUScriptReader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The default length of an update in seconds; a case of 5 steps therefore covers half a second.
constexpr float kStep = 0.1f;
// 90 degrees in radians. Scripts give angles in degrees, while a particle's rotation is compared
// in radians.
constexpr float kHalfPi = 1.5707963f;

// The log sink is a plain function without state of its own, so the lines it gets are collected in
// this variable. SetUp empties it, and some tests empty it again midway to look only at what
// follows.
std::vector<std::string> s_lines;

void keepLine(const char* text)
{
    s_lines.emplace_back(text);
}

// An effect script of one system with one technique holding `body`.
std::string effect(const std::string& body)
{
    return "system test\n{\n    technique\n    {\n" + body + "\n    }\n}\n";
}

// The line (from 1) of the first line of `text` holding `what`.
int lineOf(const std::string& text, const std::string& what)
{
    const std::size_t at = text.find(what);
    // Counts the line breaks before the match and adds one. A piece that is not in the text gives
    // 0, which is no real line number, so a wrong search text makes the log check fail instead of
    // pass by chance.
    return at == std::string::npos ? 0 : static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

// Gives each test an empty temporary folder as the only search path and collects the log lines.
// Effects are written there as real files and loaded by path, so reading, line numbers and
// refusals are tested through the same entry point that the engine uses.
class PUParticleSystem3DTest : public testing::Test {
protected:
    void SetUp() override
    {
        s_lines.clear();
        setLogSink(keepLine);
        // The search paths belong to the shared FileUtils instance, so the old ones are kept here
        // for TearDown to put back.
        searchPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({folder_.path()});
        // The folder has to exist before make() writes a script into it. The path is joined
        // without a slash, so path() must end in one.
        ASSERT_TRUE(FileUtils::createDirectories(folder_.path() + "data/effects"));
    }
    void TearDown() override
    {
        // Clearing the pool first destroys the systems a test left behind while the log sink is
        // still set. It also takes their particles out of the count over all effects, which the
        // last test expects to start at 0.
        AutoreleasePool::getCurrent()->clear();
        FileUtils::getInstance()->setSearchPaths(searchPaths_);
        setLogSink(nullptr);
    }

    // The effect of the script text, written as data/effects/<name>.pu; started unless told.
    PUParticleSystem3D* make(const std::string& text, const std::string& name = "test", bool start = true)
    {
        EXPECT_TRUE(testsupport::writeFile(folder_.path() + "data/effects/" + name + ".pu", text));
        // The material script named here exists only in tests that write it. An effect that names
        // no material loads without a word about it, which the effect cases rely on when they
        // expect an empty log.
        PUParticleSystem3D* system = PUParticleSystem3D::create("data/effects/" + name + ".pu", "pu_example.material");
        // A refused effect comes back as null and is passed on as it is, so a test can either
        // expect the refusal or stop at its own ASSERT_NE. The pointer belongs to the autorelease
        // pool, so a test that clears the pool must retain it first.
        if (system != nullptr && start) {
            system->startParticleSystem();
        }
        return system;
    }
    // Steps the simulation by hand instead of by a clock, so the ages and counts are the same on
    // every run. A step is taken even if the system was never started, which the stopping test
    // uses.
    static void run(PUParticleSystem3D* system, int steps, float step = kStep)
    {
        for (int i = 0; i < steps; ++i) {
            system->update(step);
        }
    }
    // Whether a log line holds every one of the pieces.
    static bool told(std::initializer_list<std::string> pieces)
    {
        // The pieces must all be in one and the same line, in any order. This ties a message to
        // its place: a line with the right number and another with the right words do not count as
        // a match.
        return std::any_of(s_lines.begin(), s_lines.end(), [&](const std::string& line) {
            return std::all_of(pieces.begin(), pieces.end(),
                               [&](const std::string& piece) { return line.find(piece) != std::string::npos; });
        });
    }
    static std::string where(const std::string& name, int line)
    {
        return "data/effects/" + name + ".pu:" + std::to_string(line) + ":";
    }
    static std::string allLines()
    {
        // Joins the collected lines for failure messages, so a failed check shows what was logged
        // instead.
        std::string all;
        for (const std::string& line : s_lines) {
            all += line + "\n";
        }
        return all;
    }

    testsupport::TempFolder folder_;
    std::vector<std::string> searchPaths_;
};

// ---------------------------------------------------------------------------
// Each emitter and affector, by what it does to the particles.

struct EffectCase {
    // Also becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const char* body; // the technique's statements
    // Counted in steps of kStep.
    int steps;
    // Gets the particles of the only technique after the last step and returns a message that says
    // what is off.
    std::function<testing::AssertionResult(const std::vector<PUParticle>&)> check;
};

// GoogleTest finds this function by its argument type and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

// Checks a condition on the particles in turn and describes the first one that breaks it. An empty
// list is a failure, because otherwise an emitter that emits nothing would pass whatever the
// condition says.
testing::AssertionResult every(const std::vector<PUParticle>& particles,
                               const std::function<bool(const PUParticle&)>& holds, const char* what)
{
    if (particles.empty()) {
        return testing::AssertionFailure() << "no particles";
    }
    for (std::size_t i = 0; i < particles.size(); ++i) {
        if (!holds(particles[i])) {
            const PUParticle& p = particles[i];
            return testing::AssertionFailure()
                   << "particle " << i << " is not " << what << ": position " << p.position.x << " " << p.position.y
                   << " " << p.position.z << ", velocity " << p.velocity.x << " " << p.velocity.y << " " << p.velocity.z
                   << ", age " << p.age << ", width " << p.width << ", colour " << p.colour.r << " " << p.colour.g
                   << " " << p.colour.b << " " << p.colour.a << ", rotation " << p.rotation;
        }
    }
    return testing::AssertionSuccess();
}

bool near(float a, float b, float tolerance = 1e-3f)
{
    // A NaN on either side makes the comparison false, so a broken value fails the check instead
    // of slipping through.
    return std::fabs(a - b) <= tolerance;
}

// The spread of a coordinate over the particles.
float spread(const std::vector<PUParticle>& particles, float Vec3::*axis)
{
    // The start values lie the wrong way round, so the first particle replaces both. Without
    // particles the result is about -2e9, which fails the minimum spreads asked for below.
    float low = 1e9f;
    float high = -1e9f;
    for (const PUParticle& p : particles) {
        low = std::min(low, p.position.*axis);
        high = std::max(high, p.position.*axis);
    }
    return high - low;
}

// One row for each emitter, affector or setting under test. Where movement or growth is exact, the
// expected value is worked out from the particle's own age, so a row holds for old and new
// particles alike and does not depend on when they were emitted.
const EffectCase kEffectCases[] = {
    {"PointEmitsFromItsPositionAlongItsDirection",
     "emitter Point { \n position 1 2 3\n emission_rate 20\n time_to_live 10\n velocity 2\n direction 1 0 0\n"
     " angle 0\n }",
     5,
     [](const std::vector<PUParticle>& ps) {
         // Half a second at 20 per second makes 10 particles. Nine are accepted too, since the
         // steps of 0.1 s add up in floating point and the last particle can fall just short.
         if (ps.size() < 9 || ps.size() > 10) {
             return testing::AssertionFailure() << ps.size() << " particles after 0.5 s at 20 per second";
         }
         return every(
             ps,
             [](const PUParticle& p) {
                 // With angle 0 the direction is exact, so a particle aged 0.3 s must be at x = 1
                 // + 2 * 0.3 = 1.6, with y and z unchanged.
                 return near(p.position.x, 1 + 2 * p.age) && near(p.position.y, 2) && near(p.position.z, 3) &&
                        near(p.velocity.x, 2) && near(p.velocity.y, 0);
             },
             "moving from the point along x");
     }},
    {"BoxSpreadsOverItsBox",
     "emitter Box {\n box_width 2\n box_height 4\n box_depth 6\n velocity 0\n emission_rate 200\n time_to_live 10\n }",
     5,
     [](const std::vector<PUParticle>& ps) {
         const testing::AssertionResult inside = every(
             ps,
             [](const PUParticle& p) {
                 // The box lies around the origin, so the limits are half of its width, height and
                 // depth: 1, 2 and 3.
                 return std::fabs(p.position.x) <= 1 && std::fabs(p.position.y) <= 2 && std::fabs(p.position.z) <= 3;
             },
             "inside the box");
         if (!inside) {
             return inside;
         }
         // Being inside the box would also hold if the particles all started in its middle. About
         // 100 particles must therefore reach over 4 of the 6 units in z and 1 of the 2 in x.
         if (spread(ps, &Vec3::z) < 4 || spread(ps, &Vec3::x) < 1) {
             return testing::AssertionFailure() << "particles not spread over the box";
         }
         return testing::AssertionSuccess();
     }},
    {"SphereSurfaceStartsOnTheSphere",
     "emitter SphereSurface {\n position 0 1 0\n sphere_surface_em_radius 3\n velocity 0\n emission_rate 100\n"
     " time_to_live 10\n }",
     5,
     [](const std::vector<PUParticle>& ps) {
         // The distance is taken from the emitter's position (0, 1, 0), not from the origin, so
         // this also shows that the position moves the sphere.
         const testing::AssertionResult on = every(
             ps, [](const PUParticle& p) { return near(p.position.distance(Vec3(0, 1, 0)), 3); }, "on the sphere");
         // The spread is looked at only if the first check passed, so a particle off the sphere
         // keeps its own, more exact message. Half of the diameter of 6 is enough.
         if (on && (spread(ps, &Vec3::x) < 3 || spread(ps, &Vec3::y) < 3)) {
             return testing::AssertionFailure() << "particles not spread over the sphere";
         }
         return on;
     }},
    {"CircleStartsOnTheCircleAroundItsNormal",
     "emitter Circle {\n circle_em_radius 2\n circle_em_normal 0 0 1\n velocity 0\n emission_rate 100\n"
     " time_to_live 10\n }",
     5,
     [](const std::vector<PUParticle>& ps) {
         // The normal is the z axis, so the circle lies flat in z = 0, and the distance to the
         // origin is the radius.
         return every(
             ps, [](const PUParticle& p) { return near(p.position.z, 0) && near(p.position.length(), 2); },
             "on the circle in the plane z = 0");
     }},
    {"LineStartsAlongTheLine",
     "emitter Line {\n position 1 0 0\n line_em_end 4 0 0\n velocity 0\n emission_rate 100\n time_to_live 10\n }", 5,
     [](const std::vector<PUParticle>& ps) {
         const testing::AssertionResult on = every(
             ps,
             [](const PUParticle& p) {
                 // The end is measured from the emitter's position: 1 + 4 puts the far end at x =
                 // 5, not 4.
                 return p.position.x >= 1 && p.position.x <= 5 && near(p.position.y, 0) && near(p.position.z, 0);
             },
             "on the line");
         if (on && spread(ps, &Vec3::x) < 2) {
             return testing::AssertionFailure() << "particles not spread along the line";
         }
         return on;
     }},
    {"TimeToLiveEndsParticles", "emitter Point {\n emission_rate 10\n time_to_live 0.25\n }", 20,
     [](const std::vector<PUParticle>& ps) {
         // At 10 per second, 0.25 s of life holds 2.5 particles on average, so at most 3 live at
         // once. The 20 steps cover 2 s, long enough for many to die, and without removal about 20
         // would be left.
         if (ps.size() > 3) {
             return testing::AssertionFailure() << ps.size() << " particles live at 10 per second for 0.25 s";
         }
         return every(
             ps, [](const PUParticle& p) { return p.age < 0.25f; }, "younger than its time to live");
     }},
    {"AngleSpreadsDirectionsWithinItsCone",
     "emitter Point {\n emission_rate 100\n velocity 1\n direction 0 1 0\n angle 90\n time_to_live 10\n }", 5,
     [](const std::vector<PUParticle>& ps) {
         // The angle is the full width of the cone, so 90 allows 45 degrees to either side of up.
         // The upward part of a unit velocity is then at least cos 45° = 0.7071.
         const testing::AssertionResult within = every(
             ps, [](const PUParticle& p) { return near(p.velocity.length(), 1) && p.velocity.y >= 0.7071f - 1e-3f; },
             "within 45 degrees of up");
         // Particles going straight up would pass the cone check too. The largest sideways speed
         // must therefore reach 0.3, well below the 0.707 found at the cone's edge.
         float sideways = 0;
         for (const PUParticle& p : ps) {
             sideways = std::max(sideways, std::fabs(p.velocity.x));
         }
         if (within && sideways < 0.3f) {
             return testing::AssertionFailure() << "every direction is nearly up";
         }
         return within;
     }},
    {"ColourAndARandomSizeRange",
     "emitter Point {\n emission_rate 100\n colour 0.2 0.4 0.6\n all_particle_dimensions dyn_random\n {\n min 0.5\n"
     " max 1.5\n }\n time_to_live 10\n }",
     5,
     [](const std::vector<PUParticle>& ps) {
         const testing::AssertionResult sized = every(
             ps,
             [](const PUParticle& p) {
                 // A colour of three numbers gets alpha 1. Width and height are compared exactly,
                 // because one random draw has to serve both; two draws would give particles that
                 // are not square.
                 return near(p.colour.r, 0.2f) && near(p.colour.g, 0.4f) && near(p.colour.b, 0.6f) &&
                        near(p.colour.a, 1) && p.width >= 0.5f && p.width <= 1.5f && p.width == p.height;
             },
             "of the colour and a size in the range");
         const auto [low, high] = std::minmax_element(
             ps.begin(), ps.end(), [](const PUParticle& a, const PUParticle& b) { return a.width < b.width; });
         // The result of the first check is tested before the iterators are used, because on an
         // empty list they point to the end and must not be read. The sizes have to cover at least
         // half of the range from 0.5 to 1.5.
         if (sized && high->width - low->width < 0.5f) {
             return testing::AssertionFailure() << "sizes not spread over the range";
         }
         return sized;
     }},
    {"AFixedSizeFromTheTechniqueDefaults",
     "default_particle_width 0.3\n default_particle_height 0.7\n emitter Point { time_to_live 10 }", 5,
     [](const std::vector<PUParticle>& ps) {
         // The emitter sets no size of its own, so it takes the technique's. It sets no rate
         // either, and every() fails on an empty list, so the default rate must emit something
         // within 0.5 s.
         return every(
             ps, [](const PUParticle& p) { return near(p.width, 0.3f) && near(p.height, 0.7f); }, "0.3 by 0.7");
     }},
    {"ColourAffectorBlendsItsKeysOverTheLife",
     "emitter Point {\n emission_rate 20\n time_to_live 1\n }\n affector Colour {\n time_colour 0 1 0 0 1\n"
     " time_colour 1 0 0 1 0\n }",
     8,
     [](const std::vector<PUParticle>& ps) {
         return every(
             ps,
             [](const PUParticle& p) {
                 // The time to live is 1 s, so a particle's age is also the share of its life that
                 // has passed. At 0.3 s the mix of the two keys is red 0.7, blue 0.3 and alpha
                 // 0.7. The run ends at 0.8 s, before the first particle dies.
                 return near(p.colour.r, 1 - p.age) && near(p.colour.g, 0) && near(p.colour.b, p.age) &&
                        near(p.colour.a, 1 - p.age);
             },
             "red turning blue over its life");
     }},
    {"ColourAffectorMultipliesTheEmittedColour",
     "emitter Point {\n colour 0.5 0.5 0.5 1\n time_to_live 10\n }\n affector Colour {\n time_colour 0 1 0.5 1 0.5\n"
     " colour_operation multiply\n }",
     5,
     [](const std::vector<PUParticle>& ps) {
         return every(
             ps,
             [](const PUParticle& p) {
                 // The single key counts for the whole life. It is multiplied with the emitted
                 // colour channel by channel: 0.5 * 1, 0.5 * 0.5, 0.5 * 1, and alpha 1 * 0.5. If
                 // the affector multiplied its own last result again at each step, the colour
                 // would fade to black.
                 return near(p.colour.r, 0.5f) && near(p.colour.g, 0.25f) && near(p.colour.b, 0.5f) &&
                        near(p.colour.a, 0.5f);
             },
             "the emitted colour times the key");
     }},
    {"ScaleAffectorGrowsTheSize", "emitter Point {\n time_to_live 10\n }\n affector Scale {\n xyz_scale 2\n }", 5,
     [](const std::vector<PUParticle>& ps) {
         // Growth is added to the default size of 1 and not multiplied: at an age of 0.3 s the
         // size is 1 + 2 * 0.3 = 1.6.
         return every(
             ps, [](const PUParticle& p) { return near(p.width, 1 + 2 * p.age) && near(p.height, 1 + 2 * p.age); },
             "growing by 2 per second");
     }},
    {"LinearForceAccelerates",
     "emitter Point {\n velocity 0\n time_to_live 10\n }\n affector LinearForce {\n force_vector 0 -10 0\n }", 5,
     [](const std::vector<PUParticle>& ps) {
         // Speed grows by 10 each second, so a particle aged 0.2 s falls at -2. Only the velocity
         // is checked, as the position depends on how the steps are summed up.
         return every(
             ps, [](const PUParticle& p) { return near(p.velocity.y, -10 * p.age) && near(p.velocity.x, 0); },
             "falling ever faster");
     }},
    {"GravityPullsTowardsTheAffectorsPosition",
     "emitter Point {\n velocity 0\n time_to_live 10\n }\n affector Gravity {\n position 0 5 0\n gravity 25\n }", 5,
     [](const std::vector<PUParticle>& ps) {
         return every(
             ps,
             [](const PUParticle& p) {
                 // A particle of age 0 has not been pulled yet, so it is let through. For the
                 // others only the direction is checked, up towards y = 5, because the pull has no
                 // simple closed value to compare with.
                 return p.age == 0 ||
                        (p.velocity.y > 0 && near(p.velocity.x, 0) && near(p.velocity.z, 0) && p.position.y > 0);
             },
             "pulled up towards the affector");
     }},
    {"TextureRotatorTurnsAtItsSpeed",
     "emitter Point {\n time_to_live 10\n }\n affector TextureRotator {\n rotation 0\n rotation_speed 90\n }", 5,
     [](const std::vector<PUParticle>& ps) {
         // The script's 90 degrees a second are kHalfPi radians a second, so at 0.4 s of age the
         // rotation is about 0.628.
         return every(
             ps, [](const PUParticle& p) { return near(p.rotation, kHalfPi * p.age); }, "turning 90 degrees a second");
     }},
};

// Adds the table row to the fixture, so each row runs as a test with its own folder and an empty
// log.
class PUEffectCaseTest : public PUParticleSystem3DTest, public testing::WithParamInterface<EffectCase> {};

} // namespace

TEST_P(PUEffectCaseTest, ChangesTheParticlesAsNamed)
{
    const EffectCase& c = GetParam();
    PUParticleSystem3D* system = make(effect(c.body));
    ASSERT_NE(system, nullptr) << allLines();
    run(system, c.steps);
    // Checked with ASSERT because the next line reads technique 0, which must exist.
    ASSERT_EQ(system->getTechniqueCount(), 1u);
    EXPECT_TRUE(c.check(system->getTechnique(0).particles()));
    // An empty log proves that the keywords in the row were read and that no value was clamped. A
    // misspelt keyword in the table would show up here even if the particles happened to look
    // right.
    EXPECT_TRUE(s_lines.empty()) << allLines();
}

INSTANTIATE_TEST_SUITE_P(Rows, PUEffectCaseTest, testing::ValuesIn(kEffectCases),
                         [](const testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

TEST_F(PUParticleSystem3DTest, WhatIsNotReadIsToldWithItsLineAndTheRestStillWorks)
{
    // Mixes statements that are read with ones that are not, at different depths: in the system,
    // the renderer, an emitter, as whole blocks, and after the system has ended. The valid Scale
    // affector comes after the skipped blocks, so it is found only if skipping stops at the right
    // brace.
    const std::string text = "// a comment\nsystem sparks\n{\n    scale_velocity 2\n    technique\n    {\n"
                             "        material Spark /* inline */\n        renderer Billboard\n        {\n"
                             "            billboard_type oriented_self\n        }\n"
                             "        emitter Point\n        {\n            wobble 3\n"
                             "            velocity 0\n        }\n        emitter Slice { }\n"
                             "        observer OnTime\n        {\n            since_start_system true\n        }\n"
                             "        affector Scale { xyz_scale 1 }\n    }\n}\nalias spare { }\n";
    PUParticleSystem3D* system = make(text, "unknown");
    ASSERT_NE(system, nullptr) << allLines();
    EXPECT_TRUE(told({where("unknown", lineOf(text, "scale_velocity")), "unknown keyword 'scale_velocity' skipped"}))
        << allLines();
    EXPECT_TRUE(told({where("unknown", lineOf(text, "billboard_type")), "other than point"})) << allLines();
    EXPECT_TRUE(told({where("unknown", lineOf(text, "wobble")), "unknown keyword 'wobble' skipped"})) << allLines();
    EXPECT_TRUE(told({where("unknown", lineOf(text, "Slice")), "unknown emitter 'Slice' skipped"})) << allLines();
    EXPECT_TRUE(told({where("unknown", lineOf(text, "observer")), "unknown block 'observer' skipped"})) << allLines();
    EXPECT_TRUE(told({where("unknown", lineOf(text, "alias")), "unknown block 'alias' skipped"})) << allLines();
    // Nothing inside a skipped block is told again; the material script is missing.
    EXPECT_FALSE(told({"since_start_system"})) << allLines();
    EXPECT_TRUE(told({"no material script pu_example.material"})) << allLines();
    // Six problems in the effect script and one for the material script make seven. A higher
    // number would mean that something was told twice or that a valid statement was taken for a
    // problem.
    EXPECT_EQ(s_lines.size(), 7u) << allLines();
    // The effects of further entities read the same file without telling it again.
    s_lines.clear();
    // Creates a second system from the same path. It must load just as well, but the log stays
    // empty.
    EXPECT_NE(PUParticleSystem3D::create("data/effects/unknown.pu", "pu_example.material"), nullptr);
    EXPECT_TRUE(s_lines.empty()) << allLines();

    run(system, 5);
    ASSERT_EQ(system->getTechniqueCount(), 1u);
    const std::vector<PUParticle>& particles = system->getTechnique(0).particles();
    ASSERT_FALSE(particles.empty());
    // The width grows by 1 each second from the default of 1, which shows that the last affector
    // of the script was read and works.
    EXPECT_TRUE(every(
        particles, [](const PUParticle& p) { return near(p.width, 1 + p.age); }, "growing"));
    // Drawn white, alpha blended, without depth write.
    EXPECT_EQ(system->getMaterial(0).blend.src, static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_FALSE(system->getMaterial(0).depthWrite);
}

namespace {

// A row with a value that is out of range, not a number or nested too deep. The effect must still
// load, tell the problem at its line and hold the mended value that the row's check looks for.
struct HostileCase {
    // Also names the script file, so where() can find the row's log line and the rows do not share
    // a file.
    const char* name;
    const char* body;
    // The line is found by the first match in the text, so the word must not occur earlier in the
    // body.
    const char* keyword; // its line is told
    const char* told;
    // Runs right after loading, before any step, so it sees the values as they were read.
    std::function<bool(const PUParticleSystem3D*)> check;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Three outcomes are covered. Numbers out of range move to the nearest limit: a rate of -5 becomes
// 0 and 50000 becomes 10000. Values that are not finite, such as nan or 1e999, which is too large
// for a double, leave the default, so the time to live stays 3. A block nested too deep is
// skipped: system and technique are levels 1 and 2, a to n are 3 to 16, so "deepest" would be
// level 17.
const HostileCase kHostileCases[] = {
    {"NegativeRateIsZero", "emitter Point {\n emission_rate -5\n }", "emission_rate", "clamped",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters()[0].emissionRate().max() == 0; }},
    {"RateAboveTheCap", "emitter Point {\n emission_rate 50000\n }", "emission_rate", "above 10000 per second",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters()[0].emissionRate().max() == 10000; }},
    {"RandomRateReachingAboveTheCap", "emitter Point {\n emission_rate dyn_random {\n min -1\n max 20000\n }\n }",
     "emission_rate", "clamped",
     [](const PUParticleSystem3D* s) {
         // Both ends of a random range are clamped separately: -1 becomes 0 and 20000 becomes
         // 10000, so no draw can fall outside the limits.
         const PUDynamicValue& rate = s->getTechnique(0).emitters()[0].emissionRate();
         return rate.min() == 0 && rate.max() == 10000;
     }},
    {"NotFiniteTimeToLiveKeepsTheDefault", "emitter Point {\n time_to_live nan\n }", "time_to_live", "not finite",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters()[0].timeToLive().max() == 3; }},
    {"InfiniteTimeToLiveKeepsTheDefault", "emitter Point {\n time_to_live 1e999\n }", "time_to_live", "not finite",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters()[0].timeToLive().max() == 3; }},
    {"NegativeTimeToLiveIsZero", "emitter Point {\n time_to_live -2\n }", "time_to_live", "negative",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters()[0].timeToLive().max() == 0; }},
    {"HugeNumbersAreKeptWithinAMillion", "emitter Point {\n position 1e30 0 0\n }", "position", "beyond 1e6",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters().size() == 1; }},
    {"NegativeQuotaIsZero", "visual_particle_quota -3\n emitter Point { }", "visual_particle_quota", "negative",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).quota() == 0; }},
    {"QuotaAboveTheCap", "visual_particle_quota 99999\n emitter Point { }", "visual_particle_quota", "above 10000",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).quota() == 10000; }},
    {"ColourOutsideTheUnitRange", "emitter Point {\n colour 2 -1 0.5\n }", "colour", "outside 0 to 1",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters().size() == 1; }},
    {"NotANumber", "emitter Point {\n velocity fast\n }", "velocity", "not a number",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters().size() == 1; }},
    {"DeepNesting",
     "emitter Point { }\n a {\n b {\n c {\n d {\n e {\n f {\n g {\n h {\n i {\n j {\n k {\n l {\n m {\n n {\n deepest\n"
     " {\n x 1\n }\n }\n }\n }\n }\n }\n }\n }\n }\n }\n }\n }\n }\n }\n }",
     "deepest", "nested deeper than 16 levels",
     [](const PUParticleSystem3D* s) { return s->getTechnique(0).emitters().size() == 1; }},
};

class PUHostileCaseTest : public PUParticleSystem3DTest, public testing::WithParamInterface<HostileCase> {};

} // namespace

TEST_P(PUHostileCaseTest, IsClampedOrRefusedWithItsLine)
{
    const HostileCase& c = GetParam();
    const std::string text = effect(c.body);
    PUParticleSystem3D* system = make(text, c.name);
    ASSERT_NE(system, nullptr) << allLines();
    // Place and wording are looked for in the same log line, so the message must belong to the
    // row's own statement.
    EXPECT_TRUE(told({where(c.name, lineOf(text, c.keyword)), c.told})) << allLines();
    EXPECT_TRUE(c.check(system));
    // A hostile value never makes a particle that is not finite.
    run(system, 10);
    // Ten steps give a wrong value a full second to spread into position, velocity and age. Rows
    // whose rate or quota became 0 have no particles, so for them this loop checks nothing and the
    // row's own check above is what counts.
    for (const PUParticle& p : system->getTechnique(0).particles()) {
        ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.velocity.y) && std::isfinite(p.age));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PUHostileCaseTest, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(PUParticleSystem3DTest, ALargeFileIsRefusedUnread)
{
    std::string text = effect("emitter Point { }");
    // The script in front is valid and spaces mean nothing to the reader, so only the size can be
    // the reason for refusal. The file is over the limit by exactly the length of that script.
    text += std::string(PUScriptReader::kMaxFileBytes, ' ');
    EXPECT_EQ(make(text, "large"), nullptr);
    EXPECT_TRUE(told({"data/effects/large.pu", "refused: larger than 1048576 bytes"})) << allLines();
    // One line only: had the content been read as well, or had the effect been reported a second
    // time as not drawable, there would be more.
    EXPECT_EQ(s_lines.size(), 1u) << allLines();
}

TEST_F(PUParticleSystem3DTest, LiveParticlesOfOneSystemAreCapped)
{
    // Two techniques may each hold 10000 particles, and with a time to live of 100 s none dies
    // during the test. In 3 s both could fill up, 20000 together, so only the cap over the whole
    // system keeps the count at 10000.
    const std::string technique = "    technique\n    {\n        visual_particle_quota 10000\n"
                                  "        emitter Box { emission_rate 10000\n time_to_live 100 }\n    }\n";
    PUParticleSystem3D* system = make("system many\n{\n" + technique + technique + "}\n", "many");
    ASSERT_NE(system, nullptr);
    run(system, 30);
    EXPECT_EQ(system->getAliveParticleCount(), PUParticleSystem3D::kMaxParticles);
    EXPECT_EQ(PUParticleSystem3D::kMaxParticles, 10000u);
}

TEST_F(PUParticleSystem3DTest, NoEffectWithoutAFileOrATechniqueThatCanBeDrawn)
{
    EXPECT_EQ(PUParticleSystem3D::create("data/effects/missing.pu", "pu_example.material"), nullptr);
    EXPECT_TRUE(told({"no particle effect file: data/effects/missing.pu"})) << allLines();
    s_lines.clear();

    // Three techniques, each not drawable for a reason of its own: a renderer that is not
    // Billboard, switched off, and an emitter of an unknown kind that leaves it with none. Since
    // no technique is left, there is no system at all.
    const std::string text = "system odd\n{\n    technique\n    {\n        renderer Entity { }\n"
                             "        emitter Point { }\n    }\n    technique\n    {\n        enabled false\n"
                             "        emitter Point { }\n    }\n    technique\n    {\n        emitter Wave { }\n"
                             "    }\n}\n";
    EXPECT_EQ(make(text, "odd"), nullptr);
    // The renderer is told at its own line, 5. The other two are told at the line where their
    // technique starts, 8 and 13, because the problem concerns the technique as a whole.
    EXPECT_TRUE(told({where("odd", 5), "kind other than Billboard"})) << allLines();
    EXPECT_TRUE(told({where("odd", 8), "switched off"})) << allLines();
    EXPECT_TRUE(told({where("odd", 13), "no emitter"})) << allLines();
    EXPECT_TRUE(told({"no technique of the particle effect can be drawn: data/effects/odd.pu"})) << allLines();
}

TEST_F(PUParticleSystem3DTest, StoppingEndsEmissionAndTheLiveParticlesFinishTheirLife)
{
    PUParticleSystem3D* system =
        make(effect("emitter Point {\n emission_rate 20\n time_to_live 0.5\n }"), "switched", false);
    ASSERT_NE(system, nullptr);
    // The system has not been started, so half a second of updates must not emit anything.
    run(system, 5);
    EXPECT_EQ(system->getAliveParticleCount(), 0u);
    EXPECT_FALSE(system->isEmitting());

    system->startParticleSystem();
    run(system, 5);
    const std::size_t live = system->getAliveParticleCount();
    // Half a second at 20 per second makes about 10. The bound is 8 because the oldest particles
    // are just reaching their life of 0.5 s and may already be gone.
    EXPECT_GE(live, 8u);
    system->stopParticleSystem();
    // 0.2 s after the stop the older particles have died and the younger ones still live, so the
    // count must lie between 0 and the count at the stop. Clearing everything at once would fail
    // the first check, and emitting on would fail the second.
    run(system, 2);
    EXPECT_GT(system->getAliveParticleCount(), 0u);
    EXPECT_LT(system->getAliveParticleCount(), live);
    // Together with the two steps before, 0.5 s have passed since the stop, the whole time to
    // live, so even the youngest particle is gone.
    run(system, 3);
    EXPECT_EQ(system->getAliveParticleCount(), 0u);
    // A stopped system can be started again and emits as before.
    system->startParticleSystem();
    run(system, 2);
    EXPECT_GT(system->getAliveParticleCount(), 0u);
}

TEST_F(PUParticleSystem3DTest, MaterialsComeFromTheMaterialScriptFoundBesideTheEffect)
{
    // The first material sets blending and depth and also holds three things that cannot be used:
    // an unknown keyword, a texture without a file and a second pass. They must be told without
    // spoiling the values read beside them. The second material spells out its blend factors and
    // leaves the depth write to the default.
    const std::string materials = "material Add\n{\n    technique\n    {\n        pass\n        {\n"
                                  "            lighting off\n            scene_blend add\n"
                                  "            depth_write on\n            colour_op replace\n"
                                  "            texture_unit\n            {\n                texture ../spark.png\n"
                                  "            }\n        }\n        pass { }\n    }\n}\n"
                                  "material Plain\n{\n    technique\n    {\n        pass\n        {\n"
                                  "            scene_blend src_alpha one\n            depth_check off\n"
                                  "        }\n    }\n}\n";
    // Beside the effect script (data/effects/).
    ASSERT_TRUE(testsupport::writeFile(folder_.path() + "data/effects/pu_example.material", materials));
    const std::string technique = "    technique\n    {\n        material %s\n        emitter Point { }\n    }\n";
    std::string text = "system lit\n{\n";
    for (const char* name : {"Add", "Plain", "Missing"}) {
        // Works on a copy, because replacing the placeholder changes the string and the next name
        // needs it again.
        std::string block = technique;
        block.replace(block.find("%s"), 2, name);
        text += block;
    }
    PUParticleSystem3D* system = make(text + "}\n", "lit");
    ASSERT_NE(system, nullptr) << allLines();
    // Techniques keep the order of the script, so index 0 is Add, 1 is Plain and 2 is Missing. A
    // material that is not found does not stop its technique from being kept.
    ASSERT_EQ(system->getTechniqueCount(), 3u);
    const PUMaterial& add = system->getMaterial(0);
    // The short form "add" stands for one and one, so the source is not weighted by its alpha.
    // Depth write is on because the script asks for it, and the depth test stays on by default.
    EXPECT_EQ(add.blend.src, static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(add.blend.dst, static_cast<unsigned>(GL_ONE));
    EXPECT_TRUE(add.depthWrite);
    EXPECT_TRUE(add.depthTest);
    // The texture file does not exist. The technique stays, just without a texture.
    EXPECT_EQ(system->getTexture(0), nullptr);
    const PUMaterial& plain = system->getMaterial(1);
    EXPECT_EQ(plain.blend.src, static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_EQ(plain.blend.dst, static_cast<unsigned>(GL_ONE));
    // Not set in the script: particles do not write depth unless told to. The depth test below is
    // off because of depth_check off.
    EXPECT_FALSE(plain.depthWrite);
    EXPECT_FALSE(plain.depthTest);
    // An empty name marks the default material that takes the place of the one not found.
    EXPECT_EQ(system->getMaterial(2).name, "");
    const std::string file = "data/effects/pu_example.material:";
    EXPECT_TRUE(told({file + std::to_string(lineOf(materials, "colour_op")) + ":", "unknown keyword 'colour_op'"}))
        << allLines();
    // The first pass is the one used. The extra one is told at its own line, and its empty braces
    // do not end the technique early.
    EXPECT_TRUE(told({file + std::to_string(lineOf(materials, "pass { }")) + ":", "pass after the first"}))
        << allLines();
    EXPECT_TRUE(told({"texture ../spark.png of material 'Add' in", "cannot be loaded"})) << allLines();
    EXPECT_TRUE(told({"no material 'Missing' in", "pu_example.material"})) << allLines();
}

// ---------------------------------------------------------------------------
// Bounds over a whole file and over every effect: what a file holds past
// them is skipped, problems are told once per kind, emission waits.

namespace {

// `count` times the text, each on its own line.
std::string repeated(const std::string& line, int count)
{
    // Each copy gets a line of its own, so the line numbers told can be checked and a piece that
    // is told once stands for many lines.
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

// The log lines that hold the text.
int linesHolding(const std::string& text)
{
    // Unlike told(), which is content with one match, this counts the matching lines, so a message
    // repeated by mistake is noticed.
    return static_cast<int>(std::count_if(
        s_lines.begin(), s_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace

TEST_F(PUParticleSystem3DTest, AFileReadsAtMost64EmittersAnd64AffectorsOverItsTechniques)
{
    // 40 emitters and 40 affectors a technique, written three times, make 120 of each in the file.
    // The limit is counted over the file and not for each technique, so it is reached in the
    // middle of the second one.
    const std::string block = repeated(" emitter Point { emission_rate 1\n time_to_live 10 }", 40) +
                              repeated(" affector Scale { xyz_scale 1 }", 40);
    const std::string text = "system crowded\n{\n    technique\n    {\n" + block + "    }\n    technique\n    {\n" +
                             block + "    }\n    technique\n    {\n" + block + "    }\n}\n";
    PUParticleSystem3D* system = make(text, "crowded");
    ASSERT_NE(system, nullptr) << allLines();
    // The first technique keeps its 40 of each, the second 24, the third none: it cannot be drawn.
    ASSERT_EQ(system->getTechniqueCount(), 2u) << allLines();
    EXPECT_EQ(system->getTechnique(0).emitters().size(), 40u);
    EXPECT_EQ(system->getTechnique(0).affectors().size(), 40u);
    EXPECT_EQ(system->getTechnique(1).emitters().size(), 24u);
    EXPECT_EQ(system->getTechnique(1).affectors().size(), 24u);
    EXPECT_EQ(PUParticleTechnique::kMaxEmitters, 64u);
    EXPECT_EQ(PUParticleTechnique::kMaxAffectors, 64u);
    // One line a kind, at the first block skipped (the 65th), with the count.
    std::size_t at = 0;
    // Looks for the start of the 65th emitter by searching on from one character past the last
    // match. The first 40 are in the first technique, so this one is the 25th of the second.
    for (int i = 0; i < 65; ++i) {
        at = text.find("emitter Point", i == 0 ? 0 : at + 1);
    }
    const int firstSkipped = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
    // Of 120 emitters 64 are kept and 56 are skipped: 16 in the second technique and 40 in the
    // third.
    EXPECT_TRUE(told({where("crowded", firstSkipped),
                      "emitter skipped: an effect file holds at most 64 emitters (56 times in the file)"}))
        << allLines();
    EXPECT_TRUE(told({"affector skipped: an effect file holds at most 64 affectors (56 times in the file)"}))
        << allLines();
    EXPECT_EQ(linesHolding("at most 64 emitters"), 1) << allLines();
    EXPECT_EQ(linesHolding("at most 64 affectors"), 1) << allLines();
    EXPECT_TRUE(told({"has no emitter that is read: not drawn"})) << allLines();
    // What is kept plays.
    run(system, 12);
    // At one particle a second, 1.2 s are enough for the emitters of the second technique to have
    // emitted.
    EXPECT_GT(system->getTechnique(1).particles().size(), 0u);
}

TEST_F(PUParticleSystem3DTest, EachKindOfProblemIsToldOnceWithItsCount)
{
    // The body repeats five kinds of problem. The 700 closing braces are followed by the two that
    // effect() adds; two of these 702 close the technique and the system, and 700 are left without
    // a block.
    const std::string body = "emitter Point {\n time_to_live 10\n" + repeated(" wobble 3", 500) +
                             repeated(" velocity fast", 300) + repeated(" velocity 1e30", 2) + " jiggle 1\n }\n" +
                             repeated(" }", 700);
    const std::string text = effect(body);
    PUParticleSystem3D* system = make(text, "repeats");
    ASSERT_NE(system, nullptr) << allLines();
    EXPECT_TRUE(
        told({where("repeats", lineOf(text, "wobble")), "unknown keyword 'wobble' skipped (500 times in the file)"}))
        << allLines();
    // The same keyword with another problem is another kind: "velocity fast" is not a number and
    // "velocity 1e30" is too large, so each has its own line and its own count.
    EXPECT_TRUE(told({where("repeats", lineOf(text, "velocity fast")),
                      "velocity has a value that is not a number: skipped (300 times in the file)"}))
        << allLines();
    EXPECT_TRUE(told({where("repeats", lineOf(text, "velocity 1e30")), "beyond 1e6: clamped (2 times in the file)"}))
        << allLines();
    // Told once, without a count.
    EXPECT_TRUE(told({where("repeats", lineOf(text, "jiggle")), "unknown keyword 'jiggle' skipped"})) << allLines();
    EXPECT_FALSE(told({"jiggle", "times in the file"})) << allLines();
    EXPECT_TRUE(told({"'}' without a block skipped (700 times in the file)"})) << allLines();
    // 1503 problems end in five lines: two unknown keywords, two for velocity and one for the
    // braces.
    EXPECT_EQ(s_lines.size(), 5u) << allLines();
    run(system, 5);
    EXPECT_GT(system->getAliveParticleCount(), 0u);

    // The same file read again (another entity) is not told again; a material script is told the same way.
    s_lines.clear();
    // The text is written again and is the same, so the second reading has nothing new to tell.
    // The system must still be created.
    ASSERT_NE(make(text, "repeats"), nullptr);
    EXPECT_TRUE(s_lines.empty()) << allLines();
    const std::string materials = "material Spark\n{\n    technique\n    {\n        pass\n        {\n" +
                                  repeated("            shininess 4", 50) + "        }\n    }\n}\n";
    ASSERT_TRUE(testsupport::writeFile(folder_.path() + "data/effects/pu_example.material", materials));
    // This effect is written under another name and has no problem itself, so the one line
    // expected below can come only from the material script.
    ASSERT_NE(make(effect("material Spark\n emitter Point { }"), "lit"), nullptr);
    EXPECT_TRUE(told({"pu_example.material:" + std::to_string(lineOf(materials, "shininess")) + ":",
                      "unknown keyword 'shininess' skipped (50 times in the file)"}))
        << allLines();
    EXPECT_EQ(s_lines.size(), 1u) << allLines();
}

TEST_F(PUParticleSystem3DTest, AFileOfJunkIsToldInAFewLines)
{
    // Every line a problem of its own kind: a keyword never seen before, values that are no numbers, stray
    // braces, and a block never closed.
    std::string junk = "system junk\n{\n    technique\n    {\n";
    // Stops adding about 100 bytes below the limit. One round adds fewer than that, so the file
    // stays just small enough to be read and not refused for its size, as the assertion after the
    // loop makes sure.
    for (int i = 0; junk.size() < PUScriptReader::kMaxFileBytes - 100; ++i) {
        // The number in the keyword makes it new in each round. Every ninth line ends with a
        // brace; the first two of these close the technique and the system, and the later ones
        // have nothing to close.
        junk += "w" + std::to_string(i) + " ~" + std::to_string(i * 7) + (i % 9 == 0 ? " }\n" : "\n");
        // Every fifth round adds a value like 10x, which starts with digits but is no number.
        junk += i % 5 == 0 ? "velocity " + std::to_string(i) + "x\n" : "";
    }
    ASSERT_LE(junk.size(), PUScriptReader::kMaxFileBytes);
    PUParticleSystem3D* system = make(junk, "junk");
    EXPECT_EQ(system, nullptr);
    // At most kMaxKinds kinds, one closing line for the rest, the line saying nothing can be drawn.
    EXPECT_LE(s_lines.size(), PUScriptLog::kMaxKinds + 3) << allLines();
    EXPECT_EQ(PUScriptLog::kMaxKinds, 32u);
    EXPECT_TRUE(told({where("junk", 5), "unknown keyword 'w0' skipped"})) << allLines();
    EXPECT_TRUE(
        told({"data/effects/junk.pu: ", "more statements skipped or mended, of kinds past the first 32, not told"}))
        << allLines();
    EXPECT_TRUE(told({"no technique of the particle effect can be drawn: data/effects/junk.pu"})) << allLines();
}

TEST_F(PUParticleSystem3DTest, LiveParticlesOfAllEffectsAreBoundedAndEmissionWaits)
{
    // The count covers the whole process, so a system left alive by an earlier test would upset
    // the sums below.
    ASSERT_EQ(PUParticleSystem3D::getLiveParticleCountOfAll(), 0u);
    EXPECT_EQ(PUParticleSystem3D::kMaxLiveParticles, 200000u);
    const std::string full =
        effect("visual_particle_quota 10000\n emitter Box { emission_rate 10000\n time_to_live 100 }");
    // 200000 / 10000 = 20 systems fill the room. Two more from the same file and one from another
    // file then have to wait.
    const std::size_t fills = PUParticleSystem3D::kMaxLiveParticles / PUParticleSystem3D::kMaxParticles;
    std::vector<PUParticleSystem3D*> systems;
    for (std::size_t i = 0; i < fills + 2; ++i) {
        systems.push_back(make(full, "full"));
        ASSERT_NE(systems.back(), nullptr) << allLines();
    }
    PUParticleSystem3D* late = make(full, "late");
    ASSERT_NE(late, nullptr);
    for (PUParticleSystem3D* system : systems) {
        // The pool holds the only other references. With one taken here, the systems outlive the
        // clearing below, and release() later destroys a system at once instead of at the end of
        // the test.
        system->retain();
    }
    late->retain();
    AutoreleasePool::getCurrent()->clear();
    s_lines.clear();

    // One after the other: the first ones fill the room.
    for (PUParticleSystem3D* system : systems) {
        // 1.2 s at 10000 per second would make 12000 particles, so a system reaches its own cap of
        // 10000 if there is room. Systems 1 to 20 take it all, and the last two find none.
        run(system, 12);
    }
    run(late, 12);
    EXPECT_EQ(PUParticleSystem3D::getLiveParticleCountOfAll(), PUParticleSystem3D::kMaxLiveParticles);
    // The room is not shared out evenly: the system updated first is full, while the last one has
    // nothing.
    EXPECT_EQ(systems.front()->getAliveParticleCount(), PUParticleSystem3D::kMaxParticles);
    EXPECT_EQ(systems.back()->getAliveParticleCount(), 0u);
    EXPECT_EQ(late->getAliveParticleCount(), 0u);
    // One line an effect file, however many of its effects wait.
    const std::string waits = "emission waits: 200000 particles live in all effects, the most the scene keeps";
    // Three systems wait, two from full.pu and one from late.pu, but they tell it in two lines,
    // one for each file, although each of them tried in several steps.
    EXPECT_EQ(linesHolding(waits), 2) << allLines();
    EXPECT_TRUE(told({"data/effects/full.pu: " + waits})) << allLines();
    EXPECT_TRUE(told({"data/effects/late.pu: " + waits})) << allLines();

    // An effect that goes gives its room to those that wait.
    systems.front()->release();
    systems.erase(systems.begin());
    EXPECT_EQ(PUParticleSystem3D::getLiveParticleCountOfAll(),
              PUParticleSystem3D::kMaxLiveParticles - PUParticleSystem3D::kMaxParticles);
    // Only this system is updated now, so it gets the whole room that became free, although the
    // two others had waited longer. It picks up emission by itself, without a new start.
    run(late, 12);
    EXPECT_EQ(late->getAliveParticleCount(), PUParticleSystem3D::kMaxParticles);
    EXPECT_EQ(PUParticleSystem3D::getLiveParticleCountOfAll(), PUParticleSystem3D::kMaxLiveParticles);
    // The limit is reached again, but the number of lines stays the same.
    EXPECT_EQ(linesHolding(waits), 2) << allLines();
    for (PUParticleSystem3D* system : systems) {
        system->release();
    }
    late->release();
    // Back at 0, so no particle was counted twice or left in the count when its system was
    // destroyed.
    EXPECT_EQ(PUParticleSystem3D::getLiveParticleCountOfAll(), 0u);
}
