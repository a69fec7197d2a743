/*
 * Checks the container that builds components from a model tree, carries signals between them
 * along the links of their models, and starts, updates, adds and removes them. Most tests work on
 * the record: recording components write a line for each call, takeRecord hands the lines over and
 * empties the record, and the next step is compared with what has come since. Setup therefore ends
 * with a takeRecord that throws its own lines away. The last tests cover the limits on components
 * added by scripts, one per container and one shared by the scene.
 */
#include "components/VxCompound.h"

#include "components/VxAddedComponents.h"
#include "components/VxComponent.h"
#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/components/VxModelComponentGroup.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "script/VxScriptController.h"
#include "support/ComponentFixture.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityOwner.h"
#include "support/VxTestModel.h"
#include "support/VxTestSceneOwner.h"

#include <js/String.h>
#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The names of a container's components, in list order.
Lines namesOf(const VxCompound& compound)
{
    // Relies on each listed component having a model, which holds because the container builds
    // them from models.
    Lines names;
    for (const VxComponent* component : compound.components()) {
        names.push_back(component->model()->name());
    }
    return names;
}

// A reaction that sends true from the receiver's "Out".
void forward(VxRecordingComponent& self, VxBaseAttribute*)
{
    // The cast is unchecked, so this reaction may only be given to components built from a test
    // model.
    auto model = std::static_pointer_cast<VxTestComponentModel>(self.model());
    // Emits while the emit that called the reaction is still running, so each forward in a chain
    // nests one level deeper.
    self.compound()->emitBool(&self, model->out, true);
}

// A scene whose own container holds the test models named, in that order.
class Routing : public ComponentTest {
protected:
    // The models must be in the scene before the container is made, since its constructor builds
    // the components. An index into models is therefore also the place in the component list,
    // until something is removed.
    void build(const Lines& names)
    {
        level = makeModel<VxModelScene>("Level");
        for (const std::string& name : names) {
            models.push_back(child(level, name));
        }
        owner = std::make_unique<VxTestSceneOwner>(level);
        // Drops the setModel lines, so a test sees only what it causes itself.
        takeRecord();
    }
    void TearDown() override
    {
        // The components go while the fixture they record into is still set up.
        owner.reset();
        ComponentTest::TearDown();
    }

    VxTestComponentModel& model(std::size_t index) { return *models.at(index); }
    // Looks the component up again at each call, by its model and not by its name, so it works
    // with models that share a name.
    VxRecordingComponent* component(std::size_t index) { return recording(owner->componentForModel(models.at(index))); }
    // The order of these calls is the order of delivery.
    void link(std::size_t from, std::size_t to) { model(from).out->connect(model(to).in, true); }

    std::shared_ptr<VxModelScene> level;
    std::vector<std::shared_ptr<VxTestComponentModel>> models;
    std::unique_ptr<VxTestSceneOwner> owner;
};

} // namespace

// The container lists a parent before its children and a whole branch before the next sibling, so
// A1a comes before B.
TEST_F(ComponentTest, ComponentsAreBuiltDepthFirstParentBeforeChildren)
{
    auto level = makeModel<VxModelScene>("Level");
    auto a = child(level, "A");
    auto a1 = child(a, "A1");
    child(a1, "A1a");
    // A child that is no component model is passed over and leaves no gap in the list.
    level->addChild(VxTestModel::create("Not a component"), true);
    child(level, "B");
    // The group has no component of its own, but its children are still visited, and they appear
    // at its place in the order.
    auto group = makeModel<VxModelComponentGroup>("G");
    level->addChild(group, true);
    child(group, "G1");
    child(group, "G2");

    VxTestSceneOwner owner(level);
    EXPECT_EQ(namesOf(owner), (Lines{"A", "A1", "A1a", "B", "G1", "G2"}));
    EXPECT_EQ(owner.model(), level);
    EXPECT_EQ(owner.componentForModel(group), nullptr);
    // Each was attached before it was listed, its model set first.
    EXPECT_EQ(takeRecord(),
              (Lines{"A setModel", "A1 setModel", "A1a setModel", "B setModel", "G1 setModel", "G2 setModel"}));
    for (const VxComponent* component : owner.components()) {
        EXPECT_EQ(component->compound(), &owner);
    }
}

