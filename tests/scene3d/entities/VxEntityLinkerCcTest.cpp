// Linker entities in a running scene: joining their entities, the three
// joint kinds, the hinge's motor, building again, and entities or bodies
// that go away.

#include "scene3d/physics/VxPhysicsFixture.h"

#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/screens/VxScreenNavigator.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/path/VxScenePath.h"
#include "support/GrowthRatio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class VxEntityLinkerCcTest : public VxPhysicsFixture {
protected:
    void SetUp() override
    {
        VxPhysicsFixture::SetUp();
        setEntityCreator(VxModelEntityLinker::staticTypeHash(),
                         [](const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene) -> VxEntityCc* {
                             return new VxEntityLinkerCc(model, scene);
                         });
        model_ = stillScene();
    }

    void TearDown() override
    {
        VxPhysicsFixture::TearDown();
        for (const std::shared_ptr<VxModelLevelSection>& section : sections_) {
            VxModelController::getInstance()->removeModel(section);
        }
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
    }

    // A level section of the scene, registered, with a start and an end
    // border 10 units apart: the scene's first is laid when the scene
    // starts, every one again by addLevel, at once; none by the path itself.
    std::shared_ptr<VxModelLevelSection> levelSection(const std::string& name = "Section")
    {
        static_cast<VxAttributeInt*>(model_->attribute("Adding Threshold"))->setValue(0, true);
        static_cast<VxAttributeInt*>(model_->attribute("Deletion Threshold"))->setValue(100000, true);
        auto section = addNewModel<VxModelLevelSection>(name);
        sections_.push_back(section);
        model_->addChild(section, true);
        for (std::int32_t type : {0, 1}) {
            auto border = child<VxModelLevelBorder>(section, "Border " + std::to_string(type));
            border->setPosition(engine::Vec3(0.0f, 0.0f, -10.0f * static_cast<float>(type + 1)));
            static_cast<VxAttributeInt*>(border->attribute("Border Type"))->setValue(type, true);
        }
        return section;
    }

    // Runs frames until no level entity waits and the last have joined.
    static void settle(VxScreenScene3D* scene)
    {
        for (int frame = 0; frame < 20 && scene->waitingEntityCount() != 0; ++frame) {
            run(scene, 1);
        }
        run(scene, 1);
    }

    // The linkers of the scene that join an entity of one laying to an
    // entity of another (each laying has a sector of its own).
    static std::vector<VxEntityLinkerCc*> strayLinkers(const VxScreenScene3D* scene)
    {
        std::vector<VxEntityLinkerCc*> stray;
        for (VxEntityCc* entity : scene->entities()) {
            auto* linker = dynamic_cast<VxEntityLinkerCc*>(entity);
            if (linker != nullptr && linker->entityA() != nullptr && linker->entityB() != nullptr &&
                linker->entityA()->sectorId() != linker->entityB()->sectorId()) {
                stray.push_back(linker);
            }
        }
        return stray;
    }

    // A linker model of the type between the two entity models, at the anchor.
    static std::shared_ptr<VxModelEntityLinker> linkerModel(const std::string& type,
                                                            const std::shared_ptr<VxModelEntityAsset>& a,
                                                            const std::shared_ptr<VxModelEntityAsset>& b,
                                                            const engine::Vec3& anchor, const std::string& axis = "kX")
    {
        auto linker = makeModel<VxModelEntityLinker>(type + " linker");
        setText(linker, "Type", type);
        setText(linker, "Hinge Axis", axis);
        linker->setPosition(anchor);
        linker->setEntities(a, b);
        return linker;
    }

    static VxEntityLinkerCc* linkerOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& model)
    {
        return dynamic_cast<VxEntityLinkerCc*>(entityOf(scene, model));
    }

    // The scene's linker entities built on the model, in joining order.
    static std::vector<VxEntityLinkerCc*> linkersBuiltOn(const VxScreenScene3D* scene,
                                                         const std::shared_ptr<VxModel>& model)
    {
        std::vector<VxEntityLinkerCc*> found;
        for (VxEntityCc* entity : scene->entities()) {
            auto* linker = dynamic_cast<VxEntityLinkerCc*>(entity);
            if (linker != nullptr && linker->model() == model) {
                found.push_back(linker);
            }
        }
        return found;
    }

    btRigidBody* bodyOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& model)
    {
        return physicsOf(scene, model)->rigidBody();
    }

    std::shared_ptr<VxModelScene> model_;
    std::vector<std::shared_ptr<VxModelLevelSection>> sections_;
};

} // namespace

TEST_F(VxEntityLinkerCcTest, JoinedInItsOwnBatchOnlyAndBuiltOnceWhenBuiltAgain)
{
    auto a = body(model_, "A", "kDynamic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(2, 0, 0));
    auto point = linkerModel("kPoint", a, b, engine::Vec3(1, 0, 0));
    model_->addChild(point, true);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    VxEntityLinkerCc* linker = linkerOf(scene, point);
    EXPECT_EQ(linker->entityA(), entityOf(scene, a));
    EXPECT_EQ(linker->entityB(), entityOf(scene, b));
    EXPECT_NE(linker->constraint(), nullptr);
    EXPECT_EQ(entityOf(scene, a)->linkedEntities(), (std::vector<VxEntityCc*>{entityOf(scene, b)}));
    EXPECT_EQ(VxEntityLinkerCc::linkersOf(entityOf(scene, b)), (std::vector<VxEntityLinkerCc*>{linker}));

    linker->buildJoint();
    linker->buildJoint();
    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 1);

    // A linker built after its entities joined finds neither.
    auto late = linkerModel("kPoint", a, b, engine::Vec3(1, 0, 0));
    scene->buildEntity(late, nullptr, 0, true);
    run(scene, 1);
    EXPECT_EQ(linkerOf(scene, late)->entityA(), nullptr);
    EXPECT_EQ(linkerOf(scene, late)->constraint(), nullptr);
    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 1);

    // An entity's linkers come in the scene's order, whatever the order
    // they took it in: the first lets go and takes it again after the late
    // one.
    VxEntityLinkerCc* lateLinker = linkerOf(scene, late);
    lateLinker->setEntities(entityOf(scene, a), entityOf(scene, b));
    linker->detach();
    linker->setEntities(entityOf(scene, b), entityOf(scene, a));
    EXPECT_EQ(VxEntityLinkerCc::linkersOf(entityOf(scene, b)), (std::vector<VxEntityLinkerCc*>{linker, lateLinker}));
    linker->buildJoint();
    EXPECT_EQ(VxEntityLinkerCc::linkersOf(entityOf(scene, a)), (std::vector<VxEntityLinkerCc*>{linker, lateLinker}));
}

