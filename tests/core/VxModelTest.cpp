/*
 * Exercises a model's attributes, children, parents, listeners and ids, and the records it packs
 * itself into and unpacks itself from. The tests share process-wide state: the model controller,
 * the key table and the key collecting flag, which the fixture resets around each test. Clearing
 * the controller restarts the ids at 1, so the ids in expected values and event texts follow from
 * the order in which a test creates its models. Key ids exist only once the fixture has installed
 * the table, and the hand-written records are built from them. Listener events are recorded as
 * text, which lets a test check which notifications came and in what order.
 */
#include "core/VxModel.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeString.h"
#include "support/GrowthRatio.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <pthread.h>
#include <stdexcept>

namespace {

class VxModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One test switches this off, and setId behaves differently then, so it is put back both
        // here and in TearDown.
        VxModelController::getInstance()->replaceOnLoad = true;
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        clearCollectedKeyNames();
        // The names are those the tests give their attributes. Without an entry in the table an
        // attribute's name has no key id to pack or look up.
        installStandardKeys({"Speed", "Out", "In"});
    }
    void TearDown() override
    {
        // A test may end while still collecting, as the last one does, and the flag would
        // otherwise outlive it.
        setCollectingKeys(false);
        VxModelController::getInstance()->replaceOnLoad = true;
        VxModelController::getInstance()->clearAllModels();
    }

    // A record of key ids and values built with msgpack-c directly.
    VxPackContext record(const VxPackWriter& write)
    {
        handles.push_back(packed(write));
        // The handle owns the memory that the parsed object points into. Keeping it in the fixture
        // lets a test use the context for as long as it runs.
        return VxPackContext::fromObject(handles.back().get());
    }

    std::vector<msgpack::object_handle> handles;
};

// An attribute that writes nothing.
class VxSilentAttribute : public VxAttribute {
public:
    using VxAttribute::VxAttribute;
    void packAttributes(VxPackContext&) override {}
};

// An attribute that counts the connection records it is given.
class VxCountingAttribute : public VxAttribute {
public:
    using VxAttribute::VxAttribute;
    // Only the call is counted and the record is not looked at, so even an empty map counts as
    // one.
    void unpackConnections(const VxPackContext&) override { ++records; }
    int records = 0;
};

} // namespace

TEST_F(VxModelTest, IdsCountFromOneAfterAClearAndCopiesTakeNewOnes)
{
    auto a = VxTestModel::create("A");
    auto b = VxTestModel::create("B");
    EXPECT_EQ(a->id(), 1u);
    EXPECT_EQ(b->id(), 2u);
    new VxAttribute("Speed", a.get());
    auto copy = a->clone(false, false);
    // The copy takes the next free id instead of sharing the one of its source, while name and
    // attributes are carried over.
    EXPECT_EQ(copy->id(), 3u);
    EXPECT_EQ(copy->name(), "A");
    EXPECT_EQ(attributeNames(*copy), (std::vector<std::string>{"Name", "Speed"}));
    // The copy has attribute objects of its own, so changing them leaves the source alone.
    EXPECT_NE(copy->attribute("Name"), a->attribute("Name"));
}

TEST_F(VxModelTest, AttributeListStartsWithNameAndRefusesDuplicates)
{
    auto model = VxTestModel::create("M");
    auto* speed = new VxAttribute("Speed", model.get());
    EXPECT_EQ(attributeNames(*model), (std::vector<std::string>{"Name", "Speed"}));
    // "Name" is made with the model and holds index 0. An index past the end gives null, as the
    // next line checks.
    EXPECT_EQ(model->attributeIndex(speed), 1);
    EXPECT_EQ(model->attributeAt(2), nullptr);

    // Made without a model, so it can take the name "Speed" with nothing to clash with until it is
    // added.
    auto* twin = new VxAttribute("Other", nullptr);
    twin->setName("Speed", true);
    try {
        model->addAttribute(twin, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "VxModel::addAttribute - an attribute with the same name is already added");
    }
    // A refused attribute stays detached and the list is unchanged, which is why the same object
    // can be renamed and added further down.
    EXPECT_EQ(twin->model(), nullptr);
    EXPECT_EQ(model->attributeCount(), 2u);
    // The constructor attaches the attribute itself, so the duplicate is refused from there as
    // well.
    EXPECT_THROW(new VxAttribute("Speed", model.get()), std::logic_error);
    EXPECT_EQ(model->attributeCount(), 2u);

    twin->setName("In", true);
    // Index 0 puts the attribute ahead of "Name": the list starts with "Name" only until something
    // is inserted before it.
    model->addAttribute(twin, 0);
    EXPECT_EQ(attributeNames(*model), (std::vector<std::string>{"In", "Name", "Speed"}));
    // Renaming an attached attribute is checked against its siblings too, and a refused rename
    // keeps the old name.
    EXPECT_THROW(twin->setName("Speed", false), std::logic_error);
    EXPECT_EQ(twin->name(), "In");
}

