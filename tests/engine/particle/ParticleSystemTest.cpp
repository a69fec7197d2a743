/*
 * Tests the particle simulation without a window, by stepping systems by hand and reading their
 * particles and quads. The usual path is to create a system, set its rate, life and start values,
 * call update() to emit and age particles, then compare counts or fields with values worked out
 * from rate, time and life. Quads exist only after draw(), which is given a local renderer. Since
 * emission depends on summed float time, expected counts often allow one particle less than the
 * exact product.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RandomHelper.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public testing::Test {
protected:
    // Variances draw random numbers; a fixed seed gives each test the same draws on every run,
    // which the checks on spread rely on.
    void SetUp() override { RandomHelper::seed(42); }
    // The tests don't release what create functions hand them; emptying the pool keeps
    // autoreleased objects from piling up across tests.
    void TearDown() override { AutoreleasePool::getCurrent()->clear(); }

    // A system that emits one particle right away, with no variance.
    ParticleSystemQuad* single(float life)
    {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
        system->setLife(life);
        // One particle is due every 0.1 ms, so even an update of 0.001 s emits, and the total of 1
        // stops it there. The life passed in should outlast the test's steps, or the particle read
        // later isn't the first one.
        system->setEmissionRate(10000.0f);
        return system;
    }

    static void run(ParticleSystem* system, float seconds)
    {
        // Takes whole frames only. The margin absorbs rounding in the sum of 1/60 steps: without
        // it a sum just under 1.0 would add a 61st frame to the 60 of one second.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            system->update(kFrame);
        }
    }

    // The centre of the first particle's quad, in the system's space.
    static Vec2 drawnCentre(ParticleSystemQuad* system)
    {
        Renderer renderer; // without OpenGL objects: nothing is drawn, the quads are made
        system->draw(&renderer, Mat4::IDENTITY, 0);
        const V3F_C4B_T2F_Quad& quad = system->getQuads().at(0);
        // The midpoint of two opposite corners is the centre at any size or spin.
        return Vec2((quad.bl.vertices.x + quad.tr.vertices.x) / 2, (quad.bl.vertices.y + quad.tr.vertices.y) / 2);
    }
};

} // namespace

TEST_F(ParticleSystemTest, StartsActiveForEverWithoutEmission)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(system->getTotalParticles(), 10);
    // No rate was set, so a second of updates emits nothing although the system is active.
    run(system, 1.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RefusesANegativeOrHugeTotal)
{
    // The factory answers a refused total with null, while initWithTotalParticles() answers with
    // false.
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(-1), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(ParticleSystem::MAX_TOTAL_PARTICLES + 1), nullptr);
    ParticleSystemQuad system;
    EXPECT_FALSE(system.initWithTotalParticles(-5));
    // Zero is a valid total, and the setter below leaves it in place when it is given too large a
    // number.
    EXPECT_TRUE(system.initWithTotalParticles(0));
    system.setTotalParticles(ParticleSystem::MAX_TOTAL_PARTICLES + 1);
    EXPECT_EQ(system.getTotalParticles(), 0);
}

TEST_F(ParticleSystemTest, ARateOfTenForOneSecondGivesAboutTenParticles)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(100);
    system->setEmissionRate(10.0f);
    system->setLife(5.0f);
    // 10 per second for 1 s makes 10 due, but rounding can leave the last one just short, hence 9
    // or 10. The life of 5 s and the total of 100 keep deaths and the cap out of the count.
    run(system, 1.0f);
    EXPECT_GE(system->getParticleCount(), 9);
    EXPECT_LE(system->getParticleCount(), 10);
    // One large step emits the same.
    system->resetSystem();
    system->update(1.0f);
    EXPECT_GE(system->getParticleCount(), 9);
    EXPECT_LE(system->getParticleCount(), 10);
}

TEST_F(ParticleSystemTest, TheTotalCapsLiveParticles)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(5);
    system->setEmissionRate(100.0f);
    system->setLife(0.5f);
    // 40 particles are due in 0.4 s and only 5 fit; none has reached its life of 0.5 s.
    run(system, 0.4f);
    EXPECT_EQ(system->getParticleCount(), 5);
    // Now particles die and are replaced, so this shows that freed places are filled again without
    // passing the total.
    run(system, 1.0f);
    EXPECT_EQ(system->getParticleCount(), 5);
    // Lowering the total drops the surplus live particles at once, without an update.
    system->setTotalParticles(3);
    EXPECT_EQ(system->getParticleCount(), 3);
    run(system, 1.0f);
    EXPECT_EQ(system->getParticleCount(), 3);
}

TEST_F(ParticleSystemTest, NoParticleOutlivesLifePlusVariance)
{
    // At 100 per second for one second, a total of 500 never limits emission.
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(500);
    system->setEmissionRate(100.0f);
    system->setLife(1.0f);
    system->setLifeVar(0.5f);
    float longest = 0.0f;
    float shortest = 10.0f;
    for (int frame = 0; frame < 60; ++frame) {
        // Particles at or beyond this index after the update are new. Once deaths begin, at about
        // half a second, the count grows less and fewer new ones are seen, but enough were sampled
        // before.
        const int before = system->getParticleCount();
        system->update(kFrame);
        // The newest particles are at the back until a removal reorders them.
        for (int i = before; i < system->getParticleCount(); ++i) {
            // Adds back the frame that the emitting update has already taken off, to get the life
            // the particle was given.
            const float life = system->getParticles()[i].timeToLive + kFrame;
            longest = std::max(longest, life);
            shortest = std::min(shortest, life);
        }
    }
    // A life of 1 with a variance of 0.5 must lie between 0.5 and 1.5; the small margins are for
    // float rounding.
    EXPECT_LE(longest, 1.5f + 1e-4f);
    EXPECT_GE(shortest, 0.5f - 1e-4f);
    EXPECT_GT(longest - shortest, 0.5f); // the variance is used
    system->stopSystem();
    // Even a particle emitted in the last frame with the longest life, 1.5 s, is gone one frame
    // after that time.
    run(system, 1.5f + kFrame);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravitySpeedAndAngleMoveParticles)
{
    struct Case {
        Vec2 gravity;
        float speed;
        float angle;
        Vec2 direction; // after 1 s
        Vec2 position;
    };
    // Under constant acceleration a particle covers about half of its final speed in a second.
    const Case cases[] = {
        {Vec2(0, -100), 0, 0, Vec2(0, -100), Vec2(0, -50)}, {Vec2(30, 0), 0, 0, Vec2(30, 0), Vec2(15, 0)},
        {Vec2::ZERO, 60, 0, Vec2(60, 0), Vec2(60, 0)},      {Vec2::ZERO, 60, 90, Vec2(0, 60), Vec2(0, 60)},
        {Vec2::ZERO, 60, 180, Vec2(-60, 0), Vec2(-60, 0)},  {Vec2(0, -100), 60, 90, Vec2(0, -40), Vec2(0, 10)},
    };
    // The last case joins both effects: a speed of 60 upward less 100 from gravity leaves -40, and
    // 60 travelled less 50 fallen leaves 10.
    for (const Case& c : cases) {
        ParticleSystemQuad* system = single(10.0f);
        system->setGravity(c.gravity);
        system->setSpeed(c.speed);
        system->setAngle(c.angle);
        // Emits the particle at almost no age, so that the following second of frames is nearly
        // its whole history.
        system->update(0.001f);
        run(system, 1.0f);
        ASSERT_EQ(system->getParticleCount(), 1);
        const ParticleSystem::Particle& p = system->getParticles()[0];
        // Names the failing case, since the checks below are the same lines for all of them.
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity.x << "," << c.gravity.y << " speed " << c.speed
                                        << " angle " << c.angle);
        EXPECT_NEAR(p.direction.x, c.direction.x, 0.5f);
        EXPECT_NEAR(p.direction.y, c.direction.y, 0.5f);
        // The wider tolerance is for stepping: 60 frames of constant acceleration of 100 end about
        // 0.8 away from the exact 50.
        EXPECT_NEAR(p.pos.x, c.position.x, 1.0f);
        EXPECT_NEAR(p.pos.y, c.position.y, 1.0f);
    }
}

TEST_F(ParticleSystemTest, RadialAccelerationPushesAwayFromTheOrigin)
{
    ParticleSystemQuad* system = single(10.0f);
    // Starts the particle off the origin, along x only. At the origin itself there would be no
    // outward direction to accelerate in.
    system->setPosVar(Vec2(10, 0));
    system->setRadialAccel(50.0f);
    system->update(0.001f);
    ASSERT_EQ(system->getParticleCount(), 1);
    // The start offset is random, so the expected sign is read from where the particle came out.
    const float side = system->getParticles()[0].pos.x > 0 ? 1.0f : -1.0f;
    run(system, 1.0f);
    const ParticleSystem::Particle& p = system->getParticles()[0];
    // 50 per second squared for one second gives a speed of 50, away from the origin.
    EXPECT_NEAR(p.direction.x, 50.0f * side, 0.5f);
    EXPECT_EQ(p.direction.y, 0.0f);
    system->setRadialAccel(-50.0f);
    // The old particle has already gained outward speed, so a new one is needed; its side is
    // random again and must be read anew.
    system->resetSystem();
    system->update(0.001f);
    const float otherSide = system->getParticles()[0].pos.x > 0 ? 1.0f : -1.0f;
    // Kept short, as a pull of 50 covers 25 in a second and would carry a particle starting within
    // 10 across the origin, where the pull turns round. Here 50 * 0.1 gives a speed of 5.
    system->update(0.1f);
    EXPECT_NEAR(system->getParticles()[0].direction.x, -5.0f * otherSide, 0.1f);
}

TEST_F(ParticleSystemTest, ColourSizeAndSpinGoFromStartToEndOverTheLife)
{
    ParticleSystemQuad* system = single(1.0f);
    system->setStartColor(Color4F(1, 0, 0, 1));
    system->setEndColor(Color4F(0, 0, 1, 0.5f));
    system->setStartSize(10.0f);
    system->setEndSize(30.0f);
    system->setStartSpin(0.0f);
    system->setEndSpin(90.0f);
    system->update(0.0f);
    ASSERT_EQ(system->getParticleCount(), 0); // nothing is emitted in no time
    system->update(0.001f);
    ASSERT_EQ(system->getParticleCount(), 1);
    // Together with the first 0.001 s the age is 0.5, half of the life, so each value should be
    // midway: alpha between 1 and 0.5 is 0.75, size between 10 and 30 is 20, spin is 45.
    system->update(0.499f);
    const ParticleSystem::Particle& p = system->getParticles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.g, 0.0f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.75f, 0.01f);
    EXPECT_NEAR(p.size, 20.0f, 0.1f);
    EXPECT_NEAR(p.rotation, 45.0f, 0.5f);
    // Brings the age to 0.95, near the end of the life but short of it, so the same particle is
    // still there to read.
    system->update(0.45f);
    EXPECT_NEAR(system->getParticles()[0].color.b, 0.95f, 0.01f);
}

TEST_F(ParticleSystemTest, VariancesSpreadTheStartValuesWithinTheirRange)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(200);
    system->setEmissionRate(10000.0f);
    system->setLife(10.0f);
    system->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    system->setStartColorVar(Color4F(0.25f, 0, 0, 0));
    system->setEndColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    system->setStartSize(20.0f);
    system->setStartSizeVar(5.0f);
    system->setEndSize(20.0f);
    system->setPosVar(Vec2(10, 0));
    // 10000 per second for 0.02 s makes exactly the 200 that fit. All come from one step and have
    // lived at most 0.2 % of their 10 s, so their values are still practically the start values.
    system->update(0.02f);
    ASSERT_EQ(system->getParticleCount(), 200);
    // The bounds start the wrong way round, outside the expected range, so that the first particle
    // replaces them.
    float minRed = 1, maxRed = 0, minX = 100, maxX = -100;
    for (const ParticleSystem::Particle& p : system->getParticles()) {
        minRed = std::min(minRed, p.color.r), maxRed = std::max(maxRed, p.color.r);
        minX = std::min(minX, p.pos.x), maxX = std::max(maxX, p.pos.x);
        EXPECT_EQ(p.pos.y, 0.0f);
        EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
        // Sizes start between 15 and 25 and already drift towards 20; the margin is far larger
        // than that drift.
        EXPECT_GE(p.size, 15.0f - 0.1f);
        EXPECT_LE(p.size, 25.0f + 0.1f);
    }
    EXPECT_GE(minRed, 0.25f);
    EXPECT_LE(maxRed, 0.75f);
    // The outer limits would also hold if the variance were ignored. These inner ones demand that
    // the 200 draws come near both ends.
    EXPECT_LT(minRed, 0.3f);
    EXPECT_GT(maxRed, 0.7f);
    EXPECT_GE(minX, -10.0f);
    EXPECT_LE(maxX, 10.0f);
    // The same for positions: the draws must reach beyond 8 of the allowed 10 on either side.
    EXPECT_LT(minX, -8.0f);
    EXPECT_GT(maxX, 8.0f);
}

TEST_F(ParticleSystemTest, StopSystemEndsEmissionWhileLiveParticlesFinish)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(100);
    system->setEmissionRate(20.0f);
    system->setLife(1.0f);
    // 20 per second for half a second gives 10, or 9 with rounding.
    run(system, 0.5f);
    const int live = system->getParticleCount();
    ASSERT_GE(live, 9);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // The oldest particle is now at most 0.9 s old, still under its life of 1 s.
    run(system, 0.4f);
    EXPECT_EQ(system->getParticleCount(), live); // none new, none dead yet
    // Even the newest particle has now lived 1.1 s since emission stopped.
    run(system, 0.7f);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Time spent stopped must not be made up for by a late burst.
    run(system, 1.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ResetSystemRestartsEmissionFromNothing)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(100);
    system->setEmissionRate(20.0f);
    system->setLife(5.0f);
    run(system, 0.5f);
    // Stopping first shows that the reset also makes an inactive system active. With a life of 5 s
    // the live particles can only vanish through the reset.
    system->stopSystem();
    ASSERT_GT(system->getParticleCount(), 0);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    run(system, 0.5f);
    EXPECT_GE(system->getParticleCount(), 9);
}

TEST_F(ParticleSystemTest, AFiniteDurationStopsEmission)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(100);
    system->setEmissionRate(20.0f);
    system->setLife(5.0f);
    system->setDuration(0.5f);
    // Runs twice as long as the duration. 20 per second for 0.5 s gives 10, and the range allows
    // one either way for the frame in which the duration ends. None dies within its 5 s.
    run(system, 1.0f);
    EXPECT_FALSE(system->isActive());
    EXPECT_GE(system->getParticleCount(), 9);
    EXPECT_LE(system->getParticleCount(), 11);
}

TEST_F(ParticleSystemTest, ThePositionTypeDecidesWhereParticlesStayWhenTheEmitterMoves)
{
    struct Case {
        ParticleSystem::PositionType type;
        float expectedX; // of the particle in the system's space after the move
    };
    // The system starts at x 100 in a parent at x 50; then the parent goes to 80 and the system to 200.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, 150.0f - 280.0f},     // stays at world x 150
        {ParticleSystem::PositionType::RELATIVE, 100.0f - 200.0f}, // stays at the parent's x 100
        {ParticleSystem::PositionType::GROUPED, 0.0f},             // moves with the system
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setPosition(50, 0);
        ParticleSystemQuad* system = single(10.0f);
        system->setPositionType(c.type);
        system->setPosition(100, 0);
        // The parent and both positions must be in place before the update, since the particle is
        // emitted there, at world x 50 + 100 = 150.
        parent->addChild(system);
        system->update(kFrame);
        ASSERT_EQ(system->getParticleCount(), 1);
        // Until something moves, the three types agree that the particle sits on the emitter.
        EXPECT_EQ(drawnCentre(system), Vec2::ZERO);
        parent->setPosition(80, 0);
        system->setPosition(200, 0);
        // The emitter is now at world x 80 + 200 = 280, so a free particle left at 150 is drawn at
        // -130 in the system's space.
        EXPECT_NEAR(drawnCentre(system).x, c.expectedX, 1e-3f) << static_cast<int>(c.type);
    }
}

TEST_F(ParticleSystemTest, QuadsAreSquaresOfTheSizeTurnedByTheSpin)
{
    ParticleSystemQuad* system = single(10.0f);
    system->setStartSize(20.0f);
    system->setEndSize(20.0f);
    system->setStartSpin(90.0f);
    system->setEndSpin(90.0f);
    system->setStartColor(Color4F(1, 0.5f, 0, 0.5f));
    system->setEndColor(Color4F(1, 0.5f, 0, 0.5f));
    system->update(kFrame);
    Renderer renderer;
    // The quads are built here, from the particles that the update left.
    system->draw(&renderer, Mat4::IDENTITY, 0);
    ASSERT_EQ(system->getQuads().size(), 1u);
    const V3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    // A quarter turn clockwise: the top-left corner goes to the top right.
    EXPECT_NEAR(quad.tl.vertices.x, 10.0f, 1e-4f);
    EXPECT_NEAR(quad.tl.vertices.y, 10.0f, 1e-4f);
    // The bottom-left corner goes to the top left; a size of 20 puts each corner 10 from the
    // centre on both axes.
    EXPECT_NEAR(quad.bl.vertices.x, -10.0f, 1e-4f);
    EXPECT_NEAR(quad.bl.vertices.y, 10.0f, 1e-4f);
    // Texture coordinates stay with their corners: the spin moves the positions only, and so the
    // picture turns with the quad.
    EXPECT_EQ(quad.tl.v, 0.0f);
    EXPECT_EQ(quad.bl.v, 1.0f);
    // Straight alpha without a premultiplied texture.
    EXPECT_EQ(quad.tr.colors, Color4B(255, 128, 0, 128));
}

TEST_F(ParticleSystemTest, BlendingFollowsTheAdditiveSwitch)
{
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
    // No texture is set, so the colours are not premultiplied and the blending must apply the
    // alpha itself.
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    // Switching back must restore the alpha blending that suits the texture state, not leave the
    // additive one.
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}