// With no model, or one that cannot hold components, the container still works and is just empty.
// Adding a null model gives null.
TEST_F(ComponentTest, AContainerWithoutACompoundModelIsEmpty)
{
    VxCompound none(nullptr);
    EXPECT_TRUE(none.components().empty());
    VxCompound plain(VxTestModel::create());
    EXPECT_TRUE(plain.components().empty());
    EXPECT_EQ(none.addComponentModel(nullptr), nullptr);
}

// Sends one value of each type over a single link. The type of the emit, not that of the input,
// chooses the receive method, and the receiver is told its own port "In", not the sender's "Out".
TEST_F(Routing, EveryEmitReachesTheLinkedInputWithItsOwnPort)
{
    build({"A", "B"});
    link(0, 1);
    VxComponent* a = component(0);
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JSAutoRealm realm(cx, host->global());
    // Rooted because the emits in between may run the garbage collector before the string is sent.
    JS::RootedValue text(cx, JS::StringValue(JS_NewStringCopyZ(cx, "abc")));

    owner->emitBool(a, model(0).out, true);
    owner->emitFloat(a, model(0).out, 2.5f);
    owner->emitVec2(a, model(0).out, engine::Vec2(1, 2));
    owner->emitVec3(a, model(0).out, engine::Vec3(1, 2, 3));
    owner->emitComponent(a, model(0).out, a);
    // A null entity is still delivered; it doesn't count as nothing to send.
    owner->emitEntity(a, model(0).out, nullptr);
    owner->emitValue(a, model(0).out, text);
    EXPECT_EQ(takeRecord(),
              (Lines{"B receiveBool 1 In", "B receiveFloat 2.5 In", "B receiveVec2 1,2 In", "B receiveVec3 1,2,3 In",
                     "B receiveComponent A In", "B receiveEntity null In", "B receiveString abc In"}));
    EXPECT_EQ(component(1)->lastSender, a);
    // An output without links, and no output, deliver nothing.
    owner->emitBool(a, model(1).out, true);
    owner->emitBool(a, nullptr, true);
    EXPECT_TRUE(takeRecord().empty());
}

// A is linked to B, C and X, and B to D. B's reaction emits before A's emit goes on, so D gets its
// signal ahead of C. X belongs to another container and gets nothing.
TEST_F(Routing, DeliveryIsDepthFirstInLinkOrderAndStaysInTheContainer)
{
    build({"A", "B", "C", "D"});
    link(0, 1);
    link(0, 2);
    link(1, 3);
    auto elsewhere = makeModel<VxModelScene>("Elsewhere");
    auto x = child(elsewhere, "X");
    VxTestSceneOwner other(elsewhere);
    model(0).out->connect(x->in, true);
    component(1)->reaction = forward;
    // Clears the line written when X was built.
    takeRecord();

    owner->emitBool(component(0), model(0).out, true);
    EXPECT_EQ(takeRecord(), (Lines{"B receiveBool 1 In", "D receiveBool 1 In", "C receiveBool 1 In"}));
}

// The entity's container was given the scene, so pausing the scene silences both.
TEST_F(ComponentTest, APausedSceneBlocksItsOwnAndItsEntitiesEmits)
{
    auto level = makeModel<VxModelScene>("Level");
    auto a = child(level, "A");
    auto b = child(level, "B");
    a->out->connect(b->in, true);
    auto asset = makeModel<VxModelAsset>("Crate");
    auto c = child(asset, "C");
    auto d = child(asset, "D");
    c->out->connect(d->in, true);
    auto entity = makeModel<VxModelEntityAsset>("Crate 1");
    entity->setAsset(asset);
    VxTestSceneOwner scene(level);
    VxTestEntityOwner crate(entity, &scene);
    takeRecord();

    auto emitBoth = [&] {
        scene.emitBool(scene.componentForModel(a), a->out, true);
        crate.emitFloat(crate.componentForModel(c), c->out, 1.0f);
    };
    scene.setPaused(true);
    emitBoth();
    EXPECT_TRUE(takeRecord().empty());
    scene.setPaused(false);
    // Updates both containers after the pause. Only update lines appear, which shows that the
    // blocked signals were dropped and not kept for later.
    scene.update(0.0f);
    crate.update(0.0f);
    EXPECT_EQ(takeRecord(), (Lines{"A update 0", "B update 0", "C update 0", "D update 0"})); // nothing late
    emitBoth();
    EXPECT_EQ(takeRecord(), (Lines{"B receiveBool 1 In", "D receiveFloat 1 In"}));
}

