// The dictionary forms of the model classes that read or write more than
// their attributes there: collision shapes, paths, navigation nodes, assets,
// the 2D world screen and the jump and move components.

#include "core/VxDictionaryForm.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentMove.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectPath.h"
#include "models/resources/VxModelCircle.h"
#include "models/resources/VxModelPolygon.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::__Array;
using engine::__Dictionary;
using engine::__String;

namespace {

using Texts = std::vector<std::string>;

// Each test starts and ends with an empty model store. The store is a singleton and models are
// looked up in it by id, so a model left by one test could be reached by the next. The helpers
// build the dictionaries the tests read in, and turn written ones back into plain texts that can
// be compared.
class VxModelDictionaryOverridesTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Keeps the order of the texts, which matters to the callers: points are compared in sequence,
    // and children are taken in the order listed.
    static __Array* textArray(const Texts& texts)
    {
        __Array* array = __Array::create();
        for (const std::string& text : texts) {
            array->addObject(__String::create(text));
        }
        return array;
    }
    // The texts of an array (a "<no text>" for any other element).
    static Texts textsOf(const __Array* array)
    {
        Texts texts;
        // A null array reads as no texts, so a comparison with an empty Texts does not tell a
        // missing array from an empty one.
        for (const engine::Ref* element : array ? array->objects() : std::vector<engine::Ref*>()) {
            const auto* text = dynamic_cast<const __String*>(element);
            texts.push_back(text ? text->getString() : "<no text>");
        }
        return texts;
    }
    static std::string text(const __Dictionary* dictionary, const std::string& key)
    {
        // An absent text comes back as "<absent>" and an empty one as "", so a test can tell the
        // two apart.
        const __String* value = dictionaryText(dictionary, key);
        return value ? value->getString() : "<absent>";
    }
    // A dictionary with "points" holding the texts.
    static __Dictionary* withPoints(const Texts& points)
    {
        __Dictionary* dictionary = __Dictionary::create();
        dictionary->setObject(textArray(points), "points");
        return dictionary;
    }
    // A dictionary whose key holds a dictionary with "value" = the text.
    static __Dictionary* referring(const std::string& attribute, const std::string& id)
    {
        // This is the form in which a dictionary holds an attribute: referring("Scene", "7") gives
        // {"Scene": {"value": "7"}}. Any text is accepted as the id, also an empty one, which some
        // tests use on purpose.
        __Dictionary* record = __Dictionary::create();
        putDictionaryText(record, "value", id);
        __Dictionary* dictionary = __Dictionary::create();
        dictionary->setObject(record, attribute);
        return dictionary;
    }

    // A model's dictionary with "Name" = the name and, under that name, a
    // link to the "Load" of the target.
    static __Dictionary* namedWithLink(const std::string& name, const VxModel& target)
    {
        // For the name "Play" and a target with id 7 the result is {"Name": {"value": "Play"},
        // "Play": {"connectedModelId": "7", "attributeName": "Load"}}. The link entry can be found
        // under "Play" once the reading model has taken that name for its link.
        __Dictionary* dictionary = referring("Name", name);
        __Dictionary* link = __Dictionary::create();
        putDictionaryText(link, "connectedModelId", std::to_string(target.id()));
        putDictionaryText(link, "attributeName", "Load");
        dictionary->setObject(link, name);
        return dictionary;
    }

    // Lives as long as the fixture, so arrays and dictionaries made by create() in a test body
    // need no release there. The fixture is destroyed after TearDown; a test that needs those
    // objects gone earlier clears the pool itself.
    engine::AutoreleasePool pool;
};

// Returns a copy, and takes circles too, since they convert to a polygon reference.
std::vector<engine::Vec2> pointsOf(const VxModelPolygon& polygon)
{
    return polygon.points();
}

} // namespace