TEST_F(VxEntityLinkerCcTest, PointAndHingeJointsKeepTheirBodiesApartAFixedOneDoesNot)
{
    struct Case {
        const char* type;
        bool collide;
    };
    const Case cases[] = {{"kPoint", false}, {"kHinge", false}, {"kFixed", true}};
    std::vector<std::shared_ptr<VxModelEntityLinker>> linkers;
    std::vector<std::pair<std::shared_ptr<VxModelEntityAsset>, std::shared_ptr<VxModelEntityAsset>>> pairs;
    float z = 0.0f;
    for (const Case& c : cases) {
        auto a = body(model_, std::string(c.type) + " A", "kDynamic", engine::Vec3(0, 0, z));
        auto b = body(model_, std::string(c.type) + " B", "kDynamic", engine::Vec3(1, 0, z));
        linkers.push_back(linkerModel(c.type, a, b, engine::Vec3(0.5f, 0, z)));
        model_->addChild(linkers.back(), true);
        pairs.emplace_back(a, b);
        z += 5.0f;
    }
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        SCOPED_TRACE(cases[index].type);
        EXPECT_NE(linkerOf(scene, linkers[index])->constraint(), nullptr);
        EXPECT_EQ(bodyOf(scene, pairs[index].first)->checkCollideWith(bodyOf(scene, pairs[index].second)),
                  cases[index].collide);
    }
}

TEST_F(VxEntityLinkerCcTest, AHingeTurnsAboutItsWorldAxisWhateverTheBodiesTurn)
{
    auto a = body(model_, "A", "kStatic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(2, 0, 0));
    a->setRotation(engine::Vec3(90, 0, 0));
    b->setRotation(engine::Vec3(90, 0, 0));
    auto hinge = linkerModel("kHinge", a, b, engine::Vec3(1, 0, 0), "kY");
    model_->addChild(hinge, true);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    auto* joint = static_cast<btHingeConstraint*>(linkerOf(scene, hinge)->constraint());
    ASSERT_NE(joint, nullptr);
    const btVector3 axisA =
        bodyOf(scene, a)->getWorldTransform().getBasis() * joint->getAFrame().getBasis().getColumn(2);
    const btVector3 axisB =
        bodyOf(scene, b)->getWorldTransform().getBasis() * joint->getBFrame().getBasis().getColumn(2);
    EXPECT_NEAR(axisA.y(), 1.0f, 1e-4f);
    EXPECT_NEAR(axisB.y(), 1.0f, 1e-4f);

    // Spun about x and y at once, it keeps only the turn about world y.
    physicsOf(scene, b)->setAngularVelocity(btVector3(2, 2, 0));
    run(scene, 30);
    const btVector3 spin = physicsOf(scene, b)->angularVelocity();
    EXPECT_LT(std::fabs(spin.x()), 0.1f);
    EXPECT_GT(spin.y(), 0.1f);
}

TEST_F(VxEntityLinkerCcTest, TheMotorBelongsToHingesAndBadAxesMakeNoJoint)
{
    auto a = body(model_, "A", "kDynamic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(2, 0, 0));
    auto point = linkerModel("kPoint", a, b, engine::Vec3(1, 0, 0));
    auto hinge = linkerModel("kHinge", a, b, engine::Vec3(1, 0, 0), "kZ");
    auto unknownAxis = linkerModel("kHinge", a, b, engine::Vec3(1, 0, 0), "kW");
    for (const auto& linker : {point, hinge, unknownAxis}) {
        model_->addChild(linker, true);
    }
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    EXPECT_EQ(linkerOf(scene, unknownAxis)->constraint(), nullptr);

    VxEntityLinkerCc* pointLinker = linkerOf(scene, point);
    pointLinker->enableMotor(true);
    pointLinker->setMotorVelocity(5.0f);
    EXPECT_FALSE(pointLinker->isMotorEnabled());
    EXPECT_EQ(pointLinker->motorVelocity(), 0.0f);

    VxEntityLinkerCc* hingeLinker = linkerOf(scene, hinge);
    hingeLinker->enableMotor(true);
    hingeLinker->setMotorVelocity(3.0f);
    hingeLinker->setMotorVelocity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(hingeLinker->isMotorEnabled());
    EXPECT_EQ(hingeLinker->motorVelocity(), 3.0f);
    // A script's zero axis: no joint.
    hingeLinker->hingeAxis = btVector3(0, 0, 0);
    hingeLinker->buildJoint();
    captureLogLines(before);
    EXPECT_EQ(hingeLinker->constraint(), nullptr);
    // The unknown axis, the motor value, the zero axis.
    const auto lines = std::count_if(log.begin(), log.end(),
                                     [](const std::string& line) { return line.rfind("[VxEntityLinkerCc]", 0) == 0; });
    EXPECT_EQ(lines, 3);
}

TEST_F(VxEntityLinkerCcTest, EntitiesThatGoTakeTheirJointsAndLinksWithThem)
{
    auto a = body(model_, "A", "kDynamic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(2, 0, 0));
    auto joined = linkerModel("kFixed", a, b, engine::Vec3(1, 0, 0));
    auto c = assetEntity(model_, "C");
    auto d = assetEntity(model_, "D");
    auto loose = linkerModel("kPoint", c, d, engine::Vec3(0, 0, 0));
    model_->addChild(joined, true);
    model_->addChild(loose, true);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    ASSERT_NE(linkerOf(scene, joined)->constraint(), nullptr);

    // A body's component goes with its entity: its linkers let go and leave.
    VxEntityLinkerCc* linker = linkerOf(scene, joined);
    scene->removeEntity(entityOf(scene, a), true);
    EXPECT_EQ(linker->constraint(), nullptr);
    EXPECT_TRUE(linker->isRemoved());
    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 0);
    EXPECT_TRUE(entityOf(scene, b)->linkedEntities().empty());

    // Entities without bodies: joined, no joint; one goes, both forget it.
    VxEntityLinkerCc* looseLinker = linkerOf(scene, loose);
    ASSERT_EQ(looseLinker->entityA(), entityOf(scene, c));
    EXPECT_EQ(looseLinker->constraint(), nullptr);
    scene->removeEntity(entityOf(scene, c), true);
    EXPECT_EQ(looseLinker->entityA(), nullptr);
    EXPECT_TRUE(entityOf(scene, d)->linkedEntities().empty());
    scene->removeEntity(looseLinker, true);
    scene->removeEntity(entityOf(scene, d), true);
    run(scene, 2);
}

// An entity whose body goes takes its linkers along, whether their joint was
// built or waits for a body (the other's physics turned off, or never on):
// each is flagged removed and forgets both entities. An entity without a
// body that goes is only forgotten: its linker stays, joined to the other.
TEST_F(VxEntityLinkerCcTest, AnEntityWhoseBodyGoesTakesItsLinkersWhetherBuiltOrWaiting)
{
    struct Case {
        const char* what;
        const char* hangType;
        // The hang's physics turned off after the start (its joint waits).
        bool hangOff;
        bool hookGoes;
        bool removed;
    };
    const Case cases[] = {
        {"built, the hook goes", "kDynamic", false, true, true},
        {"built, the hang goes", "kDynamic", false, false, true},
        {"waiting for the hang turned off, the hook goes", "kDynamic", true, true, true},
        {"waiting for the hang turned off, the hang goes", "kDynamic", true, false, true},
        {"waiting for a hang without a body, the hook goes", "kNone", false, true, true},
        {"waiting for a hang without a body, the hang goes", "kNone", false, false, false},
    };
    std::vector<std::shared_ptr<VxModelEntityLinker>> linkers;
    float x = 0.0f;
    for (const Case& c : cases) {
        auto hook = body(model_, std::string(c.what) + " hook", "kStatic", engine::Vec3(x, 1, 0));
        auto hang = body(model_, std::string(c.what) + " hang", c.hangType, engine::Vec3(x, -1, 0));
        linkers.push_back(linkerModel("kPoint", hook, hang, engine::Vec3(x, 0, 0)));
        model_->addChild(linkers.back(), true);
        x += 5.0f;
    }
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        VxEntityLinkerCc* linker = linkerOf(scene, linkers[index]);
        VxEntityCc* hook = entityOf(scene, linkers[index]->entityA());
        VxEntityCc* hang = entityOf(scene, linkers[index]->entityB());
        if (c.hangOff) {
            physicsOf(scene, linkers[index]->entityB())->setPhysics(false);
        }
        ASSERT_EQ(linker->constraint() != nullptr, std::string(c.hangType) == "kDynamic" && !c.hangOff);
        VxEntityCc* stays = c.hookGoes ? hang : hook;
        scene->removeEntity(c.hookGoes ? hook : hang, true);
        EXPECT_EQ(linker->isRemoved(), c.removed);
        EXPECT_EQ(linker->constraint(), nullptr);
        EXPECT_TRUE(stays->linkedEntities().empty());
        EXPECT_EQ(linker->joinedA(), c.removed || c.hookGoes ? nullptr : hook);
        EXPECT_EQ(linker->joinedB(), c.removed || !c.hookGoes ? nullptr : hang);
        EXPECT_EQ(VxEntityLinkerCc::linkersOf(stays).size(), c.removed ? 0u : 1u);
        run(scene, 1);
        EXPECT_EQ(scene->isListed(linker), !c.removed);
    }
    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 0);
}