TEST_F(ComponentTest, PhysicsStartsLastAndOnlyTheLastOne)
{
    // Has to come before the scene is built, or its physics components would not be recording ones
    // and would leave no lines.
    recordClass(VxModelComponentPhysics3D::staticTypeHash());
    auto level = makeModel<VxModelScene>("Level");
    child(level, "A");
    level->addChild(makeModel<VxModelComponentPhysics3D>("P1"), true);
    child(level, "B");
    level->addChild(makeModel<VxModelComponentPhysics3D>("P2"), true);
    child(level, "C");
    VxTestSceneOwner owner(level);
    // The lookup answers with the first physics component, whereas starting picks the last.
    EXPECT_EQ(owner.physics3DComponent(), owner.component("P1"));
    takeRecord();

    owner.initComponents();
    EXPECT_EQ(takeRecord(), (Lines{"A init", "P1 init", "B init", "P2 init", "C init"}));
    // Init runs in list order for all five. Start skips both physics components on its way and
    // then starts P2 alone, so P1 is never started.
    owner.startComponents();
    EXPECT_EQ(takeRecord(), (Lines{"A start", "B start", "C start", "P2 start"}));
}

TEST_F(Routing, ARemovedComponentReceivesUntilTheNextUpdateDeletesIt)
{
    build({"A", "B", "C"});
    link(0, 1);
    VxComponent* b = component(1);
    // Only marks the component. It stays in the list and keeps its port, so code still running may
    // go on using the pointer until the next update.
    owner->removeComponent(b);
    EXPECT_TRUE(b->isRemoved());
    owner->emitBool(component(0), model(0).out, true);
    EXPECT_EQ(takeRecord(), Lines{"B receiveBool 1 In"});

    // Deletes the marked component before the others are updated, so B gets no last update. The
    // pointer b must not be used after this.
    owner->update(0.5f);
    EXPECT_EQ(takeRecord(), (Lines{"B destroyed", "A update 0.5", "C update 0.5"}));
    EXPECT_EQ(namesOf(*owner), (Lines{"A", "C"}));
    // The port is unregistered along with the component, which is why the link left in the model
    // can do no harm.
    EXPECT_EQ(owner->receiverOf(model(1).in), nullptr);
    // Its port stays linked in the model, but leads nowhere.
    owner->emitBool(component(0), model(0).out, true);
    EXPECT_TRUE(takeRecord().empty());
    EXPECT_EQ(owner->component("B"), nullptr);
}

// Three requests that must be ignored: the container's own physics component, a component of
// another container, and null.
TEST_F(Routing, ThePhysicsComponentAndForeignComponentsAreNotRemoved)
{
    recordClass(VxModelComponentPhysics3D::staticTypeHash());
    build({"A"});
    level->addChild(makeModel<VxModelComponentPhysics3D>("Body"), true);
    // The body was added after build, so the container is made anew to pick it up. The new one is
    // complete before the old one is destroyed; the takeRecord below clears the lines of both.
    owner = std::make_unique<VxTestSceneOwner>(level);
    auto elsewhere = makeModel<VxModelScene>("Elsewhere");
    child(elsewhere, "X");
    VxTestSceneOwner other(elsewhere);
    takeRecord();

    VxComponent* physics = owner->physics3DComponent();
    ASSERT_NE(physics, nullptr);
    owner->removeComponent(physics);
    owner->removeComponent(other.component("X"));
    owner->removeComponent(nullptr);
    EXPECT_FALSE(physics->isRemoved());
    EXPECT_FALSE(other.component("X")->isRemoved());
    // Removal would show only at an update. All three components still get theirs, so none had
    // been marked.
    owner->update(0.0f);
    other.update(0.0f);
    EXPECT_EQ(takeRecord(), (Lines{"A update 0", "Body update 0", "X update 0"}));
}