TEST_F(VxModelTest, AttachingAndDetachingReportToSharedModelsOnly)
{
    auto model = VxTestModel::create("M");
    VxRecordingListener listener;
    model->addListener(&listener);
    auto* port = new VxAttribute("Out", model.get());
    model->removeAttribute(port);
    EXPECT_EQ(port->model(), nullptr);
    port->setName("In", false); // detached: nobody to tell
    // After removal the model no longer owns the attribute, so the test has to delete it.
    delete port;
    model->setName("N");
    model->setName("N");
    // Attaching gives 4 and removing gives 5. The two setName calls give a single event, since
    // setting the name it already has changes nothing.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Out 4", "attribute Out 5", "attribute Name 0"}));

    // Attributes made in a constructor, before the first shared pointer, send nothing.
    VxTestModel plain("P");
    VxRecordingListener quiet;
    plain.addListener(&quiet);
    new VxAttribute("Out", &plain);
    EXPECT_TRUE(quiet.events.empty());
}

TEST_F(VxModelTest, MembershipHoldsAcrossManyChildren)
{
    auto parent = VxTestModel::create("P");
    VxModelList children;
    for (int i = 0; i < 40; ++i) {
        children.push_back(VxTestModel::create("C" + std::to_string(i)));
    }
    // Past 32 children membership moves from a scan of the list to a set:
    // each step is checked on both sides of that size.
    for (const auto& child : children) {
        parent->addChild(child, true);
        // The second add must be ignored, whichever way membership is looked up at the current
        // size.
        parent->addChild(child, true);
    }
    EXPECT_EQ(parent->children(), children);
    for (int i = 0; i < 40; i += 2) {
        parent->removeChild(children[i], true);
    }
    for (int i = 0; i < 40; ++i) {
        // The even children were removed, so exactly the odd ones are left. The next line checks
        // the same link from the child's side.
        EXPECT_EQ(parent->hasChild(children[i].get(), false), i % 2 == 1) << i;
        EXPECT_EQ(children[i]->hasParent(parent.get()), i % 2 == 1) << i;
    }
    parent->insertChild(children[0], 0, true);
    parent->insertChild(children[0], 0, true);
    // Twenty children were left after the removals. The first insert adds one and the repeated
    // insert adds none.
    EXPECT_EQ(parent->children().size(), 21u);
    EXPECT_EQ(parent->children().front(), children[0]);
    parent->removeAllChildren(true);
    EXPECT_FALSE(parent->hasChild(children[1].get(), false));
    // If clearing the list left the membership set filled, this child would be taken for a
    // duplicate and not be added.
    parent->addChild(children[1], true);
    EXPECT_EQ(parent->children(), (VxModelList{children[1]}));
}

TEST_F(VxModelTest, ConnectionRecordsReachAttributesNamedLikeTheirFields)
{
    auto model = VxTestModel::create("M");
    auto* attribute = new VxCountingAttribute("Speed", model.get());
    const std::int32_t idKey = keyIdForUnpacking("id");
    const std::int32_t speedKey = keyIdForUnpacking("Speed");
    auto idOnly = [&](auto& p) {
        p.pack_map(1);
        p.pack(idKey);
        p.pack(5u);
    };
    // The record has no "Speed" entry, so the attribute is not called. The next record has one,
    // which is empty but still passed on, and that makes the count 1.
    model->unpackConnections(record(idOnly));
    model->unpackConnections(record([&](auto& p) {
        p.pack_map(2);
        p.pack(idKey);
        p.pack(5u);
        p.pack(speedKey);
        p.pack_map(0);
    }));
    EXPECT_EQ(attribute->records, 1);
    // An attribute named "id" is given the id's entry, which is no record.
    attribute->setName("id", true);
    EXPECT_THROW(model->unpackConnections(record(idOnly)), msgpack::type_error);
    attribute->setName("Out", true);
    // Renamed again, the attribute matches nothing in this record, so there is neither an
    // exception nor another call.
    model->unpackConnections(record(idOnly));
    EXPECT_EQ(attribute->records, 1);
}