// A linker that never made its joint goes first: its entities stay linked,
// and an entity that goes later leaves no list holding it.
TEST_F(VxEntityLinkerCcTest, AnEntityGoingAfterItsJointlessLinkerLeavesNoListHoldingIt)
{
    auto c = assetEntity(model_, "C");
    auto d = assetEntity(model_, "D");
    auto e = assetEntity(model_, "E");
    model_->addChild(linkerModel("kPoint", c, d, engine::Vec3(0, 0, 0)), true);
    model_->addChild(linkerModel("kPoint", c, e, engine::Vec3(0, 0, 0)), true);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    VxEntityCc* kept = entityOf(scene, c);
    VxEntityCc* going = entityOf(scene, d);
    ASSERT_EQ(kept->linkedEntities(), (std::vector<VxEntityCc*>{going, entityOf(scene, e)}));
    for (VxEntityLinkerCc* linker : VxEntityLinkerCc::linkersOf(kept)) {
        EXPECT_EQ(linker->constraint(), nullptr);
        scene->removeEntity(linker, true);
    }
    EXPECT_EQ(kept->linkedEntities(), (std::vector<VxEntityCc*>{going, entityOf(scene, e)}));

    scene->removeEntity(going, true);
    EXPECT_EQ(kept->linkedEntities(), (std::vector<VxEntityCc*>{entityOf(scene, e)}));
    EXPECT_EQ(entityOf(scene, e)->linkedEntities(), (std::vector<VxEntityCc*>{kept}));
    scene->removeEntity(kept, true);
    EXPECT_TRUE(entityOf(scene, e)->linkedEntities().empty());
    run(scene, 2);
}

TEST_F(VxEntityLinkerCcTest, AnchorsAxesAndMotorValuesBeyondThePhysicsBoundsMakeNoJoint)
{
    auto a = body(model_, "A", "kDynamic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(2, 0, 0));
    auto hinge = linkerModel("kHinge", a, b, engine::Vec3(1, 0, 0), "kZ");
    model_->addChild(hinge, true);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    VxEntityLinkerCc* linker = linkerOf(scene, hinge);
    ASSERT_NE(linker->constraint(), nullptr);

    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    linker->setMotorVelocity(2e6f);
    linker->setMaxMotorImpulse(3e38f);
    EXPECT_EQ(linker->motorVelocity(), 0.0f);
    // A long axis turns the joint about its direction.
    linker->hingeAxis = btVector3(0, 0, 5);
    linker->buildJoint();
    auto* built = static_cast<btHingeConstraint*>(linker->constraint());
    ASSERT_NE(built, nullptr);
    EXPECT_NEAR(built->getFrameOffsetA().getBasis().getColumn(2).length(), 1.0f, 1e-5f);
    linker->hingeAxis = btVector3(0, 0, 2e6f);
    linker->buildJoint();
    EXPECT_EQ(linker->constraint(), nullptr);
    linker->hingeAxis = btVector3(0, 0, 1);
    linker->position = btVector3(0, 3e6f, 0);
    linker->buildJoint();
    EXPECT_EQ(linker->constraint(), nullptr);
    captureLogLines(before);
    const std::string prefix =
        "[VxPhysicsGuard3D] VxModelEntityLinker " + std::to_string(hinge->id()) + " \"" + hinge->name() + "\": ";
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[VxEntityLinkerCc] motor velocity refused: beyond the physics bounds\n",
                       "[VxEntityLinkerCc] motor impulse refused: beyond the physics bounds\n",
                       prefix + "the hinge's axis refused: a number that is not finite or beyond the physics bounds\n",
                       prefix + "the joint's position refused: a number that is not finite or beyond the physics "
                                "bounds\n"}));
}

