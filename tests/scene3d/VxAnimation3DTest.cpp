/*
 * Writes small animation packs to a temporary folder, loads them through VxAnimation3D::create and
 * compares the resulting curves key by key. The fixture points the engine's file search at that
 * folder, and its model helper ties a model to the bytes written under the model's own path. The
 * tests cover relative and absolute positions with caching, frames that carry only some of the
 * keys, and files that must give null with one log line each. Search paths and the animation cache
 * are shared by the process, so both are put back after a test.
 */
#include "scene3d/VxAnimation3D.h"

#include "core/VxLog.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "support/AnimationPackWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport;
using engine::Vec3;

namespace {

// Animation files in a temporary folder searched first; the cache is cleared after each test.
class VxAnimation3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths below are built by appending to the folder's path, so an empty one would make
        // them relative to the working directory.
        ASSERT_FALSE(m_folder.path().empty());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_searchPaths = files->getSearchPaths();
        files->setSearchPaths({m_folder.path()});
        ASSERT_TRUE(engine::FileUtils::createDirectories(m_folder.path() + "data/animations"));
    }
    void TearDown() override
    {
        // Otherwise a later test could be given an animation built from this test's files.
        engine::Animation3DCache::getInstance()->removeAllAnimations();
        engine::FileUtils::getInstance()->setSearchPaths(m_searchPaths);
    }

    // With empty bytes no file is written, which is how a missing file is made. An empty file has
    // to be written by the caller.
    std::shared_ptr<VxModelKeyframeAnimation> model(int id, const std::string& bytes, float duration = 2.0f)
    {
        auto m = std::make_shared<VxModelKeyframeAnimation>("Walk" + std::to_string(id));
        m->setId(id);
        static_cast<VxAttributeFloat*>(m->attribute("Duration"))->setValue(duration, true);
        if (!bytes.empty()) {
            EXPECT_TRUE(writeFile(m_folder.path() + m->filePath(), bytes));
        }
        return m;
    }

    TempFolder m_folder;
    std::vector<std::string> m_searchPaths;
};

// An unknown node gives an empty list, so a comparison fails cleanly instead of following a null
// curve.
std::vector<Vec3> translations(const engine::Animation3D* a, const std::string& node)
{
    std::vector<Vec3> values;
    const engine::Animation3D::Curve* curve = a->getBoneCurveByName(node);
    if (curve != nullptr) {
        for (const auto& key : curve->translation) {
            values.push_back(key._key);
        }
    }
    return values;
}

AnimationPack twoPositions()
{
    return {{{"Arm", {{0, {1, 2, 3}}, {1, {2, 2, 3}}}}}};
}

} // namespace

TEST_F(VxAnimation3DTest, PositionsAreRelativeToTheFirstInNodeUnitsOrAbsolute)
{
    auto m = model(1, animationPackBytes(twoPositions()), 2.5f);
    VxAnimation3D* relative = VxAnimation3D::create(m, false);
    VxAnimation3D* absolute = VxAnimation3D::create(m, true);
    ASSERT_TRUE(relative && absolute);
    EXPECT_NE(relative, absolute);
    // The first position (1, 2, 3) is taken off each key, and the rest is scaled by 50: (2, 2, 3)
    // leaves (1, 0, 0), which becomes (50, 0, 0). The absolute mode does neither.
    EXPECT_EQ(translations(relative, "Arm"), (std::vector<Vec3>{{0, 0, 0}, {50, 0, 0}}));
    EXPECT_EQ(translations(absolute, "Arm"), (std::vector<Vec3>{{1, 2, 3}, {2, 2, 3}}));
    // The length comes from the model's Duration, not from the last frame, whose time is 1.
    EXPECT_FLOAT_EQ(relative->getDuration(), 2.5f);
    // The same model again is the cached animation of its mode.
    EXPECT_EQ(VxAnimation3D::create(m, false), relative);
    EXPECT_EQ(VxAnimation3D::create(m, true), absolute);
    // Drops the references held by the pool, so that only another owner can keep the animation
    // alive for the next call.
    engine::AutoreleasePool::getCurrent()->clear();
    EXPECT_EQ(VxAnimation3D::create(m, true), absolute); // the cache keeps it
}