TEST_F(VxModelDictionaryOverridesTest, ShapesWriteTheirPointsWithSixDecimalsAndReadThemInstead)
{
    auto polygon = makeModel<VxModelPolygon>("Body");
    // Both points have coordinates that a float holds exactly, so the expected texts with six
    // decimals do not depend on rounding.
    polygon->addPoint(engine::Vec2(1, 2), true);
    polygon->addPoint(engine::Vec2(-0.5f, 40), true);
    __Dictionary* written = polygon->toDictionary();
    EXPECT_EQ(textsOf(arrayForKey(written, "points")), (Texts{"{1.000000,2.000000}", "{-0.500000,40.000000}"}));
    // The vector was never set, and it is still written, as a zero vector in the same format as
    // the points.
    EXPECT_EQ(text(written, "oneWayCollisionVector"), "{0.000000,0.000000}");
    EXPECT_EQ(text(written, "className"), "VxModelPolygon");

    // Read back into a shape that holds other points: they are replaced;
    // elements that are no point texts are skipped.
    __Dictionary* read = withPoints({"{3,4}", "junk", "{nan,1}", "{5, 6}"});
    // Adds an element that is not a text at all, next to the texts that fail to parse.
    arrayForKey(read, "points")->addObject(__Dictionary::create());
    putDictionaryText(read, "oneWayCollisionVector", "{0,1}");
    // Of the five elements two survive: "{3,4}" and "{5, 6}", the second showing that a space
    // after the comma is accepted. "{nan,1}" has the right form but is dropped because a
    // coordinate is not a number.
    polygon->initWithDictionary(read);
    EXPECT_EQ(pointsOf(*polygon), (std::vector<engine::Vec2>{{3, 4}, {5, 6}}));
    EXPECT_EQ(polygon->oneWayCollisionVector(), engine::Vec2(0, 1));

    // No "points", or one of another kind, and a malformed vector leave both.
    __Dictionary* other = __Dictionary::create();
    // The text would parse as a point, but "points" has to be an array, so the points read before
    // must stay.
    putDictionaryText(other, "points", "{7,8}");
    putDictionaryText(other, "oneWayCollisionVector", "up");
    polygon->initWithDictionary(other);
    EXPECT_EQ(pointsOf(*polygon), (std::vector<engine::Vec2>{{3, 4}, {5, 6}}));
    EXPECT_EQ(polygon->oneWayCollisionVector(), engine::Vec2(0, 1));

    // A written shape reads back whole, a circle as a circle.
    auto circle = makeModel<VxModelCircle>("Ball");
    circle->setCircle(30, engine::Vec2(-10, 0), true);
    // The copy starts with an empty name and no circle set, so the name, points and radius checked
    // below must come from the dictionary.
    auto copy = makeModel<VxModelCircle>("");
    copy->initWithDictionary(circle->toDictionary());
    EXPECT_EQ(pointsOf(*copy), pointsOf(*circle));
    // The radius is checked apart from the points: a shape with equal points could still have lost
    // what makes it a circle.
    EXPECT_FLOAT_EQ(copy->radius(), 30);
    EXPECT_EQ(copy->name(), "Ball");
}

TEST_F(VxModelDictionaryOverridesTest, PathsWriteThreeDecimalsAndAppendWhatTheyRead)
{
    auto path = makeModel<VxModelObjectPath>("Route");
    // A path without points is the first case, before any setPoints() call.
    EXPECT_EQ(textsOf(arrayForKey(path->toDictionary(), "points")), Texts{});

    path->setPoints({engine::Vec2(1, 2)});
    EXPECT_EQ(textsOf(arrayForKey(path->toDictionary(), "points")), Texts{"{1.000,2.000}"});
    // Three decimals round: 0.0004 is written as 0.000 and 1.0006 as 1.001. A path read back from
    // its dictionary can therefore differ slightly from the one written.
    path->setPoints({engine::Vec2(100.5f, -20), engine::Vec2(0.0004f, 1.0006f)});
    EXPECT_EQ(textsOf(arrayForKey(path->toDictionary(), "points")), (Texts{"{100.500,-20.000}", "{0.000,1.001}"}));

    path->setPoints({engine::Vec2(9, 9)});
    // Unlike a shape, a path keeps the points it has and puts the read ones behind them: (9,9)
    // stays first, then (1,2) and (3,4). A caller that wants just the dictionary's points has to
    // start from a path without points.
    path->initWithDictionary(withPoints({"{1,2}", "{3,4}"}));
    EXPECT_EQ(path->points(), (std::vector<engine::Vec2>{{9, 9}, {1, 2}, {3, 4}}));
    // An empty array, or none, adds nothing.
    path->initWithDictionary(withPoints({}));
    path->initWithDictionary(__Dictionary::create());
    EXPECT_EQ(path->points().size(), 3u);
}