// A and B forward to each other without end. Each delivery triggers an emit one level deeper,
// until the limit drops the signal instead of overflowing the stack.
TEST_F(Routing, ACycleStopsAtTheNestingLimitWithOneLine)
{
    build({"A", "B"});
    link(0, 1);
    link(1, 0);
    component(0)->reaction = forward;
    component(1)->reaction = forward;
    std::string logged = componentLog([&] { owner->emitBool(component(0), model(0).out, true); });
    EXPECT_EQ(logged, "[VxCompound] signal from \"Out\" dropped: more than 64 nested emits\n");
    // One delivery for each level allowed; the emit beyond it reaches nobody.
    EXPECT_EQ(takeRecord().size(), static_cast<std::size_t>(VxCompound::kMaxEmitDepth));
    // The container works on, and says it once.
    logged = componentLog([&] { owner->emitBool(component(1), model(1).out, true); });
    EXPECT_EQ(logged, "");
    EXPECT_EQ(takeRecord().size(), static_cast<std::size_t>(VxCompound::kMaxEmitDepth));
}

TEST_F(Routing, UnlinkingAndAddingComponentsWhileAnEmitRunsIsSafe)
{
    // More receivers than fit the inline copy of the links.
    Lines names;
    for (int i = 0; i < 20; ++i) {
        names.push_back("R" + std::to_string(i));
    }
    names.push_back("A");
    build(names);
    // The sender was added after the 20 receivers, so its index is 20.
    const std::size_t sender = 20;
    for (std::size_t i = 0; i < 20; ++i) {
        link(sender, i);
    }
    // Runs inside the emit, at the first of the 20 receivers. It cuts the links being delivered
    // and lets the component list grow, so an emit that walked either one directly could be left
    // with stale entries.
    component(0)->reaction = [&](VxRecordingComponent&, VxBaseAttribute*) {
        model(sender).out->disconnectAll(true);
        for (int i = 0; i < 10; ++i) {
            owner->addComponent("If Collide", "Added");
        }
    };
    owner->emitBool(component(sender), model(sender).out, true);
    const Lines lines = takeRecord();
    // All 20 still get the signal that was under way. The added components leave no lines, because
    // their class was not given a recording row.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "R0 receiveBool 1 In");
    EXPECT_EQ(lines.back(), "R19 receiveBool 1 In");
    // 21 built from the scene and 10 added by the reaction.
    EXPECT_EQ(owner->components().size(), 31u);
    // With the links gone, a new emit finds nobody.
    owner->emitBool(component(sender), model(sender).out, true);
    EXPECT_TRUE(takeRecord().empty());
}

// Follows components that scripts add by kind name: their model, ports, order of start and depth.
TEST_F(ComponentTest, AddComponentMakesTheThreeKindsOfScripts)
{
    for (std::uint32_t hash :
         {VxModelComponentAnimation::staticTypeHash(), VxModelComponentAnimation3D::staticTypeHash(),
          VxModelComponentCollision::staticTypeHash()}) {
        recordClass(hash);
    }
    auto level = makeModel<VxModelScene>("Level");
    auto asset = makeModel<VxModelAsset>("Crate");
    child(asset, "Existing");
    VxTestSceneOwner scene(level);
    auto entity = makeModel<VxModelEntityAsset>("Crate 1");
    entity->setAsset(asset);
    // The last argument is the depth that each added component must receive, as checked further
    // down.
    VxTestEntityOwner crate(entity, &scene, 7.0f);
    takeRecord();

    const struct {
        const char* kind;
        std::uint32_t hash;
    } kinds[] = {{"Animation", VxModelComponentAnimation::staticTypeHash()},
                 {"3D Model", VxModelComponentAnimation3D::staticTypeHash()},
                 {"If Collide", VxModelComponentCollision::staticTypeHash()}};
    // Compared again after the additions: models made for added components must not be entered in
    // the controller's list.
    const std::size_t before = VxModelController::getInstance()->allModels().size();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        VxComponent* component = crate.addComponent(k.kind, std::string("new ") + k.kind);
        ASSERT_NE(component, nullptr);
        std::shared_ptr<VxModelComponent> model = component->model();
        EXPECT_EQ(model->typeHash(), k.hash);
        EXPECT_EQ(model->name(), std::string("new ") + k.kind);
        // The model hangs in no tree, so the component made for it has to keep it alive.
        EXPECT_EQ(model->parent(), nullptr);
        EXPECT_EQ(model->sharedFromThis(), model);
        EXPECT_EQ(crate.components().back(), component);
        EXPECT_EQ(component->compound(), &crate);
        for (VxBaseAttribute* attribute : model->attributes()) {
            // An input must lead to the new component and another attribute to nothing, the same
            // rule as for components built with the container.
            EXPECT_EQ(crate.receiverOf(attribute),
                      attribute->connectionType() == kConnectionInput ? component : nullptr)
                << attribute->name();
        }
        const std::string name = model->name();
        // Adding does at once what a container otherwise does in stages: the model is set, then
        // init, start and enabling follow in this order.
        EXPECT_EQ(takeRecord(), (Lines{name + " setModel", name + " init", name + " start", name + " setEnabled 1"}));
        EXPECT_TRUE(component->isEnabled());
        EXPECT_EQ(recording(component)->depth, 7.0f);
    }
    EXPECT_EQ(VxModelController::getInstance()->allModels().size(), before);
    ASSERT_EQ(crate.models3D().size(), 1u);
    EXPECT_EQ(crate.models3D()[0], crate.component("new 3D Model"));
    crate.removeComponent(crate.component("new 3D Model"));
    // The list of 3D models drops the component at the moment of removal. The component list does
    // not, as no update has run: the one from the asset and the three added still make 4 below.
    EXPECT_TRUE(crate.models3D().empty());

    // An unknown kind gives null and changes nothing.
    EXPECT_EQ(crate.addComponent("Sprite", "x"), nullptr);
    EXPECT_EQ(crate.components().size(), 4u);
    EXPECT_TRUE(takeRecord().empty());
}

