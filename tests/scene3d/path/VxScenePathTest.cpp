/*
 * Runs the section path inside a whole scene and reads back what it laid. A test builds a scene
 * model with thresholds, hangs level sections with borders under it and starts the scene, which
 * lays the first section; each update then moves the path and may lay or drop sections. The tests
 * look at the section records, the anchor, the entities built for a section and the camera that
 * follows the path. Registered models, the randomized flag and the navigator's destination outlive
 * a single scene, so the fixture puts them back after each one.
 */
#include "scene3d/path/VxScenePath.h"
#include "core/VxLog.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/RandomHelper.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/screens/VxScreenNavigator.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScene3DFixture.h"
#include "scene3d/entities/VxEntityCameraCc.h"

#include <algorithm>
#include <cmath>

namespace {

void setInt(VxModel& model, const char* name, std::int32_t value)
{
    // The cast is unchecked: the name must belong to an integer attribute of this model.
    static_cast<VxAttributeInt*>(model.attribute(name))->setValue(value, true);
}

void setFlag(VxModel& model, const char* name, bool value)
{
    // Unchecked as in setInt, here for a boolean attribute.
    static_cast<VxAttributeBool*>(model.attribute(name))->setValue(value, true);
}

bool finite(const engine::Vec3& v)
{
    // A single NaN or infinite component is enough to fail.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Adds path thresholds and level sections to the scene fixture. Tests that run several scenes in
// one body call TearDown themselves and then clear sections_, so the call that gtest makes at the
// end finds no section to remove a second time.
class VxScenePathTest : public VxScene3DFixture {
protected:
    void TearDown() override
    {
        VxScene3DFixture::TearDown();
        for (const auto& section : sections_) {
            // The controller is shared by the tests, so a section left registered would still be
            // there for the next one.
            VxModelController::getInstance()->removeModel(section);
        }
        // The settings object is shared too: a test that leaves sections in random order would
        // change the order in the tests after it.
        setFlag(*VxModelGeneralSettings::shared(), "Scenes Randomized", false);
        // Starting a scene also records its opening section here, and a destination left over
        // could decide which section the next scene opens with.
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
    }

    // An adding threshold of 0 leaves laying to addLevel after the opening section; a large one
    // makes the path lay sections by itself. Tests that pass 100000 for deletion stay within a few
    // thousand units, so the sections they lay remain to be counted.
    std::shared_ptr<VxModelScene> pathScene(std::int32_t adding, std::int32_t deletion)
    {
        std::shared_ptr<VxModelScene> model = sceneModel();
        setInt(*model, "Adding Threshold", adding);
        setInt(*model, "Deletion Threshold", deletion);
        return model;
    }

    // A registered section under the scene with a border per z (model
    // units), each at x = 0: the first a start border, the last an end
    // border, the indices in the order given.
    std::shared_ptr<VxModelLevelSection> section(const std::shared_ptr<VxModelScene>& scene, const std::string& name,
                                                 const std::vector<float>& zs, std::vector<std::int32_t> indices = {})
    {
        auto made = addNewModel<VxModelLevelSection>(name);
        scene->addChild(made, true);
        sections_.push_back(made);
        for (std::size_t i = 0; i < zs.size(); ++i) {
            auto border = child<VxModelLevelBorder>(made, name + " border " + std::to_string(i));
            border->setPosition(engine::Vec3(0.0f, 0.0f, zs[i]));
            // Without indices the borders are numbered as they come. A list that is given must be
            // at least as long as zs, since it is read unchecked.
            const std::int32_t index = indices.empty() ? static_cast<std::int32_t>(i) : indices[i];
            // The type follows the place in zs, not the index: four borders get 0, 2, 2, 1 even
            // when their indices are shuffled.
            setInt(*border, "Border Type", i == 0 ? 0 : (i + 1 == zs.size() ? 1 : 2));
            setInt(*border, "Border Index", index);
        }
        return made;
    }

    // Names in path order, with a section that was laid twice listed twice.
    static std::vector<std::string> namesLaid(const VxScenePath& path)
    {
        std::vector<std::string> names;
        for (const VxSectionRecord& record : path.sections()) {
            names.push_back(record.model->name());
        }
        return names;
    }

    // The sections made for the current scene, kept so that TearDown can unregister them.
    std::vector<std::shared_ptr<VxModelLevelSection>> sections_;
};

TEST_F(VxScenePathTest, BordersAreSortedByIndexAndBordersAtOnePlaceAddNothing)
{
    std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
    // Indices 2, 0, 1 at z -30, -10, -20 (model units): the order is -10,
    // -20, -30; a fourth border at the place of index 1 adds no segment.
    std::shared_ptr<VxModelLevelSection> first =
        section(model, "First", {-30.0f, -10.0f, -20.0f, -20.0f}, {2, 0, 1, 1});
    VxScreenScene3D* scene = start(model);
    VxScenePath* path = scene->scenePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->sections().size(), 1u);
    const VxSectionRecord& record = path->sections()[0];
    // Four borders would make three segments; the one between the two borders at -20 has no length
    // and is left out, together with its frame.
    ASSERT_EQ(record.segments.size(), 2u);
    EXPECT_EQ(record.frames.size(), 3u);
    // Eleven samples for each of the two segments, the ends of ten chords.
    EXPECT_EQ(record.samples.size(), 22u);
    ASSERT_EQ(record.controlPoints.size(), 8u);
    // One model unit is 50 scene units here, so the border at -10 lies at -500. The first section
    // keeps its own place instead of being moved to the origin.
    EXPECT_FLOAT_EQ(record.controlPoints[0].z, -500.0f);
    EXPECT_FLOAT_EQ(record.controlPoints[3].z, -1000.0f);
    // The joint of the two segments appears twice, as the end of one and the start of the next.
    EXPECT_FLOAT_EQ(record.controlPoints[4].z, -1000.0f);
    EXPECT_FLOAT_EQ(record.controlPoints[7].z, -1500.0f);
    EXPECT_NEAR(record.segments[0].length, 500.0f, 0.01f);
    EXPECT_NEAR(record.length, 1000.0f, 0.01f);
    EXPECT_EQ(record.sectorId, 1);
    // The counter already holds the id for the next section, one above the id just given.
    EXPECT_EQ(path->sectorCounter(), 2);
    EXPECT_NE(record.node, nullptr);
    EXPECT_EQ(record.node->getParent(), scene);
    // The navigator keeps the section the world opened with.
    EXPECT_EQ(VxScreenNavigator::getInstance()->destinationSceneId(), first->id());
}

TEST_F(VxScenePathTest, ThresholdZeroLaysOnlyScheduledSectionsOneAFrame)
{
    std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
    section(model, "A", {0.0f, -10.0f});
    section(model, "B", {0.0f, -10.0f});
    std::shared_ptr<VxModelLevelSection> muted = section(model, "Muted", {0.0f, -10.0f});
    setFlag(*muted, "Muted", true);
    VxScreenScene3D* scene = start(model);
    VxScenePath* path = scene->scenePath();
    // A was laid by the start. With nothing scheduled and a threshold of 0, an update adds
    // nothing.
    scene->update(0.0f);
    EXPECT_EQ(namesLaid(*path), (std::vector<std::string>{"A"}));

    std::vector<std::string> lines;
    // The call hands back the previous receiver of log lines. It has to be restored before the
    // local vector goes out of scope.
    std::vector<std::string>* before = captureLogLines(&lines);
    scene->addLevel("B", true);
    // Scheduling the same section again is a second request, not a duplicate to drop: both entries
    // stay in the queue.
    scene->addLevel("B", true);
    scene->addLevel("Muted", true);
    // A name that matches no section is passed over without a log line, so only the muted one is
    // reported.
    scene->addLevel("Nobody", true);
    captureLogLines(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[VxScenePath] level section 'Muted' is muted, adding skipped\n");
    EXPECT_EQ(path->scheduled().size(), 2u);

    scene->update(0.0f);
    EXPECT_EQ(namesLaid(*path), (std::vector<std::string>{"A", "B"}));
    scene->update(0.0f);
    // The queue is empty after the update before; this one shows that an empty queue lays nothing
    // more.
    scene->update(0.0f);
    EXPECT_EQ(namesLaid(*path), (std::vector<std::string>{"A", "B", "B"}));
    // Each section starts where the one before ends.
    EXPECT_FLOAT_EQ(path->sections()[2].startDistance, 1000.0f);
    EXPECT_NEAR(path->sections()[2].controlPoints[0].z, -1000.0f, 0.01f);
    // Without schedule the section is laid at once.
    scene->addLevel("A", false);
    // No update in between: the section is already there when addLevel returns.
    EXPECT_EQ(path->sections().size(), 4u);
}

// Leaves the choice of sections to the path, with a muted one among them that must not be picked
// in either mode.
TEST_F(VxScenePathTest, AutomaticChoiceRandomOrInOrder)
{
    for (bool randomized : {true, false}) {
        SCOPED_TRACE(randomized);
        // The path never gets 100000 units ahead in eight frames, so each update is free to lay
        // one more section.
        std::shared_ptr<VxModelScene> model = pathScene(100000, 100000);
        section(model, "A", {0.0f, -10.0f});
        std::shared_ptr<VxModelLevelSection> muted = section(model, "Muted", {0.0f, -10.0f});
        setFlag(*muted, "Muted", true);
        section(model, "C", {0.0f, -10.0f});
        setFlag(*VxModelGeneralSettings::shared(), "Scenes Randomized", randomized);
        VxScreenScene3D* scene = start(model);
        for (int frame = 0; frame < 8; ++frame) {
            scene->update(0.0f);
        }
        // Random: never the first candidate; in order: nothing after the last.
        const std::vector<std::string> expected =
            randomized ? std::vector<std::string>(9, "C") : std::vector<std::string>{"A", "C"};
        std::vector<std::string> laid = namesLaid(*scene->scenePath());
        // A and C are the candidates that are not muted. As the first is never drawn, C is the
        // only possible result, which makes the random case repeatable: A from the start, then one
        // C for each of the eight updates.
        if (randomized) {
            ASSERT_EQ(laid.front(), "A");
            laid.erase(laid.begin());
            EXPECT_EQ(laid, std::vector<std::string>(8, "C"));
        } else {
            EXPECT_EQ(laid, expected);
        }
        // The next pass needs a fresh scene and freshly registered sections. Clearing the list
        // afterwards keeps later calls from removing these again.
        TearDown();
        sections_.clear();
    }
}

TEST_F(VxScenePathTest, SectionEndsBelongToTheNextSection)
{
    std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
    section(model, "A", {0.0f, -10.0f});
    section(model, "B", {0.0f, -10.0f});
    VxScreenScene3D* scene = start(model);
    VxScenePath* path = scene->scenePath();
    scene->addLevel("B", false);
    ASSERT_EQ(path->sections().size(), 2u);
    // Both sections are 500 units long: the boundary lies at 500 and the path ends at 1000.
    const float end = path->sections()[0].length;

    // Start values that no point on this path has, so a call that writes nothing can be told from
    // one that does.
    engine::Vec3 position(7.0f, 7.0f, 7.0f);
    engine::Quaternion rotation;
    path->transformAtDistance(end, &position, &rotation, false);
    EXPECT_NEAR(position.z, -end, 0.01f);
    EXPECT_TRUE(finite(position));
    // Past every section: untouched.
    engine::Vec3 outside(7.0f, 7.0f, 7.0f);
    // Distance 1500 is beyond the end at 1000; the caller's values stay as they were, so callers
    // need a sensible value in them beforehand.
    path->transformAtDistance(3.0f * end, &outside, &rotation, false);
    EXPECT_EQ(outside, engine::Vec3(7.0f, 7.0f, 7.0f));

    // At exactly 500 the current section is still the first; one unit further it is the second.
    // The sector ids change with it, from 1 to 2.
    path->setPathPosition(end);
    scene->update(0.0f);
    EXPECT_EQ(path->currentIndex(), 0u);
    EXPECT_EQ(path->currentSectorId(), 1);
    path->setPathPosition(end + 1.0f);
    scene->update(0.0f);
    EXPECT_EQ(path->currentIndex(), 1u);
    EXPECT_EQ(path->currentSectorId(), 2);
    EXPECT_NEAR(path->anchorPosition().z, -end - 1.0f, 0.01f);
    EXPECT_EQ(path->levelNameOfSector(2), "B");
    // An id that no laid section has gives null.
    EXPECT_EQ(path->sectionOfSector(9), nullptr);
}

TEST_F(VxScenePathTest, FirstSectionFollowsTheNavigatorAndBuildsTheActor)
{
    std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
    std::shared_ptr<VxModelLevelSection> first = section(model, "A", {0.0f, -10.0f});
    std::shared_ptr<VxModelEntityAsset> actor = assetEntity(first, "Runner", true);
    std::shared_ptr<VxModelLevelSection> second = section(model, "B", {0.0f, -10.0f});
    // Set before the start, since the start is what reads it: B is laid first although A comes
    // first in the scene.
    VxScreenNavigator::getInstance()->setDestinationSceneId(second->id());
    VxScreenScene3D* scene = start(model);
    EXPECT_EQ(namesLaid(*scene->scenePath()), (std::vector<std::string>{"B"}));
    // The first section's actor, built under the scene in the next sector.
    VxEntityCc* built = entityOf(scene, actor);
    ASSERT_NE(built, nullptr);
    // The actor belongs to A, which is not laid, and it carries sector 0 while the ids of laid
    // sections begin at 1.
    EXPECT_EQ(built->sectorId(), 0);
    scene->update(0.0f);
    // One character after an update as well: the actor is not built a second time.
    EXPECT_EQ(scene->characters().size(), 1u);
}

// Spreads 2500 entities of one section over several frames. A stone waits first, is then built and
// pending, and at last joins the scene's entities; the checks follow the stones through these
// three stages.
TEST_F(VxScenePathTest, ALargeSectionLaidWhileTheSceneRunsIsBuiltWholeOverTheNextFramesInOrder)
{
    std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
    section(model, "A", {0.0f, -10.0f});
    std::shared_ptr<VxModelLevelSection> big = section(model, "Big", {0.0f, -10.0f});
    std::vector<std::shared_ptr<VxModel>> stones;
    for (int index = 0; index < 2500; ++index) {
        stones.push_back(child<VxModelEntityLabel>(big, "Stone " + std::to_string(index)));
    }
    // The stone at which the first frame runs out of room comes with its children.
    std::vector<std::shared_ptr<VxModel>> pebbles;
    for (int index = 0; index < 5; ++index) {
        // Stone 999 is the thousandth, where the limit of 1,000 for a frame is reached. Its
        // pebbles must not be cut off from it.
        pebbles.push_back(child<VxModelEntityLabel>(stones[999], "Pebble " + std::to_string(index)));
    }
    VxScreenScene3D* scene = start(model);
    scene->update(0.0f);
    // Collects the given models in the order of the scene's entities, so comparing the result with
    // the input list checks order as well as completeness.
    const auto joined = [&](const std::vector<std::shared_ptr<VxModel>>& models) {
        std::vector<std::shared_ptr<VxModel>> found;
        for (VxEntityCc* entity : scene->entities()) {
            if (std::find(models.begin(), models.end(), entity->model()) != models.end()) {
                found.push_back(entity->model());
            }
        }
        return found;
    };

    // Counts stones that are built but have not joined yet; the pending list can hold other
    // entities too.
    const auto pendingStones = [&] {
        std::size_t count = 0;
        for (const VxScreenScene3D::VxPendingEntity& record : scene->pendingEntities()) {
            count += std::find(stones.begin(), stones.end(), record.entity->model()) != stones.end() ? 1 : 0;
        }
        return count;
    };

    std::vector<std::string> lines;
    std::vector<std::string>* before = captureLogLines(&lines);
    scene->addLevel("Big", false);
    // What this frame still has room for is built at once, each stone whole;
    // the rest waits.
    EXPECT_GE(pendingStones(), 990u);
    // The bound is 1,000 plus the five pebbles that may come along with the last stone.
    EXPECT_LE(scene->pendingEntities().size(), 1005u);
    // A stone is either pending or waiting. Pebbles are not counted among the waiting, as they
    // come with their stone.
    EXPECT_EQ(scene->waitingEntityCount(), stones.size() - pendingStones());
    // About 1,500 stones remain, enough for two frames; the other two leave time for the last ones
    // to join.
    for (int frame = 0; frame < 4; ++frame) {
        // A frame builds at most 1,000 of them.
        const std::size_t waiting = scene->waitingEntityCount();
        scene->update(0.0f);
        EXPECT_LE(waiting - scene->waitingEntityCount(), 1000u) << frame;
        // The pebbles join with their stone.
        EXPECT_EQ(joined({stones[999]}).size() * pebbles.size(), joined(pebbles).size()) << frame;
    }
    captureLogLines(before);
    // All of them, in the section's order, and nothing refused.
    EXPECT_EQ(joined(stones), stones);
    EXPECT_EQ(scene->waitingEntityCount(), 0u);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("refused") != std::string::npos; }),
              0);
}