TEST_F(VxModelDictionaryOverridesTest, NodeLinksAreMadeAgainWhenTheCountTextDiffers)
{
    // The target must be in the store, because the link names it by its id text alone.
    auto target = addNewModel<VxNodeUI>("Menu");
    auto node = addNewModel<VxNodeScene>("World");
    // Four is the count of a new scene node. The "4" used below as the equal case depends on it,
    // so a new attribute in that class changes this test as well.
    EXPECT_EQ(text(node->connectionsToDictionary(), "attributesCount"), "4");

    // A link: a dictionary naming no attribute, with a non-empty
    // "connectedModelId"; the others make none.
    auto link = [&](const std::string& id) {
        __Dictionary* record = __Dictionary::create();
        putDictionaryText(record, "connectedModelId", id);
        putDictionaryText(record, "attributeName", "Load");
        return record;
    };
    // Builds one entry of each kind beside the count: "Next" is a full link, "Empty" has an empty
    // id, "Bare" has no id, and "Text" is not a dictionary. A null count leaves "attributesCount"
    // out altogether.
    auto dictionary = [&](const char* count) {
        __Dictionary* d = __Dictionary::create();
        if (count != nullptr) {
            putDictionaryText(d, "attributesCount", count);
        }
        d->setObject(link(std::to_string(target->id())), "Next");
        d->setObject(link(""), "Empty");
        d->setObject(__Dictionary::create(), "Bare");
        putDictionaryText(d, "Text", "5");
        return d;
    };
    // Taken before anything is read, as the base for both outcomes: unchanged names, or the same
    // names with "Next" at the end.
    const Texts before = attributeNames(*node);

    // The count equals the node's: nothing is made.
    node->initConnectionsWithDictionary(dictionary("4"));
    EXPECT_EQ(attributeNames(*node), before);

    // Another count, none, or one that is no number: the link is made and
    // connected.
    for (const char* count : {"9", static_cast<const char*>(nullptr), "many"}) {
        SCOPED_TRACE(count ? count : "none");
        // Each count gets a new node. One that had already made "Next" would have five attributes,
        // and the comparison with the names taken above would no longer fit.
        auto fresh = addNewModel<VxNodeScene>("Fresh");
        fresh->initConnectionsWithDictionary(dictionary(count));
        Texts expected = before;
        expected.push_back("Next");
        ASSERT_EQ(attributeNames(*fresh), expected);
        VxBaseAttribute* next = fresh->attribute("Next");
        // The link is made as an output of the node and has one connection, which leads to the
        // model named by the id.
        EXPECT_EQ(next->connectionType(), kConnectionOutput);
        ASSERT_EQ(next->connections().size(), 1u);
        EXPECT_EQ(next->connections().front()->model(), target.get());
        // The written count includes the link that was made: the four attributes of a new node
        // plus "Next" give 5.
        EXPECT_EQ(text(fresh->connectionsToDictionary(), "attributesCount"), "5");
    }
}

TEST_F(VxModelDictionaryOverridesTest, AnAssetTakesItsGroupNumberFromTheDictionary)
{
    auto asset = makeModel<VxModelAssetCharacter>("Hero");
    __Dictionary* record = __Dictionary::create();
    // The number is read from the start of the text and the rest is ignored, so "12abc" gives 12.
    putDictionaryText(record, "value", "12abc");
    __Dictionary* dictionary = __Dictionary::create();
    dictionary->setObject(record, "Collision Group");
    asset->initWithDictionary(dictionary);
    EXPECT_EQ(asset->collisionGroupNumber(), 12);
}