// Past the world's bound of moving bodies a body stays out of the world:
// a linker joined to it makes no joint, told in one line naming the linker
// and the body, and the world steps on (the joint crashed the next step).
TEST_F(VxEntityLinkerCcTest, ALinkerToABodyTheWorldRefusedMakesNoJoint)
{
    std::vector<std::shared_ptr<VxModelEntityAsset>> inside;
    for (const char* type : {"kPoint", "kHinge", "kFixed"}) {
        inside.push_back(body(model_, std::string(type) + " A", "kDynamic", engine::Vec3(0, 0, 0)));
    }
    // Apart from each other: no pair to test.
    for (int index = static_cast<int>(inside.size()); index < VxDiscreteDynamicsWorld::kMaxMovingBodies; ++index) {
        body(model_, "Filler " + std::to_string(index), "kDynamic",
             engine::Vec3(3.0f * static_cast<float>(index % 60), 50.0f, 3.0f * static_cast<float>(index / 60)));
    }
    std::vector<std::shared_ptr<VxModelEntityLinker>> linkers;
    std::vector<std::shared_ptr<VxModelEntityAsset>> refused;
    for (const char* type : {"kPoint", "kHinge", "kFixed"}) {
        refused.push_back(body(model_, std::string(type) + " B", "kDynamic", engine::Vec3(2, 0, 0)));
        linkers.push_back(linkerModel(type, inside[linkers.size()], refused.back(), engine::Vec3(1, 0, 0)));
        model_->addChild(linkers.back(), true);
    }
    std::vector<std::string> lines;
    std::vector<std::string>* before = captureLogLines(&lines);
    VxScreenScene3D* scene = start(model_);
    run(scene, 3);
    // A script's build again: no joint, no second line.
    linkerOf(scene, linkers.front())->buildJoint();
    run(scene, 1);
    captureLogLines(before);

    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 0);
    for (std::size_t index = 0; index < linkers.size(); ++index) {
        SCOPED_TRACE(linkers[index]->name());
        ASSERT_TRUE(physicsOf(scene, inside[index])->isInWorld());
        ASSERT_FALSE(physicsOf(scene, refused[index])->isInWorld());
        EXPECT_EQ(linkerOf(scene, linkers[index])->constraint(), nullptr);
        const std::shared_ptr<VxModelComponent> physics = physicsOf(scene, refused[index])->model();
        const std::string line = "[VxEntityLinkerCc] VxModelEntityLinker " + std::to_string(linkers[index]->id()) +
                                 " \"" + linkers[index]->name() +
                                 "\": no joint: the body of VxModelComponentPhysics3D " +
                                 std::to_string(physics->id()) + " \"" + physics->name() + "\" is not in the world\n";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
    }
}

// Laid while the scene runs, a section of 2,500 entities joins over several
// frames: its linkers wait for the entities they link and join those of
// their own laying, wherever they stand in the section.
TEST_F(VxEntityLinkerCcTest, LinkersOfALargeSectionLaidWhileTheSceneRunsWaitForTheirEntities)
{
    std::shared_ptr<VxModelLevelSection> section = levelSection();
    // An entity model no scene builds.
    auto nowhere = body(sceneModel(), "Nowhere", "kDynamic", engine::Vec3(0, 5, 0));
    std::vector<std::shared_ptr<VxModelEntityLinker>> linkers;
    auto linkerHere = [&](const std::string& type) {
        linkers.push_back(linkerModel(type, nullptr, nullptr, engine::Vec3(1, 0, 0)));
        section->addChild(linkers.back(), true);
    };
    linkerHere("kPoint");
    auto first = body(section, "First", "kDynamic", engine::Vec3(0, 0, 0));
    linkerHere("kHinge");
    for (int index = 0; index < 2497; ++index) {
        child<VxModelEntityLabel>(section, "Stone " + std::to_string(index));
    }
    auto last = body(section, "Last", "kDynamic", engine::Vec3(2, 0, 0));
    linkerHere("kFixed");
    // One of its entities never comes.
    linkerHere("kPoint");
    for (const auto& linker : linkers) {
        linker->setEntities(first, linker == linkers.back() ? nowhere : last);
    }

    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    std::vector<std::string> lines;
    std::vector<std::string>* before = captureLogLines(&lines);
    scene->addLevel(section->name(), false);
    ASSERT_GT(scene->waitingEntityCount(), 0u);
    run(scene, 4);
    captureLogLines(before);
    EXPECT_EQ(scene->waitingEntityCount(), 0u);
    // Nothing refused or mended on the way.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind("E:", 0) == 0 || line.rfind("W:", 0) == 0 ||
                                       line.find("refused") != std::string::npos;
                            }),
              0);

    // Each linker model stands for one linker per laying, each joining the
    // two entities of its laying's sector.
    for (const auto& model : linkers) {
        SCOPED_TRACE(model->name());
        std::vector<std::int32_t> sectors;
        for (VxEntityLinkerCc* linker : linkersBuiltOn(scene, model)) {
            if (model == linkers.back()) {
                EXPECT_EQ(linker->entityA(), nullptr);
                EXPECT_EQ(linker->constraint(), nullptr);
                continue;
            }
            ASSERT_NE(linker->entityA(), nullptr);
            ASSERT_NE(linker->entityB(), nullptr);
            EXPECT_EQ(linker->entityA()->model(), first);
            EXPECT_EQ(linker->entityB()->model(), last);
            EXPECT_EQ(linker->entityA()->sectorId(), linker->entityB()->sectorId());
            EXPECT_NE(linker->constraint(), nullptr);
            sectors.push_back(linker->entityA()->sectorId());
        }
        if (model != linkers.back()) {
            ASSERT_EQ(sectors.size(), 2u);
            EXPECT_NE(sectors[0], sectors[1]);
        }
    }
    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 6);
}

// A section of 2,500 entities, a hook first and a hang last with a point
// linker between, laid three times at once: the layings join in batches
// that mix them, and each laying's linker joins its own hook and hang, as
// far apart as in the model.
TEST_F(VxEntityLinkerCcTest, ASectionLaidThreeTimesAtOnceLinksTheHookAndHangOfEachLaying)
{
    std::shared_ptr<VxModelLevelSection> section = levelSection();
    auto hook = body(section, "Hook", "kDynamic", engine::Vec3(0, 0, 0));
    auto point = linkerModel("kPoint", nullptr, nullptr, engine::Vec3(1, 0, 0));
    section->addChild(point, true);
    for (int index = 0; index < 2497; ++index) {
        child<VxModelEntityLabel>(section, "Stone " + std::to_string(index));
    }
    auto hang = body(section, "Hang", "kDynamic", engine::Vec3(2, 0, 0));
    point->setEntities(hook, hang);

    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    for (int laying = 0; laying < 3; ++laying) {
        scene->addLevel(section->name(), false);
    }
    settle(scene);

    std::vector<std::int32_t> sectors;
    for (VxEntityLinkerCc* linker : linkersBuiltOn(scene, point)) {
        ASSERT_NE(linker->entityA(), nullptr);
        ASSERT_NE(linker->entityB(), nullptr);
        EXPECT_EQ(linker->entityA()->model(), hook);
        EXPECT_EQ(linker->entityB()->model(), hang);
        EXPECT_EQ(linker->entityA()->sectorId(), linker->entityB()->sectorId());
        // Two model units apart, 50 node units each.
        const engine::Vec3 apart = linker->entityB()->getNodeToWorldTransform().getTranslation() -
                                   linker->entityA()->getNodeToWorldTransform().getTranslation();
        EXPECT_NEAR(apart.length() / 50.0f, 2.0f, 0.01f) << "sector " << linker->entityA()->sectorId();
        sectors.push_back(linker->entityA()->sectorId());
    }
    // The laying of the scene's start and the three laid at once.
    std::sort(sectors.begin(), sectors.end());
    EXPECT_EQ(std::unique(sectors.begin(), sectors.end()) - sectors.begin(), 4);
    EXPECT_EQ(sectors.size(), 4u);
    EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 4);
}