TEST_F(VxModelTest, ChildrenAndParentsStayLinkedFromEitherSide)
{
    auto a = VxTestModel::create("A");
    auto b = VxTestModel::create("B");
    auto c = VxTestModel::create("C");
    VxRecordingListener listener;
    a->addListener(&listener);

    a->addChild(b, true);
    c->addParent(a, true);
    // The child is already there, so nothing is added, moved or reported, even with the flag set
    // to false.
    a->addChild(b, false);
    EXPECT_EQ(a->children(), (VxModelList{b, c}));
    EXPECT_TRUE(b->hasParent(a.get()));
    EXPECT_EQ(c->parent(), a);
    // The link made from the child's side with addParent reports to the parent's listener just as
    // addChild does.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"childAdded 2", "childAdded 3"}));

    auto d = VxTestModel::create("D");
    a->insertChild(d, 0, false);
    auto e = VxTestModel::create("E");
    a->insertChild(e, 99, true);
    EXPECT_EQ(a->childIndex(d), 0u);
    // Index 99 is past the end and is treated as an append. The order is now D, B, C, E, which
    // puts E at 3.
    EXPECT_EQ(a->childIndex(e), 3u);
    // A model that is no child gives the number of children, here 4, not a negative value.
    EXPECT_EQ(a->childIndex(VxTestModel::create("X")), 4u);

    listener.events.clear();
    b->removeParent(a, false);
    EXPECT_FALSE(a->hasChild(b, false));
    // With false as the last argument a modelChanged follows the specific event. The additions
    // with true above reported childAdded alone.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"childRemoved 2", "modelChanged 1"}));

    listener.events.clear();
    a->removeAllChildren(true);
    // Clearing sends one event with the ids of the former children in list order: D is 4, C is 3
    // and E is 5.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"childrenCleared 4 3 5"}));
    // Clearing has to undo the link on the child's side too, or the children would still name a
    // parent that no longer lists them.
    for (const auto& child : {c, d, e}) {
        EXPECT_FALSE(child->hasParent(a.get()));
        EXPECT_EQ(child->parent(), nullptr);
    }
}

TEST_F(VxModelTest, HasChildSearchesGrandchildrenOnlyWhenRecursive)
{
    auto a = VxTestModel::create("A");
    auto b = VxTestModel::create("B");
    auto c = VxTestModel::create("C");
    a->addChild(b, true);
    b->addChild(c, true);
    EXPECT_TRUE(a->hasChild(c, true));
    EXPECT_FALSE(a->hasChild(c, false));
    EXPECT_FALSE(c->hasChild(a, true));
}

