// Linker entities in a running scene: joining their entities, the three
// joint kinds, the hinge's motor, building again, and entities or bodies
// that go away.

#include "scene3d/physics/VxPhysicsFixture.h"

#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeInt.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/screens/VxScreenNavigator.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/entities/VxEntityLinkerCc.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
        if (section_) {
            VxModelController::getInstance()->removeModel(section_);
        }
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
    }

    // The scene's only level section, registered, with a start and an end
    // border 10 units apart; laid when the scene starts and again by
    // addLevel, at once.
    std::shared_ptr<VxModelLevelSection> levelSection()
    {
        static_cast<VxAttributeInt*>(model_->attribute("Adding Threshold"))->setValue(0, true);
        static_cast<VxAttributeInt*>(model_->attribute("Deletion Threshold"))->setValue(100000, true);
        section_ = addNewModel<VxModelLevelSection>("Section");
        model_->addChild(section_, true);
        for (std::int32_t type : {0, 1}) {
            auto border = child<VxModelLevelBorder>(section_, "Border " + std::to_string(type));
            border->setPosition(engine::Vec3(0.0f, 0.0f, -10.0f * static_cast<float>(type + 1)));
            static_cast<VxAttributeInt*>(border->attribute("Border Type"))->setValue(type, true);
        }
        return section_;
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

    btRigidBody* bodyOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& model)
    {
        return physicsOf(scene, model)->rigidBody();
    }

    std::shared_ptr<VxModelScene> model_;
    std::shared_ptr<VxModelLevelSection> section_;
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
        for (VxEntityCc* entity : scene->entities()) {
            auto* linker = dynamic_cast<VxEntityLinkerCc*>(entity);
            if (linker == nullptr || linker->model() != model) {
                continue;
            }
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