// Sections of 500 point linkers, each between a hook and a hang of its own,
// laid two at once every few frames while the oldest are dropped: no linker
// joins the entities of two layings, and every hang of a laying that joined
// is linked once, to its own laying's hook.
TEST_F(VxEntityLinkerCcTest, SectionsLaidAndDroppedAgainAndAgainLinkOnlyTheEntitiesOfTheirOwnLaying)
{
    std::shared_ptr<VxModelLevelSection> section = levelSection();
    std::vector<std::shared_ptr<VxModelEntityAsset>> hangs;
    for (int index = 0; index < 500; ++index) {
        const float x = 4.0f * static_cast<float>(index);
        const std::string number = std::to_string(index);
        // Static hooks: the world takes 3,000 moving bodies at most.
        auto hook = body(section, "Hook " + number, "kStatic", engine::Vec3(x, 0, 0));
        auto point = linkerModel("kPoint", nullptr, nullptr, engine::Vec3(x + 1.0f, 0, 0));
        section->addChild(point, true);
        hangs.push_back(body(section, "Hang " + number, "kDynamic", engine::Vec3(x + 2.0f, 0, 0)));
        point->setEntities(hook, hangs.back());
    }

    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    std::size_t laid = 1;
    std::size_t stray = 0;
    std::size_t hangsLinkedOnce = 0;
    for (int round = 0; round < 4; ++round) {
        scene->addLevel(section->name(), false);
        scene->addLevel(section->name(), false);
        laid += 2;
        run(scene, 4);
        stray += strayLinkers(scene).size();
        for (VxEntityCc* entity : scene->entities()) {
            if (std::find(hangs.begin(), hangs.end(), entity->model()) != hangs.end() &&
                entity->linkedEntities().size() == 1 &&
                entity->linkedEntities().front()->sectorId() == entity->sectorId()) {
                ++hangsLinkedOnce;
            }
        }
        for (; laid > 2; --laid) {
            scene->scenePath()->purgeFirstSection();
        }
        run(scene, 2);
    }
    EXPECT_EQ(stray, 0u);
    // Each round counts the layings present: the start's and two in the
    // first, the two kept and two new ones in each of the others.
    EXPECT_EQ(hangsLinkedOnce, 500u * (3 + 4 * 3));
}

// Sections laid and dropped again and again whose linkers name an entity
// that never comes (an entity model in no scene, one of another section):
// such a linker goes with its section, told in a line that names it and the
// missing entity once for the scene however often its section is laid, and
// the scene holds as many entities as before; a section laid in one frame
// and one laid over several alike, and one dropped before its laying has
// joined.
TEST_F(VxEntityLinkerCcTest, LinkersWhoseEntityNeverComesGoWithTheirSectionToldOnce)
{
    // The scene's start, laid when it starts: the laid section is another.
    levelSection("Start");
    std::shared_ptr<VxModelLevelSection> section = levelSection();
    auto hook = body(section, "Hook", "kDynamic", engine::Vec3(0, 0, 0));
    auto hang = body(section, "Hang", "kDynamic", engine::Vec3(2, 0, 0));
    auto nowhere = body(sceneModel(), "Nowhere", "kDynamic", engine::Vec3(0, 5, 0));
    auto elsewhere = body(levelSection("Other"), "Elsewhere", "kDynamic", engine::Vec3(0, 5, 0));
    auto linked = linkerModel("kPoint", hook, hang, engine::Vec3(1, 0, 0));
    auto toNowhere = linkerModel("kPoint", hook, nowhere, engine::Vec3(1, 0, 0));
    auto toElsewhere = linkerModel("kHinge", elsewhere, hang, engine::Vec3(1, 0, 0));
    for (const auto& linker : {linked, toNowhere, toElsewhere}) {
        section->addChild(linker, true);
    }

    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    // The start goes first.
    scene->scenePath()->purgeFirstSection();
    run(scene, 2);
    const std::size_t before = scene->entities().size();
    struct Case {
        // Stones added to the section before the case.
        int stones;
        bool droppedAtOnce;
        // Lines for each linker that waits in vain, over the five layings.
        int told;
    };
    // The section alone joins in one frame; with 1,200 stones in two. Each
    // linker model is told at its first laying only.
    for (const Case& c : {Case{0, false, 1}, Case{1200, false, 0}, Case{0, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.stones) + (c.droppedAtOnce ? " dropped at once" : ""));
        for (int index = 0; index < c.stones; ++index) {
            child<VxModelEntityLabel>(section, "Stone " + std::to_string(index));
        }
        std::vector<std::string> lines;
        std::vector<std::string>* kept = captureLogLines(&lines);
        for (int laying = 0; laying < 5; ++laying) {
            scene->addLevel(section->name(), false);
            if (!c.droppedAtOnce) {
                settle(scene);
                ASSERT_NE(linkerOf(scene, linked), nullptr);
                EXPECT_NE(linkerOf(scene, linked)->constraint(), nullptr);
            }
            scene->scenePath()->purgeFirstSection();
            settle(scene);
            run(scene, 2);
            EXPECT_EQ(scene->entities().size(), before);
        }
        captureLogLines(kept);
        // What each linker that waited in vain was told.
        const auto told = [&lines](const std::shared_ptr<VxModel>& linker, const std::shared_ptr<VxModel>& missing) {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find("linker " + std::to_string(linker->id()) + " \"" + linker->name() + "\"") !=
                           std::string::npos &&
                       line.find(std::to_string(missing->id()) + " \"" + missing->name() + "\"") != std::string::npos;
            });
        };
        EXPECT_EQ(told(toNowhere, nowhere), c.told);
        EXPECT_EQ(told(toElsewhere, elsewhere), c.told);
        EXPECT_EQ(told(linked, hang), 0);
        EXPECT_EQ(told(linked, hook), 0);
    }
}