TEST_F(VxModelTest, CyclesAreRefusedWithOneLogLine)
{
    auto a = VxTestModel::create("A");
    auto b = VxTestModel::create("B");
    auto c = VxTestModel::create("C");
    a->addChild(b, true);
    b->addChild(c, true);
    // Covers a model linked to itself and to its own ancestor, each from the child's and from the
    // parent's side, since either call can close a cycle.
    const std::function<void()> attempts[] = {
        [&] { a->addChild(a, true); },
        [&] { c->addChild(a, true); },
        [&] { a->addParent(c, true); },
        [&] { b->addParent(b, true); },
    };
    for (const auto& attempt : attempts) {
        testing::internal::CaptureStderr();
        attempt();
        std::string out = testing::internal::GetCapturedStderr();
        // One newline means one message, so a refusal is not reported again by the other side of
        // the link.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    // A refused link must leave no trace on either side. Half a link would already be enough to
    // make a recursive walk go wrong.
    EXPECT_TRUE(c->children().empty());
    EXPECT_TRUE(a->parents().empty());
    EXPECT_EQ(b->parents(), (std::vector<std::shared_ptr<VxModel>>{a}));
    // Deep clones of the tree end.
    auto copy = a->clone(true, false);
    EXPECT_EQ(copy->children().at(0)->children().size(), 1u);
}

TEST_F(VxModelTest, ChildrenNestAtMostTheLevelLimit)
{
    const std::uint32_t limit = VxModel::kMaxNestingLevels;
    // Two chains of half the limit each, their ends 0 and limit - 1.
    std::vector<std::shared_ptr<VxModel>> chain;
    for (std::uint32_t i = 0; i < limit; ++i) {
        chain.push_back(VxTestModel::create());
    }
    const std::uint32_t half = limit / 2;
    for (std::uint32_t i = 0; i + 1 < limit; ++i) {
        // Leaves out one link, between half - 1 and half. With a limit of 4096 that gives two
        // separate chains of 2048 models.
        if (i + 1 != half) {
            chain[i]->addChild(chain[i + 1], true);
        }
    }
    auto extra = VxTestModel::create("Extra");
    const std::function<void()> refused[] = {
        [&] { chain.back()->addChild(extra, true); },
        [&] { extra->addChild(chain.front(), true); },
        [&] { extra->addParent(chain.back(), true); },
    };
    // Joined, the chains hold exactly the limit; one level more is refused
    // from either end, with one log line.
    chain[half - 1]->addChild(chain[half], true);
    for (const auto& attempt : refused) {
        testing::internal::CaptureStderr();
        attempt();
        const std::string out = testing::internal::GetCapturedStderr();
        // The first and the last match are at the same place, so the word occurs once. The next
        // line makes sure that there was a message at all.
        EXPECT_EQ(out.find("refused"), out.rfind("refused")) << out;
        EXPECT_NE(out.find("children would nest deeper than 4096 levels"), std::string::npos) << out;
    }
    EXPECT_TRUE(extra->children().empty());
    EXPECT_TRUE(extra->parents().empty());
    // Unlinked in the middle, each part takes one level more again.
    chain[half - 1]->removeChild(chain[half], true);
    // The lower part is 2048 levels and becomes 2049 with the extra model. It is accepted only if
    // the depth is worked out anew after the unlinking.
    chain.back()->addChild(extra, true);
    auto top = VxTestModel::create("Top");
    top->addChild(chain.front(), true);
    EXPECT_EQ(extra->parent(), chain.back());
    EXPECT_EQ(chain.front()->parent(), top);
    // A model reached twice (a diamond) counts its longest way.
    chain[half - 2]->addChild(extra, true);
    EXPECT_EQ(extra->parents().size(), 2u);
    testing::internal::CaptureStderr();
    chain[half - 1]->addChild(chain[half], true);
    // Down to half - 1 there are 2049 levels with the top model, and from half down another 2049
    // with the extra one, 4098 together. The extra model's shorter way through half - 2 would give
    // only 2049, so counting that one would let the link pass.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("deeper"), std::string::npos);
}

TEST_F(VxModelTest, AChainOfTheMostLevelsIsReleasedOnASmallStack)
{
    std::shared_ptr<VxModel> top = VxTestModel::create();
    // Watches the lowest model without keeping it alive, so it can show at the end that the whole
    // chain was released.
    const std::weak_ptr<VxModel> bottom = top;
    // Starts at 1 because the first model already is a level. Each round puts a new parent on top,
    // and the chain ends at exactly the limit.
    for (std::uint32_t i = 1; i < VxModel::kMaxNestingLevels; ++i) {
        std::shared_ptr<VxModel> parent = VxTestModel::create();
        parent->addChild(top, true);
        top = parent;
    }
    // The store registers and forgets the whole chain through its top.
    VxModelController* store = VxModelController::getInstance();
    store->addModel(top, -1);
    // Only the top was added, so finding the bottom shows that the store went through all levels.
    // Removing the top must drop them all again, or the store would keep the chain alive past the
    // reset below.
    EXPECT_EQ(store->getModel(bottom.lock()->id()), bottom.lock());
    store->removeModel(top);
    EXPECT_TRUE(store->allModels().empty());
    // Released one level inside the other, the chain would need far more
    // than this thread's stack.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB over 4096 levels leaves 64 bytes a level, too little for nested destructor calls. A
    // pthread is used because its stack size can be set.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* model) -> void* {
                      // The thread gets a pointer to the test's own shared pointer and not a copy.
                      // The reset therefore drops the last reference, and the release runs on the
                      // small stack.
                      static_cast<std::shared_ptr<VxModel>*>(model)->reset();
                      return nullptr;
                  },
                  &top),
              0);
    // The join has to come before the check, and before top goes out of scope while the thread may
    // still be using it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(bottom.expired());
}