TEST_F(Routing, LookupsByNameModelAndPhysics)
{
    build({"A", "Twin", "Twin"});
    EXPECT_EQ(owner->component("A"), component(0));
    // Of two components with the same name the first in the list is found; only a lookup by model
    // can reach the second.
    EXPECT_EQ(owner->component("Twin"), component(1));
    // Names are compared with their case.
    EXPECT_EQ(owner->component("twin"), nullptr);
    EXPECT_EQ(owner->componentForModel(models[2]), component(2));
    // The lookup goes by the model object, so another model with the same name finds nothing.
    EXPECT_EQ(owner->componentForModel(VxTestComponentModel::make("A")), nullptr);
    EXPECT_EQ(owner->physics3DComponent(), nullptr);
    // A subclass of the physics model is not the physics component.
    level->addChild(makeModel<VxModelComponentCollision>("Sensor"), true);
    level->addChild(makeModel<VxModelComponentPhysics3D>("Body"), true);
    VxTestSceneOwner rebuilt(level);
    ASSERT_NE(rebuilt.physics3DComponent(), nullptr);
    EXPECT_EQ(rebuilt.physics3DComponent()->model()->name(), "Body");
}

// A component marked for removal but not yet deleted is destroyed at its place in the list, and
// only once.
TEST_F(Routing, DestructionFollowsTheListOrder)
{
    build({"A", "B", "C"});
    owner->removeComponent(component(1));
    owner.reset();
    EXPECT_EQ(takeRecord(), (Lines{"A destroyed", "B destroyed", "C destroyed"}));
}