TEST_F(VxAnimation3DTest, FramesAddTheKeysTheyCarryInAnyTextAndNumberForm)
{
    for (bool bin : {false, true}) {
        AnimationPack pack;
        pack.binTexts = bin;
        pack.nodes = {{"Leg",
                       {{0, {}, {0, 0, 0, 1}, {}, true},     // rotation only: the base waits
                        {0.5, {}, {}, {}},                   // time only: no key
                        {1, {1, 0, 0}, {}, {2, 2, 2}, true}, // the base
                        {1.5, {1, 1, 0}, {0, 0.6, 0, 0.8}, {1, 1, 1}}}}};
        // Each round needs its own id; the cache could otherwise hand the second round the first
        // one's animation and leave its text form untested.
        auto m = model(bin ? 3 : 2, animationPackBytes(pack));
        VxAnimation3D* a = VxAnimation3D::create(m, false);
        ASSERT_NE(a, nullptr) << bin;
        const engine::Animation3D::Curve* leg = a->getBoneCurveByName("Leg");
        ASSERT_NE(leg, nullptr);
        // The base is the first position found, (1, 0, 0) at time 1, not the first frame. The last
        // frame then gives (1, 1, 0) − (1, 0, 0) = (0, 1, 0), times 50.
        EXPECT_EQ(translations(a, "Leg"), (std::vector<Vec3>{{0, 0, 0}, {0, 50, 0}}));
        ASSERT_EQ(leg->translation.size(), 2u);
        // Key times stay as the file has them and are not divided by the duration of 2.
        EXPECT_FLOAT_EQ(leg->translation[0]._time, 1.0f);
        EXPECT_FLOAT_EQ(leg->translation[1]._time, 1.5f);
        // Each track holds only the frames that carry it: rotation has keys at 0 and 1.5, while
        // translation and scale have theirs at 1 and 1.5.
        ASSERT_EQ(leg->rotation.size(), 2u);
        EXPECT_FLOAT_EQ(leg->rotation[0]._time, 0.0f);
        EXPECT_FLOAT_EQ(leg->rotation[1]._key.y, 0.6f);
        ASSERT_EQ(leg->scale.size(), 2u);
        EXPECT_EQ(leg->scale[0]._key, Vec3(2, 2, 2)); // scales are not in node units
    }
}

TEST_F(VxAnimation3DTest, MalformedOrMissingFilesGiveNull)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Puts the frame under test after a good one at time 0, so the refusal can only come from the
    // second frame. That is also what makes a time of −1 go backwards.
    const auto withFrame = [](AnimationPackFrame frame) {
        return animationPackBytes({{{"Arm", {{0, {0, 0, 0}}, frame}}}});
    };
    // A pack that loads, so that cutting off its last three bytes is the only thing wrong with the
    // truncated case.
    const std::string good = animationPackBytes(twoPositions());
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"rotation of 3", withFrame({1, {}, {0, 0, 1}})},
        {"position of 4", withFrame({1, {1, 2, 3, 4}})},
        {"scale of 2", withFrame({1, {}, {}, {1, 1}})},
        {"time going back", withFrame({-1, {1, 2, 3}})},
        {"NaN time", withFrame({nan, {1, 2, 3}})},
        {"no name", animationPackBytes({{{"", {{0, {1, 2, 3}}}, true}}})},
        {"no frames", animationPackBytes({{{"Arm", {}, false, true}}})},
        {"no nodes", animationPackBytes({{}, false, true})},
        {"empty map", std::string("\x80", 1)},
        {"not a map", std::string("\x93\x01\x02\x03", 4)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"nodes claims 2^32 - 1", std::string("\x81\xa5nodes\xdd\xff\xff\xff\xff", 11)},
        {"nil", std::string("\xc0", 1)},
        {"empty file", "."}, // replaced by an empty file below
    };
    std::vector<std::string> log;
    // Sends log lines to the local vector and returns the previous target. That target must be put
    // back before the vector goes out of scope.
    std::vector<std::string>* before = captureLogLines(&log);
    int id = 10;
    for (const Case& c : cases) {
        // The single dot stands for an empty file, because model() takes empty bytes to mean that
        // no file is wanted.
        auto m = model(++id, c.bytes == "." ? std::string() : c.bytes);
        if (c.bytes == ".") {
            ASSERT_TRUE(writeFile(m_folder.path() + m->filePath(), ""));
        }
        EXPECT_EQ(VxAnimation3D::create(m, false), nullptr) << c.what;
    }
    EXPECT_EQ(VxAnimation3D::create(model(99, ""), true), nullptr) << "missing file";
    // A null model gives null as well but must not log, since the count below leaves no room for
    // it.
    EXPECT_EQ(VxAnimation3D::create(nullptr, true), nullptr);
    captureLogLines(before);
    // Each file that cannot be played, missing ones too, says so once,
    // naming it.
    for (const std::string& line : log) {
        EXPECT_NE(line.find("[VxAnimation3D] VxModelKeyframeAnimation "), std::string::npos) << line;
        EXPECT_NE(line.find("the animation plays no keyframes"), std::string::npos) << line;
    }
    // 14 cases and the missing file make 15 lines.
    EXPECT_EQ(log.size(), std::size(cases) + 1) << (log.empty() ? std::string() : log.front());
}