TEST_F(VxModelDictionaryOverridesTest, TheWorldTakesItsComponentsAgainAfterTheDictionaryConnections)
{
    // All four models are put in the store first, since "children" holds id texts that have to be
    // resolved to models.
    auto world = addNewModel<VxModelScreenScene>("World");
    auto first = addNewModel<VxModelComponentForcedMovement>("First");
    auto second = addNewModel<VxModelComponentForcedMovement>("Second");
    auto threshold = addNewModel<VxModelComponentDeletionThreshold>("Threshold");
    __Dictionary* dictionary = __Dictionary::create();
    // The order separates two possible results. Taking each forced movement as it is added would
    // end with the second one, while taking them again from the finished list gives the first.
    dictionary->setObject(
        textArray({std::to_string(threshold->id()), std::to_string(first->id()), std::to_string(second->id())}),
        "children");
    world->initConnectionsWithDictionary(dictionary);
    // Each child added took the member over; the pass ends with the first.
    EXPECT_EQ(world->forcedMovement(), first);
    EXPECT_EQ(world->deletionThreshold(), threshold);
}

TEST_F(VxModelDictionaryOverridesTest, JumpAndMoveDropTheirOwnPolygonOnlyWhenTheDictionaryNamesAnother)
{
    VxModelController* store = VxModelController::getInstance();
    // Both components are held as plain models, so the same checks run on each through the
    // attribute's name and the dictionary calls.
    const std::vector<std::shared_ptr<VxModel>> models = {addNewModel<VxModelComponentIsoJump>("Jump"),
                                                          addNewModel<VxModelComponentMove>("Move")};
    for (const std::shared_ptr<VxModel>& model : models) {
        SCOPED_TRACE(model->className());
        // The cast is unchecked and relies on both components having a "Collision Shape" of this
        // attribute class.
        auto* shape = static_cast<VxAttributeShape*>(model->attribute("Collision Shape"));
        // This shared pointer keeps the component's first polygon alive to the end of the round.
        // Its id and its referring attributes are still read after the component has dropped it.
        std::shared_ptr<VxModelPolygon> own = shape->value();
        ASSERT_NE(own, nullptr);
        // The polygon is in the store from the start, which gives the later lookup that finds
        // nothing its meaning.
        ASSERT_EQ(store->getModel(own->id()).get(), own.get());

        // No "value", an empty one, or the polygon it has: it stays.
        for (const std::string& id : {std::string("<none>"), std::string(), std::to_string(own->id())}) {
            model->initConnectionsWithDictionary(id == "<none>" ? __Dictionary::create()
                                                                : referring("Collision Shape", id));
            EXPECT_EQ(shape->value().get(), own.get());
            EXPECT_EQ(store->getModel(own->id()).get(), own.get());
        }

        auto named = addNewModel<VxModelPolygon>("Named");
        // Naming another polygon does two things: the attribute takes the named one, and the old
        // one leaves the store.
        model->initConnectionsWithDictionary(referring("Collision Shape", std::to_string(named->id())));
        EXPECT_EQ(shape->value().get(), named.get());
        EXPECT_EQ(store->getModel(own->id()).get(), nullptr);
        // No attribute may still be listed as referring to the dropped polygon, the component's
        // own "Collision Shape" included.
        EXPECT_TRUE(own->referringAttributes().empty());
    }
}

