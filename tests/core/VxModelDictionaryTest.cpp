/*
 * Checks that models and attributes survive the trip through the dictionary form and that damaged
 * input is skipped. Models are registered in the one shared store, written with toDictionary or
 * connectionsToDictionary, then read back by the matching init methods. Connections are stored as
 * ids in text form, so reading them resolves against whatever the store holds at that moment, and
 * the targets must be registered first.
 */
#include "core/VxDictionaryForm.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttribute.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::__Array;
using engine::__Dictionary;
using engine::__String;

namespace {

// Starts and ends a test with an empty store, because the store is a singleton and models left
// behind could be found by id in a later test.
class VxModelDictionaryTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Registers the model as well as making it, since the reading methods look up children and
    // link targets by id in the store.
    static std::shared_ptr<VxTestModel> addModel(const std::string& name)
    {
        auto model = VxTestModel::create(name);
        VxModelController::getInstance()->addModel(model, -1);
        return model;
    }
    // Makes an attribute that belongs to the given model. The model's dictionary methods then find
    // it under its name, so names must match between the writing and the reading model.
    static VxAttribute* port(VxModel* model, const std::string& name, VxAttributeConnectionType type)
    {
        auto* attribute = new VxAttribute(name, model);
        attribute->setConnectionType(type, true);
        return attribute;
    }
    // Returns a marker for a missing key, so a failed check can tell a missing text from an empty
    // one.
    static std::string text(const __Dictionary* dictionary, const std::string& key)
    {
        const __String* value = dictionaryText(dictionary, key);
        return value ? value->getString() : "<absent>";
    }
    static __Array* textArray(const std::vector<std::string>& texts)
    {
        __Array* array = __Array::create();
        for (const std::string& t : texts) {
            array->addObject(__String::create(t));
        }
        return array;
    }

    // As a member it exists before SetUp runs and goes after TearDown, so it spans the raw
    // dictionary and array pointers the tests use without releasing them.
    engine::AutoreleasePool pool;
};

TEST_F(VxModelDictionaryTest, ModelWritesIdClassAndOnlyNonEmptyAttributeDictionaries)
{
    auto model = addModel("Hero");
    __Dictionary* dictionary = model->toDictionary();
    EXPECT_EQ(text(dictionary, "id"), std::to_string(model->id()));
    EXPECT_EQ(text(dictionary, "className"), "VxTestModel");
    ASSERT_NE(dictionaryForKey(dictionary, "Name"), nullptr);
    EXPECT_EQ(text(dictionaryForKey(dictionary, "Name"), "value"), "Hero");

    // A plain port writes an empty dictionary, which the model leaves out.
    port(model.get(), "Load", kConnectionInput);
    EXPECT_EQ(model->toDictionary()->objectForKey("Load"), nullptr);
    // Comparing the whole key list fixes the order too: id and className come before the
    // attributes.
    EXPECT_EQ(model->toDictionary()->allKeys(), (std::vector<std::string>{"id", "className", "Name"}));
}

TEST_F(VxModelDictionaryTest, ModelReadsIdOnlyFromANumberAndIgnoresWrongKinds)
{
    auto model = addModel("Hero");
    const std::uint32_t before = model->id();
    struct Case {
        const char* id;
        bool changes;
    };
    // The one changing case stands last, so the id from before the loop is still the right answer
    // for the first two.
    for (const Case& c : {Case{"", false}, Case{"abc", false}, Case{"700", true}}) {
        SCOPED_TRACE(c.id);
        __Dictionary* dictionary = __Dictionary::create();
        putDictionaryText(dictionary, "id", c.id);
        // "Name" holding a text instead of a dictionary is skipped.
        putDictionaryText(dictionary, "Name", "not a dictionary");
        model->initWithDictionary(dictionary);
        EXPECT_EQ(model->id(), c.changes ? 700u : before);
        EXPECT_EQ(model->name(), "Hero");
    }
    // A null dictionary must be accepted and change nothing. The next check also shows that the
    // store finds the model under its new id, 700.
    model->initWithDictionary(nullptr);
    EXPECT_EQ(VxModelController::getInstance()->getModel(700).get(), model.get());
}

TEST_F(VxModelDictionaryTest, ChildrenRoundTripAndUnknownIdsAreSkipped)
{
    auto parent = addModel("P");
    auto a = addModel("A");
    auto b = addModel("B");
    parent->addChild(a, true);
    parent->addChild(b, true);
    __Dictionary* connections = parent->connectionsToDictionary();
    auto* children = arrayForKey(connections, "children");
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->count(), 2u);
    EXPECT_STREQ(static_cast<__String*>(children->getObjectAtIndex(0))->getCString(), std::to_string(a->id()).c_str());

    auto copy = addModel("Copy");
    __Dictionary* dictionary = __Dictionary::create();
    // The ids are listed with b before a, the reverse of the order in which they were added to the
    // parent, so the result must follow the list. Of five entries, the unknown id, the junk text
    // and the array drop out, which leaves b and a.
    __Array* ids = textArray({std::to_string(b->id()), "99999", "junk"});
    ids->addObject(__Array::create()); // not a text
    ids->addObject(__String::create(std::to_string(a->id())));
    dictionary->setObject(ids, "children");
    copy->initConnectionsWithDictionary(dictionary);
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->children()[0].get(), b.get());
    EXPECT_EQ(copy->children()[1].get(), a.get());
    EXPECT_EQ(addModel("Lonely")->connectionsToDictionary()->objectForKey("children"), nullptr);
}