// A section of a hook and a hang 0.4 below it, linked at the hook's foot by
// a point and a hinge (about x), laid at the origin when the scene starts,
// then 10 and 20 units on, and again after a section whose end turns the
// path a quarter turn about y: each joint holds at the foot of its own
// laying's hook, the hinge turned with its laying, and every hang stays
// within 0.5 of its hook as it falls; the scene's own linker keeps world
// space. A linker's anchor and axis read in world space, where its laying
// put the model's, and a script's anchor or axis is taken in world space: an
// anchor at the hook's world place, 0.1 below, holds there in every laying.
TEST_F(VxEntityLinkerCcTest, AJointOfALaidSectionHoldsWhereItsLayingPutsItsEntities)
{
    setVec3(model_, "Gravity", engine::Vec3(0.0f, -9.8f, 0.0f));
    std::shared_ptr<VxModelLevelSection> section = levelSection("Hanging");
    for (const std::shared_ptr<VxModel>& border : levelSection("Turn")->children()) {
        if (static_cast<VxAttributeInt*>(border->attribute("Border Type"))->value() == 1) {
            std::static_pointer_cast<VxModelLevelBorder>(border)->setRotation(engine::Vec3(0, 90, 0));
        }
    }
    struct Pair {
        std::shared_ptr<VxModel> parent;
        const char* type;
        float x;
    };
    std::vector<std::shared_ptr<VxModelEntityLinker>> linkers;
    for (const Pair& pair :
         {Pair{section, "kPoint", 0.0f}, Pair{section, "kHinge", 3.0f}, Pair{model_, "kPoint", 40.0f}}) {
        const std::string name = std::string(pair.type) + " at " + std::to_string(pair.x);
        const engine::Vec3 small(0.1f, 0.1f, 0.1f);
        auto hook = body(pair.parent, name + " hook", "kStatic", engine::Vec3(pair.x, 1.0f, -3.0f), small);
        auto hang = body(pair.parent, name + " hang", "kDynamic", engine::Vec3(pair.x, 0.6f, -3.0f), small);
        linkers.push_back(linkerModel(pair.type, hook, hang, engine::Vec3(pair.x, 0.9f, -3.0f)));
        pair.parent->addChild(linkers.back(), true);
    }

    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    for (const char* laid : {"Hanging", "Hanging", "Turn", "Hanging"}) {
        scene->addLevel(laid, false);
    }
    settle(scene);

    // Where the hook's laying puts a point of the hook's own space.
    const auto onHook = [](const VxEntityLinkerCc* linker, const btVector3& point) {
        btTransform hook;
        linker->entityA()->physicsTransform(hook, false);
        return hook * point;
    };
    // The joint's anchor and axis (a point joint's: none) in world space.
    const auto held = [](const VxEntityLinkerCc* linker) -> std::pair<btVector3, btVector3> {
        const btTransform& hook = linker->constraint()->getRigidBodyA().getWorldTransform();
        if (auto* hinge = dynamic_cast<btHingeConstraint*>(linker->constraint())) {
            return {hook * hinge->getAFrame().getOrigin(),
                    hook.getBasis() * hinge->getAFrame().getBasis().getColumn(2)};
        }
        auto* point = static_cast<btPoint2PointConstraint*>(linker->constraint());
        return {hook * point->getPivotInA(), btVector3(0, 0, 0)};
    };
    std::vector<VxEntityLinkerCc*> built;
    for (const auto& model : linkers) {
        for (VxEntityLinkerCc* linker : linkersBuiltOn(scene, model)) {
            SCOPED_TRACE(model->name() + " in sector " + std::to_string(linker->entityA()->sectorId()));
            ASSERT_NE(linker->constraint(), nullptr);
            EXPECT_EQ(&linker->constraint()->getRigidBodyA(),
                      componentOf<VxComponentPhysics3D>(linker->entityA())->rigidBody());
            const auto [anchor, axis] = held(linker);
            EXPECT_LT((anchor - onHook(linker, btVector3(0, -0.1f, 0))).length(), 1e-3f);
            EXPECT_LT((linker->position - anchor).length(), 1e-3f);
            if (linker->type == "kHinge") {
                const btVector3 turned = onHook(linker, btVector3(1, 0, 0)) - onHook(linker, btVector3(0, 0, 0));
                EXPECT_LT((axis - turned).length(), 1e-4f);
                EXPECT_LT((linker->hingeAxis - turned).length(), 1e-4f);
            }
            built.push_back(linker);
        }
    }
    // The scene's own, and the two of each of the four layings.
    ASSERT_EQ(built.size(), 1u + 2u * 4u);
    // Each model's linkers come in the order of their layings, the turned
    // one last: its hinge turns about z.
    VxEntityLinkerCc* turnedPoint = built[3];
    EXPECT_NEAR(std::fabs(held(built[7]).second.z()), 1.0f, 1e-4f);

    run(scene, 60);
    for (VxEntityLinkerCc* linker : built) {
        SCOPED_TRACE(linker->type + " in sector " + std::to_string(linker->entityA()->sectorId()));
        btTransform hook;
        btTransform hang;
        linker->entityA()->physicsTransform(hook, true);
        linker->entityB()->physicsTransform(hang, true);
        EXPECT_LT(hook.getOrigin().distance(hang.getOrigin()), 0.5f);
    }

    // A script's anchor at the hook's world place, 0.1 below, holds there in
    // every laying, and reads as written.
    for (VxEntityLinkerCc* linker : built) {
        SCOPED_TRACE(linker->type + " in sector " + std::to_string(linker->entityA()->sectorId()));
        btTransform hook;
        linker->entityA()->physicsTransform(hook, true);
        const btVector3 below = hook.getOrigin() - btVector3(0, 0.1f, 0);
        linker->position = below;
        linker->buildJoint();
        ASSERT_NE(linker->constraint(), nullptr);
        EXPECT_LT((held(linker).first - below).length(), 1e-3f);
        EXPECT_EQ(linker->position, below);
    }
    // A script's new anchor, 0.1 lower, in the turned laying.
    turnedPoint->position += btVector3(0, -0.1f, 0);
    turnedPoint->buildJoint();
    EXPECT_LT((held(turnedPoint).first - onHook(turnedPoint, btVector3(0, -0.2f, 0))).length(), 1e-3f);
    // A script's hinge axis is the world's: the turned laying's hinge turns
    // about x when told so.
    built[7]->hingeAxis = btVector3(1, 0, 0);
    built[7]->buildJoint();
    EXPECT_NEAR(std::fabs(held(built[7]).second.x()), 1.0f, 1e-4f);
}