TEST_F(VxModelTest, ListenerRemovingItselfIsCalledOnce)
{
    struct SelfRemoving : VxRecordingListener {
        void modelChanged(const std::shared_ptr<VxModel>& model) override
        {
            VxRecordingListener::modelChanged(model);
            // Removes the listener while the model is still going through its list. The walk must
            // cope with that and still reach the listener after it.
            model->removeListener(this);
        }
    };
    auto model = VxTestModel::create("M");
    SelfRemoving listener;
    VxRecordingListener other;
    model->addListener(&listener);
    // Adding the same listener again must not register it twice, so one removal is enough to
    // silence it.
    model->addListener(&listener);
    model->addListener(&other);
    model->notifyChanged();
    model->notifyChanged();
    EXPECT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(other.events.size(), 2u);
}

// A listener that writes its number down when the model changes.
struct VxNumberedListener : VxRecordingListener {
    // Points to a list that all listeners of the test share, so the numbers show the order across
    // them. It must be set before the first notification.
    std::vector<int>* told = nullptr;
    int number = 0;
    void modelChanged(const std::shared_ptr<VxModel>&) override { told->push_back(number); }
};

TEST_F(VxModelTest, ListenersAreToldInTheOrderTheyCame)
{
    auto model = VxTestModel::create("M");
    std::vector<int> told;
    // Created at full size, because the model keeps the addresses and a growing vector would move
    // the listeners.
    std::vector<VxNumberedListener> listeners(40);
    for (int i = 0; i < 40; ++i) {
        listeners[i].told = &told;
        listeners[i].number = i;
        model->addListener(&listeners[i]);
        model->addListener(&listeners[i]);
    }
    // Past 16 listeners a removal leaves a gap that is closed up later:
    // the order holds with gaps, after a close-up and back below 16.
    for (int i = 0; i < 40; i += 2) {
        model->removeListener(&listeners[i]);
    }
    // This listener is already gone, so removing it again must change nothing.
    model->removeListener(&listeners[0]);
    // Number 4 was removed and comes back at the end of the order. Number 5 is still registered,
    // so adding it again leaves it in its place.
    model->addListener(&listeners[4]);
    model->addListener(&listeners[5]);
    model->notifyChanged();
    std::vector<int> expected;
    for (int i = 1; i < 40; i += 2) {
        expected.push_back(i);
    }
    expected.push_back(4);
    EXPECT_EQ(told, expected);

    told.clear();
    // Takes away the 18 odd numbers from 1 to 35, which leaves 37, 39 and 4 of the 21. Number 0
    // then joins at the end.
    for (int i = 1; i < 36; i += 2) {
        model->removeListener(&listeners[i]);
    }
    model->addListener(&listeners[0]);
    model->notifyChanged();
    EXPECT_EQ(told, (std::vector<int>{37, 39, 4, 0}));
}