TEST_F(VxModelDictionaryTest, OutputConnectionsRoundTripThroughTheDictionary)
{
    auto source = addModel("Source");
    auto target = addModel("Target");
    VxAttribute* out = port(source.get(), "Out", kConnectionOutput);
    VxAttribute* in = port(target.get(), "In", kConnectionInput);
    VxAttribute* in2 = port(target.get(), "In2", kConnectionInput);
    out->connect(in, true);
    out->connect(in2, true);

    __Dictionary* written = out->connectionsToDictionary();
    // The single pair of keys names the first connection, while the arrays hold both of them.
    EXPECT_EQ(text(written, "connectedModelId"), std::to_string(target->id()));
    EXPECT_EQ(text(written, "attributeName"), "In");
    ASSERT_NE(arrayForKey(written, "connectedModels"), nullptr);
    EXPECT_EQ(arrayForKey(written, "connectedModels")->count(), 2u);
    // An input writes nothing, so a link is recorded once, on its output side.
    EXPECT_EQ(in->connectionsToDictionary()->count(), 0u);

    // Read back into a fresh output: both inputs, the first first.
    auto other = addModel("Other");
    VxAttribute* copyOut = port(other.get(), "Out", kConnectionOutput);
    copyOut->initConnectionsWithDictionary(written);
    // The first link stands in both the single pair and the arrays, yet must give one connection:
    // two in total, not three.
    ASSERT_EQ(copyOut->connections().size(), 2u);
    EXPECT_EQ(copyOut->connections()[0], in);
    EXPECT_EQ(copyOut->connections()[1], in2);

    // Through the model: the attribute's dictionary under its name.
    auto again = addModel("Again");
    VxAttribute* againOut = port(again.get(), "Out", kConnectionOutput);
    // Here the link data is nested under "Out", so the receiving model needs a port of that name
    // before it reads.
    again->initConnectionsWithDictionary(source->connectionsToDictionary());
    EXPECT_EQ(againOut->connections().size(), 2u);
}

TEST_F(VxModelDictionaryTest, LegacyLinkReadsOnlyOutputsAndNonZeroIds)
{
    auto source = addModel("Source");
    auto target = addModel("Target");
    VxAttribute* out = port(source.get(), "Out", kConnectionOutput);
    VxAttribute* in = port(target.get(), "In", kConnectionInput);
    // Shares its name with the target's port but is an input on the source. Reading the same
    // dictionary must leave it unconnected, even in the last case, where the output connects.
    VxAttribute* notOut = port(source.get(), "In", kConnectionInput);

    struct Case {
        std::string id;
        std::string name;
        bool connects;
    };
    // One case for each way to fail: zero id, id that is no number, empty attribute name, id of no
    // model, and name of no attribute. The last case alone is complete.
    const Case cases[] = {
        {"0", "In", false},
        {"junk", "In", false},
        {std::to_string(target->id()), "", false},
        {"12345", "In", false},
        {std::to_string(target->id()), "Nope", false},
        {std::to_string(target->id()), "In", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + "/" + c.name);
        // Drops the link of the case before, so the check sees the effect of this dictionary
        // alone.
        out->disconnectAll(true);
        __Dictionary* dictionary = __Dictionary::create();
        putDictionaryText(dictionary, "connectedModelId", c.id);
        putDictionaryText(dictionary, "attributeName", c.name);
        out->initConnectionsWithDictionary(dictionary);
        EXPECT_EQ(out->isConnectedTo(in), c.connects);
        notOut->initConnectionsWithDictionary(dictionary);
        EXPECT_TRUE(notOut->connections().empty());
    }
    // Arrays of the wrong kind or of different lengths connect what pairs up.
    out->disconnectAll(true);
    __Dictionary* dictionary = __Dictionary::create();
    // Two ids against one name: index 0 pairs the target with "In", and index 1 has no partner and
    // is passed over.
    dictionary->setObject(textArray({std::to_string(target->id()), std::to_string(target->id())}), "connectedModels");
    dictionary->setObject(textArray({"In"}), "connectedAttributes");
    out->initConnectionsWithDictionary(dictionary);
    EXPECT_TRUE(out->isConnectedTo(in));
    // The names are still an array while the ids are now a text. The read only has to return; the
    // link made above is not checked again.
    putDictionaryText(dictionary, "connectedModels", "not an array");
    out->initConnectionsWithDictionary(dictionary);
}

} // namespace