// Fills one entity up to its bound, then shows that its neighbour still has room and how places
// are given back.
TEST_F(ComponentTest, AddedComponentsStopAtTheEntitysBoundAndCountTowardTheScene)
{
    recordClass(VxModelComponentAnimation3D::staticTypeHash());
    auto level = makeModel<VxModelScene>("Level");
    auto asset = makeModel<VxModelAsset>("Crate");
    VxTestSceneOwner scene(level);
    auto entity = makeModel<VxModelEntityAsset>("Crate 1");
    entity->setAsset(asset);
    entity->setId(41);
    VxTestEntityOwner crate(entity, &scene);
    // Both containers share one entity model, so the bound clearly belongs to the container and
    // not to the model.
    auto other = std::make_unique<VxTestEntityOwner>(entity, &scene);

    for (std::size_t i = 0; i < VxAddedComponents::kMaxPerContainer; ++i) {
        ASSERT_NE(crate.addComponent("3D Model", "Piece"), nullptr) << i;
    }
    ASSERT_NE(other->addComponent("3D Model", "Piece"), nullptr);
    takeRecord();
    std::vector<std::string> log;
    // Captured lines go to the local vector. The former target is kept and put back below, before
    // the vector goes out of scope.
    std::vector<std::string>* before = captureLogLines(&log);
    // Past the bound: null, one line for two refusals within a second; an
    // unknown kind stays null without a line.
    EXPECT_EQ(crate.addComponent("3D Model", "Piece"), nullptr);
    EXPECT_EQ(crate.addComponent("3D Model", "Piece"), nullptr);
    EXPECT_EQ(crate.addComponent("Sprite", "Piece"), nullptr);
    captureLogLines(before);
    // The count in the line includes the refusal it reports, so the first one reads 1. The second
    // refusal writes no line of its own.
    EXPECT_EQ(log, (Lines{"[VxCompound] component \"3D Model\" \"Piece\" of VxModelEntityAsset 41 \"Crate 1\" "
                          "refused: it holds 256 components that scripts added, the most one keeps (1 refused since "
                          "the last line)\n"}));
    EXPECT_TRUE(takeRecord().empty());
    EXPECT_EQ(crate.components().size(), VxAddedComponents::kMaxPerContainer);

    // The scene's budget counts both entities; a deleted component, or a
    // whole entity, gives its place back.
    EXPECT_EQ(crate.addedComponentBudget(), scene.addedComponentBudget());
    // The full entity and the single component of the other: 256 + 1 = 257.
    EXPECT_EQ(scene.addedComponentBudget()->held(), VxAddedComponents::kMaxPerContainer + 1);
    crate.removeComponent(crate.components().front());
    // The update deletes the removed component, after which the entity holds 255 and can take one
    // more.
    crate.update(0.0f);
    EXPECT_EQ(crate.addedComponents(), VxAddedComponents::kMaxPerContainer - 1);
    EXPECT_NE(crate.addComponent("3D Model", "Again"), nullptr);
    // Destroying the other container returns its one place, so 257 falls to 256.
    other.reset();
    EXPECT_EQ(scene.addedComponentBudget()->held(), VxAddedComponents::kMaxPerContainer);
}

// Tests the budget without a scene: at most 2 per container and 3 in total. The first argument of
// admit is what the asking container already holds.
TEST(VxAddedComponentsTest, TheScenesBudgetRefusesPastItsBoundUntilOneIsReleased)
{
    VxAddedComponents budget(2, 3);
    auto owner = makeModel<VxModelEntityAsset>("Chip");
    owner->setId(7);
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    EXPECT_TRUE(budget.admit(0, owner.get(), "Animation", "A"));
    EXPECT_TRUE(budget.admit(1, owner.get(), "Animation", "B"));
    // Refused by the container's bound, as it already holds 2; the total is also 2 and would still
    // allow one.
    EXPECT_FALSE(budget.admit(2, owner.get(), "Animation", "C"));
    EXPECT_TRUE(budget.admit(0, owner.get(), "Animation", "D"));
    // This container holds none, but A, B and D have used up the total of 3.
    EXPECT_FALSE(budget.admit(0, owner.get(), "Animation", "E"));
    EXPECT_EQ(budget.held(), 3u);
    budget.release(1);
    // The release brought the total from 3 to 2, so one more fits.
    EXPECT_TRUE(budget.admit(1, owner.get(), "Animation", "F"));
    // Releasing more than is held stops at 0 instead of wrapping the unsigned count.
    budget.release(10);
    EXPECT_EQ(budget.held(), 0u);
    // Here the container has room for 5 and the total is 1, so the refusal of H names the scene. A
    // budget of its own also means that its first refusal is logged.
    VxAddedComponents single(5, 1);
    EXPECT_TRUE(single.admit(0, owner.get(), "3D Model", "G"));
    EXPECT_FALSE(single.admit(0, owner.get(), "3D Model", "H"));
    captureLogLines(before);
    // The second refusal of the first budget came within the second of its
    // first line.
    EXPECT_EQ(log, (Lines{"[VxCompound] component \"Animation\" \"C\" of VxModelEntityAsset 7 \"Chip\" refused: it "
                          "holds 2 components that scripts added, the most one keeps (1 refused since the last line)\n",
                          "[VxCompound] component \"3D Model\" \"H\" of VxModelEntityAsset 7 \"Chip\" refused: the "
                          "scene holds 1 components that scripts added, the most it keeps (1 refused since the last "
                          "line)\n"}));
}