// A joint is built as soon as both its bodies are in the world, and never
// holds one that is out: a hang whose physics is off when the scene starts
// (no body) gets its joint when a script gives it a type; a hook whose
// physics goes off, or a hang whose type becomes none, lets go of the
// joint, which holds again once the body is back; each kind of joint alike.
TEST_F(VxEntityLinkerCcTest, AJointIsBuiltOnceBothBodiesAreInTheWorldAndLetsGoOfOneThatLeaves)
{
    setVec3(model_, "Gravity", engine::Vec3(0.0f, -9.8f, 0.0f));
    struct Pair {
        std::shared_ptr<VxModelEntityLinker> linker;
        bool startsOn;
    };
    std::vector<Pair> pairs;
    float x = 0.0f;
    for (const char* type : {"kPoint", "kHinge", "kFixed"}) {
        for (bool on : {true, false}) {
            const std::string name = std::string(type) + (on ? " on" : " off");
            auto hook = body(model_, name + " hook", "kStatic", engine::Vec3(x, 1.0f, 0.0f));
            auto hang = body(model_, name + " hang", on ? "kDynamic" : "kNone", engine::Vec3(x, -1.0f, 0.0f));
            pairs.push_back({linkerModel(type, hook, hang, engine::Vec3(x, 0.0f, 0.0f)), on});
            model_->addChild(pairs.back().linker, true);
            x += 5.0f;
        }
    }
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    using Act = void (*)(VxComponentPhysics3D * hook, VxComponentPhysics3D * hang);
    // What is done to every pair, and whether its joint is there after.
    struct Step {
        const char* what;
        Act act;
        bool joinedIfOn;
        bool joinedIfOff;
    };
    const Step steps[] = {
        {"started", [](VxComponentPhysics3D*, VxComponentPhysics3D*) {}, true, false},
        {"the hang made dynamic", [](VxComponentPhysics3D*, VxComponentPhysics3D* h) { h->setType("kDynamic"); }, true,
         true},
        {"the hook's physics off", [](VxComponentPhysics3D* h, VxComponentPhysics3D*) { h->setPhysics(false); }, false,
         false},
        {"the hook made static", [](VxComponentPhysics3D* h, VxComponentPhysics3D*) { h->setType("kStatic"); }, true,
         true},
        {"the hang's type none", [](VxComponentPhysics3D*, VxComponentPhysics3D* h) { h->setType("kNone"); }, false,
         false},
        {"the hang dynamic again", [](VxComponentPhysics3D*, VxComponentPhysics3D* h) { h->setType("kDynamic"); }, true,
         true},
    };
    for (const Step& step : steps) {
        int joined = 0;
        for (const Pair& pair : pairs) {
            step.act(physicsOf(scene, pair.linker->entityA()), physicsOf(scene, pair.linker->entityB()));
        }
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string(step.what) + ": " + pair.linker->name() + (pair.startsOn ? " on" : " off"));
            btTypedConstraint* joint = linkerOf(scene, pair.linker)->constraint();
            if (!(pair.startsOn ? step.joinedIfOn : step.joinedIfOff)) {
                EXPECT_EQ(joint, nullptr);
                continue;
            }
            ASSERT_NE(joint, nullptr);
            EXPECT_EQ(&joint->getRigidBodyA(), bodyOf(scene, pair.linker->entityA()));
            EXPECT_EQ(&joint->getRigidBodyB(), bodyOf(scene, pair.linker->entityB()));
            ++joined;
        }
        EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), joined) << step.what;
        // The world steps with the joints there are.
        run(scene, 10);
    }
    // Held whenever joined, each hang is near where it started (falling
    // freely since the start, it would be 3 lower).
    for (const Pair& pair : pairs) {
        EXPECT_NEAR(entityOf(scene, pair.linker->entityB())->getPosition3D().y / 50.0f, -1.0f, 0.3f)
            << pair.linker->name() << (pair.startsOn ? " on" : " off");
    }
}

// A section's linkers go when it is dropped, whatever they join: two
// entities without bodies, a hook and its hang (a joint), an entity that
// never comes; the section laid when the scene starts or while it runs. The
// joint stays while the hang it holds is in view, as the hang does.
TEST_F(VxEntityLinkerCcTest, LinkersGoWithTheirSectionWhateverTheyJoin)
{
    openWindow();
    auto camera = child<VxModelCamera>(model_, "Camera");
    boundAttribute<VxAttributeStringList>(*camera, "Projection")->setValue("kPerspective", true);
    std::shared_ptr<VxModelLevelSection> section = levelSection();
    // The camera looks down -z from the origin: the pebbles lie behind it,
    // the hook and hang before it in every laying.
    auto pebbleA = assetEntity(section, "Pebble A");
    auto pebbleB = assetEntity(section, "Pebble B");
    pebbleA->setPosition(engine::Vec3(0, 0, 30));
    pebbleB->setPosition(engine::Vec3(1, 0, 30));
    auto hook = body(section, "Hook", "kStatic", engine::Vec3(0, 0, -3));
    auto hang = body(section, "Hang", "kDynamic", engine::Vec3(0, -0.4f, -3));
    auto nowhere = body(sceneModel(), "Nowhere", "kDynamic", engine::Vec3(0, 5, 0));
    const std::vector<std::shared_ptr<VxModelEntityLinker>> linkers{
        linkerModel("kPoint", pebbleA, pebbleB, engine::Vec3(0.5f, 0, 30)),
        linkerModel("kPoint", hook, hang, engine::Vec3(0, -0.5f, -3)),
        linkerModel("kHinge", pebbleA, nowhere, engine::Vec3(0, 0, 30))};
    for (const auto& linker : linkers) {
        section->addChild(linker, true);
    }

    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    ASSERT_NE(scene->mainCamera(), nullptr);
    const auto left = [&](const std::shared_ptr<VxModelEntityLinker>& model) {
        return linkersBuiltOn(scene, model).size();
    };
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "laid when the scene starts" : "laid while it runs");
        camera->setPosition(engine::Vec3(0, 0, 0));
        if (!first) {
            scene->addLevel(section->name(), false);
        }
        settle(scene);
        for (const auto& linker : linkers) {
            ASSERT_EQ(left(linker), 1u) << linker->name();
        }
        ASSERT_NE(linkerOf(scene, linkers[0])->entityA(), nullptr);
        ASSERT_NE(linkerOf(scene, linkers[1])->constraint(), nullptr);
        ASSERT_EQ(linkerOf(scene, linkers[2])->entityA(), nullptr);

        scene->scenePath()->purgeFirstSection();
        settle(scene);
        run(scene, 2);
        EXPECT_EQ(left(linkers[0]), 0u);
        EXPECT_EQ(left(linkers[2]), 0u);
        ASSERT_EQ(left(linkers[1]), 1u);
        EXPECT_NE(linkerOf(scene, linkers[1])->constraint(), nullptr);

        // The camera turns away: the hang and its joint go.
        camera->setPosition(engine::Vec3(0, 0, -1000));
        run(scene, 2);
        EXPECT_EQ(left(linkers[1]), 0u);
        EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 0);
    }
}