// Laid at once, 21,500 entities: 1,000 are built, 20,000 wait and 500 are
// refused; of those that wait, the last 1,000 find the scene full.
TEST_F(VxScenePathTest, LevelEntitiesWaitingForAFrameAreBoundAndMeetTheScenesBound)
{
    std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
    section(model, "A", {0.0f, -10.0f});
    std::shared_ptr<VxModelLevelSection> huge = section(model, "Huge", {0.0f, -10.0f});
    // With a limit of 20,000 this makes 21,500 stones, enough to reach both the limit on waiting
    // entities and the limit of the scene.
    const std::size_t stones = VxScreenScene3D::kMaxEntities + 1500;
    for (std::size_t index = 0; index < stones; ++index) {
        child<VxModelEntityLabel>(huge, "Stone " + std::to_string(index));
    }
    VxScreenScene3D* scene = start(model);
    scene->update(0.0f);
    std::vector<std::string> lines;
    std::vector<std::string>* before = captureLogLines(&lines);
    scene->addLevel("Huge", false);
    EXPECT_EQ(scene->waitingEntityCount(), VxScreenScene3D::kMaxEntities);
    // 20,000 waiting entities at 1,000 a frame take 20 frames; five more leave some slack.
    for (int frame = 0; frame < 25; ++frame) {
        scene->update(0.0f);
        testEntityLog().clear();
    }
    captureLogLines(before);
    EXPECT_EQ(scene->entities().size(), VxScreenScene3D::kMaxEntities);
    EXPECT_EQ(scene->waitingEntityCount(), 0u);
    const auto count = [&lines](const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // The count is 1 although 500 stones are refused: the line is logged once, not for each stone.
    // The same holds below for the 1,000 that find the scene full.
    EXPECT_EQ(count("refused: 20000 entities of level sections wait for a frame, the most that wait"), 1);
    EXPECT_EQ(count("refused: the scene holds 20000 entities, the most it keeps"), 1);
}

TEST_F(VxScenePathTest, StandingStillKeepsEverythingFinite)
{
    // Both sections together are 1500 units long, below the threshold of 3000, so the path keeps
    // wanting more while there is nothing left to lay.
    std::shared_ptr<VxModelScene> model = pathScene(3000, 100000);
    section(model, "A", {0.0f, -10.0f, -20.0f});
    section(model, "B", {0.0f, -10.0f});
    VxScreenScene3D* scene = start(model);
    scene->setSpeed(0.0f);
    VxScenePath* path = scene->scenePath();
    // Nothing moves for 600 frames, the case in which normalizing a step of zero length would give
    // NaN.
    for (int frame = 0; frame < 600; ++frame) {
        scene->update(0.0f);
        ASSERT_TRUE(finite(path->anchorPosition()));
        const engine::Quaternion& q = path->anchorRotation();
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    }
    EXPECT_TRUE(finite(path->pathTangent()));
}

TEST_F(VxScenePathTest, EndlessRunsKeepTheSceneBounded)
{
    std::shared_ptr<VxModelScene> model = pathScene(1000, 600);
    section(model, "A", {0.0f, -10.0f});
    section(model, "B", {0.0f, -10.0f});
    // Chosen at random, sections come without end (in order they end with
    // the last one).
    setFlag(*VxModelGeneralSettings::shared(), "Scenes Randomized", true);
    VxScreenScene3D* scene = start(model);
    VxScenePath* path = scene->scenePath();
    // The speed counts per update here, even with a time step of 0: 50 units a frame, so a section
    // of 500 lasts 10 frames.
    scene->setSpeed(50.0f);
    std::size_t most = 0;
    std::int32_t before = path->sectorCounter();
    for (int frame = 0; frame < 3000; ++frame) {
        scene->update(0.0f);
        // Keeps the highest count over the run; a check after the last frame alone would miss a
        // pile-up that was cleared in between.
        most = std::max(most, scene->getChildrenCount());
        ASSERT_TRUE(finite(path->anchorPosition()));
    }
    // Every 10 frames a section of 500 units is laid and an old one dropped.
    EXPECT_GE(path->sectorCounter() - before, 290);
    // Two sections cover the 1000 units ahead, one is current, and up to two reach into the 600
    // units kept behind.
    EXPECT_LE(path->sections().size(), 5u);
    EXPECT_LE(most, 20u);
    EXPECT_LE(path->retiredNodeCount(), 2u);
}

// Compares the camera's rotation with the path's for three settings: the anchor itself, a point
// 300 units ahead, and the same point with the other follow mode, which passes true as the last
// argument of transformAtDistance.
TEST_F(VxScenePathTest, TheCameraFollowsThePathRotation)
{
    const struct {
        const char* follow;
        float advance;
    } cases[] = {{"-1", 0.0f}, {"-1", 300.0f}, {"-2", 300.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.follow) + " " + std::to_string(c.advance));
        std::shared_ptr<VxModelScene> model = pathScene(0, 100000);
        std::shared_ptr<VxModelCamera> camera = child<VxModelCamera>(model, "Camera");
        static_cast<VxAttributeStringList*>(camera->attribute("Rotation Follow"))->setValue(c.follow, false);
        static_cast<VxAttributeStringList*>(camera->attribute("Position Follow"))->setValue("-1", false);
        static_cast<VxAttributeFloat*>(camera->attribute("Rotation Advance"))->setValue(c.advance, true);
        static_cast<VxAttributeFloat*>(camera->attribute("Leaning Factor"))->setValue(0.0f, true);
        // A curve that climbs and turns.
        std::shared_ptr<VxModelLevelSection> curve = section(model, "Curve", {0.0f, -10.0f, -20.0f});
        // Child 1 is the middle border. Moving it sideways and up bends an otherwise straight
        // path, so that its rotation changes along the way.
        std::dynamic_pointer_cast<VxModelEntity>(curve->children()[1])->setPosition(engine::Vec3(5.0f, 3.0f, -10.0f));
        openWindow();
        VxScreenScene3D* scene = start(model);
        scene->setSpeed(5.0f);
        VxScenePath* path = scene->scenePath();
        VxEntityCameraCc* entity = scene->camera();
        ASSERT_NE(entity, nullptr);
        // At 1 the camera is expected to reach its target rotation within one update, which is
        // what the comparison below relies on.
        entity->setRotationFollowSmooth(1.0f);
        for (int frame = 0; frame < 20; ++frame) {
            scene->update(0.0f);
        }
        // The camera moves before the path steps: it sees this state.
        engine::Quaternion expected = path->anchorRotation();
        // The path is about 100 units in after 20 frames of 5, so the point ahead is near 400,
        // well inside the curve. Past its end the call would leave the anchor's rotation in place.
        if (c.advance > 0.0f) {
            engine::Vec3 ignored;
            path->transformAtDistance(path->pathPosition() + c.advance, &ignored, &expected,
                                      std::string(c.follow) == "-2");
        }
        scene->update(0.0f);
        EXPECT_LT(quaternionAngle(entity->getRotationQuat(), expected), 1e-3f);
        // Without this check, a path that never turned could pass the comparison with a camera
        // that never moved.
        EXPECT_GT(quaternionAngle(expected, engine::Quaternion::identity()), 0.01f);
        TearDown();
        sections_.clear();
    }
}