TEST_F(VxModelTest, ListenersComeAndGoInLinearTime)
{
    if (testsupport::kSanitizedBuild) {
        GTEST_SKIP() << "a sanitizer's instrumentation hides how the work grows";
    }
    // Every entity built on a model listens to it, and a scene builds
    // thousands of one model: thirty times the listeners of one model take
    // about thirty times as long to add and remove (the first half from the
    // front, the rest from the back), as the same listeners spread over
    // thirty times the models do, not nine hundred.
    constexpr std::size_t kCount = 1000;
    constexpr std::size_t kFactor = 30;
    std::vector<VxRecordingListener> listeners(kCount * kFactor);
    // More than the 16 at which removals begin to leave gaps, so the small lists do the same kind
    // of work as the long one.
    constexpr std::size_t kListenersEach = 32;
    std::vector<std::shared_ptr<VxModel>> models;
    // Rounds up: 30000 listeners at 32 each need 937.5 models, so 938 are made. They are created
    // outside the timed part.
    for (std::size_t i = 0; i < (listeners.size() + kListenersEach - 1) / kListenersEach; ++i) {
        models.push_back(VxTestModel::create("M"));
    }
    const auto oneModel = [&listeners](std::size_t count) {
        auto model = VxTestModel::create("M");
        return testsupport::secondsOf([&] {
            for (std::size_t i = 0; i < count; ++i) {
                model->addListener(&listeners[i]);
            }
            for (std::size_t i = 0; i < count / 2; ++i) {
                model->removeListener(&listeners[i]);
            }
            // The test comes before the decrement, so for a count of 1000 the body sees 999 down
            // to 500, and the unsigned index never goes below zero.
            for (std::size_t i = count; i-- > count / 2;) {
                model->removeListener(&listeners[i]);
            }
        });
    };
    const auto manyModels = [&listeners, &models](std::size_t count) {
        return testsupport::secondsOf([&] {
            for (std::size_t i = 0; i < count; ++i) {
                models[i / kListenersEach]->addListener(&listeners[i]);
            }
            for (std::size_t i = 0; i < count / 2; ++i) {
                models[i / kListenersEach]->removeListener(&listeners[i]);
            }
            for (std::size_t i = count; i-- > count / 2;) {
                models[i / kListenersEach]->removeListener(&listeners[i]);
            }
        });
    };
    // Linear work gives a ratio near 1, while quadratic work would give about 900 / 30 = 30. A
    // bound of 3 leaves room for noisy timing and still tells them apart.
    EXPECT_LT(testsupport::growthAgainst(kCount, kFactor, oneModel, manyModels), 3.0);
}

TEST_F(VxModelTest, SetIdMovesRegisteredModelsOrAddsASecondaryId)
{
    VxModelController* store = VxModelController::getInstance();
    auto model = VxTestModel::create("M");
    store->addModel(model, -1);
    // While replaceOnLoad is on, the registration moves along with the id: the model is found
    // under 50 and no longer under 1.
    model->setId(50);
    EXPECT_EQ(store->getModel(50), model);
    EXPECT_EQ(store->getModel(1), nullptr);

    store->replaceOnLoad = false;
    model->setId(60);
    // With the flag off the model keeps 50 as its id, and 60 becomes a second way to find it in
    // the store.
    EXPECT_EQ(model->id(), 50u);
    EXPECT_EQ(store->getModel(60), model);
}

TEST_F(VxModelTest, UnpackingReadsIdAndKnownAttributesOnly)
{
    auto model = VxTestModel::create("Default");
    auto* speed = new VxAttribute("Speed", model.get());
    model->setName("Kept");
    VxPackContext noId = record([](auto& p) {
        p.pack_map(1);
        p.pack(999); // a key id nothing asks for
        p.pack(1);
    });
    model->unpackAttributes(noId);
    // A record without an id does not keep the old one: the id becomes the largest 32-bit value.
    // Attributes missing from the record do keep their values, as the name shows.
    EXPECT_EQ(model->id(), 4294967295u);
    EXPECT_EQ(model->name(), "Kept");

    const std::int32_t idKey = keyIdForUnpacking("id");
    const std::int32_t nameKey = keyIdForUnpacking("Name");
    const std::int32_t speedKey = keyIdForUnpacking("Speed");
    const std::int32_t valueKey = keyIdForUnpacking("value");
    const std::int32_t overriddenKey = keyIdForUnpacking("overridden");
    VxPackContext full = record([&](auto& p) {
        p.pack_map(3);
        p.pack(idKey);
        p.pack(7);
        p.pack(nameKey);
        p.pack_map(1);
        p.pack(valueKey);
        p.pack(std::string("Read"));
        p.pack(speedKey);
        p.pack_map(1);
        p.pack(overriddenKey);
        p.pack(true);
    });
    model->unpackAttributes(full);
    EXPECT_EQ(model->id(), 7u);
    EXPECT_EQ(model->name(), "Read");
    EXPECT_TRUE(speed->overridden());

    // In order: a negative id, an id too large for 32 bits, an attribute entry that is no map, a
    // number where a boolean belongs, and a text key in place of a key id.
    const VxPackWriter malformed[] = {
        [&](auto& p) {
            p.pack_map(1);
            p.pack(idKey);
            p.pack(-1);
        },
        [&](auto& p) {
            p.pack_map(1);
            p.pack(idKey);
            // One more than 4294967295, the largest id that fits, so it must be refused and not
            // wrap to 0.
            p.pack(std::uint64_t{1} << 32);
        },
        [&](auto& p) {
            p.pack_map(1);
            p.pack(speedKey);
            p.pack(1);
        },
        [&](auto& p) {
            p.pack_map(1);
            p.pack(speedKey);
            p.pack_map(1);
            p.pack(overriddenKey);
            p.pack(1);
        },
        [&](auto& p) {
            p.pack_map(1);
            p.pack(std::string("id"));
            p.pack(1);
        },
    };
    for (const auto& write : malformed) {
        EXPECT_THROW(model->unpackAttributes(record(write)), msgpack::type_error);
    }
}