TEST_F(VxModelDictionaryOverridesTest, ReferencesKeepTheirModelWhenTheDictionaryHasNoValueText)
{
    VxModelController* store = VxModelController::getInstance();
    auto make = [&](const std::string& className) {
        // Models are made by class name, so one table can cover unrelated classes. A name the
        // factory does not know makes at() throw, which fails the test.
        std::shared_ptr<VxModel> model = store->classFactory.at(className)();
        store->addModel(model, -1);
        return model;
    };
    // Whose model the attribute refers to, by its connections dictionary.
    auto referenceOf = [](const VxModel& owner, const std::string& attribute) {
        // The attributes in the table are of different classes, so the reference is read in its
        // written form instead of through a typed value. An attribute that refers to nothing
        // writes no "value", which shows here as "<absent>".
        return text(owner.attribute(attribute)->connectionsToDictionary(), "value");
    };
    // Each row names an owner class, one of its reference attributes, and a class of model that
    // attribute accepts.
    const struct {
        const char* owner;
        const char* attribute;
        const char* target;
    } cases[] = {
        {"VxModelObjectInstance", "Reference", "VxModelObjectAsset"},
        {"VxModelComponentSubScene", "Scene", "VxModelSubScene"},
        {"VxModelComponentKeyframeAnimation", "Animation", "VxModelKeyframeAnimation"},
        {"VxModelEntityLinker", "Entity A", "VxModelEntityAsset"},
        {"VxModelAssetCharacter", "Default Animation", "VxModelAnimation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        std::shared_ptr<VxModel> owner = make(c.owner);
        // The id text is all that is kept here. The model itself has to stay in the store, where
        // later dictionaries in this round find it again by that id.
        const std::string target = std::to_string(make(c.target)->id());
        owner->initConnectionsWithDictionary(referring(c.attribute, target));
        EXPECT_EQ(referenceOf(*owner, c.attribute), target);

        // No "value" text, an empty one, or none for the attribute at all.
        __Dictionary* bare = __Dictionary::create();
        // Has an entry for the attribute but no "value" in it, which differs from an empty text
        // and from having no entry.
        bare->setObject(__Dictionary::create(), c.attribute);
        for (__Dictionary* dictionary : {referring(c.attribute, ""), bare, __Dictionary::create()}) {
            // The three dictionaries are read one after the other into the same owner, so a
            // reference lost to one of them would not come back for the next.
            owner->initConnectionsWithDictionary(dictionary);
            EXPECT_EQ(referenceOf(*owner, c.attribute), target);
        }

        // A model of another kind, or none, empties it.
        const std::string path = std::to_string(make("VxModelPolygon")->id());
        for (const std::string& other : {path, std::string("4000000")}) {
            // The valid reference is set again first. Otherwise the second round would start with
            // the reference the first had emptied, and would pass without testing anything.
            owner->initConnectionsWithDictionary(referring(c.attribute, target));
            owner->initConnectionsWithDictionary(referring(c.attribute, other));
            EXPECT_EQ(referenceOf(*owner, c.attribute), "<absent>") << other;
        }
    }
}

TEST_F(VxModelDictionaryOverridesTest, TheEmittersMarkerHasNoDictionaryForm)
{
    // The marker is an attribute of the model like the others, but it leaves no trace in either
    // form: its own dictionary is empty and the model's has no "Emitters" key.
    auto particles = makeModel<VxModelObjectParticles>("Fire");
    VxBaseAttribute* emitters = particles->attribute("Emitters");
    ASSERT_NE(emitters, nullptr);
    EXPECT_EQ(emitters->toDictionary()->count(), 0u);
    EXPECT_EQ(particles->toDictionary()->objectForKey("Emitters"), nullptr);
    __Dictionary* record = __Dictionary::create();
    putDictionaryText(record, "value", "1");
    // Reading a value must have no effect either, so the dictionary written afterwards is still
    // empty.
    emitters->initWithDictionary(record);
    EXPECT_EQ(emitters->toDictionary()->count(), 0u);
}

TEST_F(VxModelDictionaryOverridesTest, AButtonsLinkTakesItsNameAndConnectionFromTheDictionary)
{
    auto target = addNewModel<VxModelScreen>("Second");
    auto newButton = [] {
        // The button comes from its factory function, which returns a base model pointer, hence
        // the cast. It is then added to the store by hand.
        auto made = std::static_pointer_cast<VxModelObjectButton>(createVxModelObjectButton());
        VxModelController::getInstance()->addModel(made, -1);
        return made;
    };
    auto button = newButton();
    ASSERT_EQ(button->navigationLink()->name(), "Navigation Button");
    __Dictionary* dictionary = namedWithLink("Play", *target);

    // The order matters. This call gives the link the name "Play"; the connections call after it
    // then finds the link's entry under "Play".
    button->initWithDictionary(dictionary);
    EXPECT_EQ(button->navigationLink()->name(), "Play");
    button->initConnectionsWithDictionary(dictionary);
    ASSERT_EQ(button->navigationLink()->connections().size(), 1u);
    EXPECT_EQ(button->navigationLink()->connections().front()->model(), target.get());

    // A button named like one of its attributes keeps the link's name; the
    // entry under the button's name still reaches the link.
    auto action = newButton();
    // Here the button's name is also the name of one of its attributes. Two attributes would share
    // "Action" if the link took it, so the link stays "Navigation Button".
    dictionary = namedWithLink("Action", *target);
    action->initWithDictionary(dictionary);
    EXPECT_EQ(action->navigationLink()->name(), "Navigation Button");
    action->initConnectionsWithDictionary(dictionary);
    ASSERT_EQ(action->navigationLink()->connections().size(), 1u);
    EXPECT_EQ(action->navigationLink()->connections().front()->model(), target.get());
}

TEST_F(VxModelDictionaryOverridesTest, AnObserversPortTakesItsNameFromTheDictionary)
{
    auto target = addNewModel<VxModelScreen>("Second");
    auto observer = addNewModel<VxModelObjectEventObserver>("Observer");
    __Dictionary* dictionary = namedWithLink("On Death", *target);
    // The port works like a button's link: it takes the observer's name from the dictionary first,
    // and its connection is then found under "On Death".
    observer->initWithDictionary(dictionary);
    EXPECT_EQ(observer->port()->name(), "On Death");
    observer->initConnectionsWithDictionary(dictionary);
    ASSERT_EQ(observer->port()->connections().size(), 1u);
    EXPECT_EQ(observer->port()->connections().front()->model(), target.get());
}

TEST_F(VxModelDictionaryOverridesTest, AnAssetWhoseChildRefersBackToItIsFreedWithTheStore)
{
    VxModelController* store = VxModelController::getInstance();
    // Weak pointers watch both models without keeping them alive, so expired() tells whether each
    // was freed.
    std::weak_ptr<VxModel> assetLeft;
    std::weak_ptr<VxModel> childLeft;
    {
        // The block ends the life of these two local pointers. If they outlived it, clearing the
        // store could not free the models whatever it did.
        std::shared_ptr<VxModel> asset = store->classFactory.at("VxModelAssetCharacter")();
        std::shared_ptr<VxModel> child = store->classFactory.at("VxModelObjectAsset")();
        store->addModel(asset, -1);
        store->addModel(child, -1);
        __Dictionary* children = __Dictionary::create();
        children->setObject(textArray({std::to_string(child->id())}), "children");
        // The asset holds the child through its children, and the next call makes the child refer
        // back through "Asset". Both go by id, so both models must be in the store already.
        asset->initConnectionsWithDictionary(children);
        child->initConnectionsWithDictionary(referring("Asset", std::to_string(asset->id())));
        // These two checks prove that the cycle exists. Without them the test would also pass if
        // one of the directions had not been made.
        ASSERT_EQ(asset->children().size(), 1u);
        ASSERT_EQ(text(child->attribute("Asset")->connectionsToDictionary(), "value"), std::to_string(asset->id()));
        assetLeft = asset;
        childLeft = child;
    }
    // Clears the dictionaries and arrays made above before the store is cleared, so that they play
    // no part in the result.
    pool.clear();
    store->clearAllModels();
    // Reference counting alone does not free two objects that own each other, so clearing the
    // store has to take such a pair apart.
    EXPECT_TRUE(assetLeft.expired());
    EXPECT_TRUE(childLeft.expired());
}