// Dropping a section takes work in proportion to the section, not to the
// scene: each body that goes finds its linkers itself, and each entity
// leaves the scene's list at once, where both went over every entity of the
// scene. The same section of hooks, hangs and point linkers is dropped from
// a scene that keeps others beside it, and then from one that keeps ten
// times as many: what the drop itself takes (the frames that carry it out,
// less the same frames once it is done) stays about the same, where it grew
// with the entities kept. Dropping the same section every time, what the
// memory and the allocator make of freeing it weighs on both alike, as a
// comparison of sections of different sizes could not tell apart from the
// fault.
TEST_F(VxEntityLinkerCcTest, DroppingASectionTakesWorkInProportionToTheSection)
{
    if (testsupport::kSanitizedBuild) {
        GTEST_SKIP() << "a sanitizer's instrumentation hides how the work grows";
    }
    constexpr std::size_t kDropped = 200;
    constexpr std::size_t kKept = 50;
    constexpr std::size_t kFactor = 10;
    // The start, laid when the scene starts, dropped before any count.
    levelSection("Start");
    // Sections of units of a static hook, a hang and a point linker between
    // them, by their count of units.
    std::map<std::size_t, std::string> sections;
    for (const std::size_t units : {kDropped, kKept, kKept * kFactor}) {
        std::shared_ptr<VxModelLevelSection> section = levelSection(std::to_string(units) + " units");
        for (std::size_t index = 0; index < units; ++index) {
            const float x = 3.0f * static_cast<float>(index);
            const std::string number = std::to_string(index);
            auto hook = body(section, "Hook " + number, "kStatic", engine::Vec3(x, 0, 0));
            auto hang = body(section, "Hang " + number, "kDynamic", engine::Vec3(x, -1.5f, 0));
            auto linker = linkerModel("kPoint", hook, hang, engine::Vec3(x, -0.5f, 0));
            section->addChild(linker, true);
        }
        sections[units] = section->name();
    }
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    scene->scenePath()->purgeFirstSection();
    run(scene, 2);
    const std::size_t before = scene->entities().size();
    // The seconds the drop of the section takes with the units kept beside
    // it: the first section of the path goes, then the kept one.
    const auto dropped = [&](std::size_t kept) {
        scene->addLevel(sections.at(kDropped), false);
        scene->addLevel(sections.at(kept), false);
        settle(scene);
        EXPECT_EQ(scene->entities().size(), before + 3 * (kDropped + kept));
        const double withDrop = testsupport::secondsOf([&] {
            scene->scenePath()->purgeFirstSection();
            run(scene, 2);
        });
        EXPECT_EQ(scene->entities().size(), before + 3 * kept);
        const double without = testsupport::secondsOf([&] { run(scene, 2); });
        scene->scenePath()->purgeFirstSection();
        run(scene, 2);
        EXPECT_EQ(scene->entities().size(), before);
        return withDrop - without;
    };
    EXPECT_LT(testsupport::growthOf(kKept, kFactor, dropped), 3.0);
}

// A linker of the scene itself links an entity of the section laid with the
// scene, built in the same first batch, as before that section kept a laying
// of its own; the later layings of the section are no part of that batch.
// One whose entity comes only with a section laid later never links (the
// entities of its batch only), and says so once, in the line a section's
// linker gives, however often that section is laid.
TEST_F(VxEntityLinkerCcTest, TheScenesOwnLinkerLinksAnEntityOfTheSectionLaidWithTheScene)
{
    std::shared_ptr<VxModelLevelSection> section = levelSection();
    auto hook = body(section, "Hook", "kStatic", engine::Vec3(0, 1, -3));
    auto hang = body(model_, "Hang", "kDynamic", engine::Vec3(0, 0.6f, -3));
    // The section holds a linker of its own, so that it keeps a laying.
    auto pebble = body(section, "Pebble", "kStatic", engine::Vec3(2, 1, -3));
    section->addChild(linkerModel("kPoint", hook, pebble, engine::Vec3(1, 1, -3)), true);
    auto own = linkerModel("kPoint", hook, hang, engine::Vec3(0, 0.9f, -3));
    model_->addChild(own, true);
    auto laterHook = body(levelSection("Later"), "Later hook", "kStatic", engine::Vec3(4, 1, -3));
    auto toLater = linkerModel("kPoint", laterHook, hang, engine::Vec3(4, 0.9f, -3));
    model_->addChild(toLater, true);

    std::vector<std::string> lines;
    std::vector<std::string>* kept = captureLogLines(&lines);
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    for (const char* laid : {"Section", "Later", "Later"}) {
        scene->addLevel(laid, false);
    }
    settle(scene);
    captureLogLines(kept);

    const std::vector<VxEntityLinkerCc*> built = linkersBuiltOn(scene, own);
    ASSERT_EQ(built.size(), 1u);
    ASSERT_NE(built[0]->constraint(), nullptr);
    EXPECT_EQ(&built[0]->constraint()->getRigidBodyA(), bodyOf(scene, hook));
    EXPECT_EQ(&built[0]->constraint()->getRigidBodyB(), bodyOf(scene, hang));

    ASSERT_EQ(linkersBuiltOn(scene, toLater).size(), 1u);
    EXPECT_EQ(linkerOf(scene, toLater)->entityA(), nullptr);
    EXPECT_EQ(linkerOf(scene, toLater)->constraint(), nullptr);
    const auto told = [&lines](const std::shared_ptr<VxModel>& linker) {
        return std::count_if(lines.begin(), lines.end(), [&linker](const std::string& line) {
            return line.find("linker " + std::to_string(linker->id()) + " \"" + linker->name() + "\"") !=
                   std::string::npos;
        });
    };
    EXPECT_EQ(told(toLater), 1);
    EXPECT_EQ(told(own), 0);
    const std::string expected = "linker " + std::to_string(toLater->id()) + " \"" + toLater->name() +
                                 "\" of the scene makes no joint: \"Entity A\" " + std::to_string(laterHook->id()) +
                                 " \"" + laterHook->name() + "\" is not among the entities that joined with it";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&expected](const std::string& line) { return line.find(expected) != std::string::npos; }),
              1)
        << testing::PrintToString(lines);
}