TEST_F(VxModelTest, UnpackingConnectionsAddsKnownChildrenSilently)
{
    VxModelController* store = VxModelController::getInstance();
    auto parent = VxTestModel::create("P");
    auto child = VxTestModel::create("C");
    store->addModel(child, -1);
    VxRecordingListener listener;
    parent->addListener(&listener);
    const std::int32_t childrenKey = keyIdForUnpacking("children");
    parent->unpackConnections(record([&](auto& p) {
        p.pack_map(1);
        p.pack(childrenKey);
        // No model is registered under 77, so that id is passed over without an error and the
        // known child after it is still added.
        p.pack(std::vector<std::uint32_t>{77, child->id()});
    }));
    EXPECT_EQ(parent->children(), (VxModelList{child}));
    // Unpacking reports the added child but sends no modelChanged.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"childAdded 2"}));
    EXPECT_THROW(parent->unpackConnections(record([&](auto& p) {
        p.pack_map(1);
        p.pack(childrenKey);
        // An id that no model has is tolerated, but a negative number can't be an id at all and
        // makes the record malformed.
        p.pack(std::vector<int>{-3});
    })),
                 msgpack::type_error);
}

TEST_F(VxModelTest, PackingSkipsEmptyAttributeRecordsUnlessCollecting)
{
    auto model = VxTestModel::create("M");
    new VxSilentAttribute("Speed", model.get());
    auto child = VxTestModel::create("C");
    model->addChild(child, true);
    msgpack::zone zone;
    VxPackContext attributes(&zone);
    model->packAttributes(attributes);
    // The attribute wrote nothing, so its name is left out instead of being stored with an empty
    // map.
    EXPECT_EQ(attributes.find("Speed"), nullptr);
    ASSERT_NE(attributes.find("Name"), nullptr);
    std::string className;
    EXPECT_TRUE(attributes.get("Class Name", className));
    EXPECT_EQ(className, "VxTestModel");

    VxPackContext connections(&zone);
    model->packConnections(connections);
    std::vector<std::uint32_t> children;
    EXPECT_TRUE(connections.get("children", children));
    EXPECT_EQ(children, (std::vector<std::uint32_t>{child->id()}));
    // This attribute has no connections to write, so the same rule drops it from the connection
    // record.
    EXPECT_EQ(connections.find("Name"), nullptr);

    setCollectingKeys(true);
    VxPackContext collecting(&zone);
    model->packAttributes(collecting);
    // "Speed" shows up although its record is empty, so the table will know the name once it is
    // needed. "children" is missing because it belongs to the connection record.
    EXPECT_EQ(collectedKeyNames(), (std::set<std::string>{"Class Name", "Name", "Speed", "id", "overridden", "value"}));
    // Cleared so that the next check sees only what collectKeys itself gathers, which includes
    // "children".
    clearCollectedKeyNames();
    model->collectKeys();
    EXPECT_EQ(collectedKeyNames(),
              (std::set<std::string>{"Class Name", "Name", "Speed", "children", "id", "overridden", "value"}));
    // A context made without a zone has nowhere to put values, so writing to it throws.
    EXPECT_THROW(VxPackContext().put("id", 1), std::logic_error);
}
