/*
 * Checks how attributes, animation curves and model references are written to dictionaries and
 * read back. Tests create attributes on the fixture's model, feed them hand-made dictionaries or
 * the output of another object, and compare the fields or the exact texts. Bad input is expected
 * to be tolerated: depending on the form, it leaves a field as it was, sets a default or drops an
 * element. Values and references go through separate pairs of methods, toDictionary with
 * initWithDictionary and connectionsToDictionary with initConnectionsWithDictionary. The raw
 * pointers from create() are not released by the tests; the fixture holds an autorelease pool for
 * the whole test.
 */
#include "core/VxDictionaryForm.h"
#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeDouble.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeGradient.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeUInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/VxAttributeFixture.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

using engine::__Array;
using engine::__Dictionary;
using engine::__String;

namespace {

using Texts = std::initializer_list<std::pair<const char*, const char*>>;

// A dictionary of texts.
__Dictionary* texts(Texts entries)
{
    // A call with an empty list gives a dictionary without keys, which the tests use for the case
    // that everything is absent.
    __Dictionary* dictionary = __Dictionary::create();
    for (const auto& entry : entries) {
        putDictionaryText(dictionary, entry.first, entry.second);
    }
    return dictionary;
}

// The order of the texts is kept, which matters for curve points because they are read in pairs.
__Array* textArray(std::initializer_list<const char*> entries)
{
    __Array* array = __Array::create();
    for (const char* entry : entries) {
        array->addObject(__String::create(entry));
    }
    return array;
}

std::string text(const __Dictionary* dictionary, const std::string& key)
{
    const __String* value = dictionaryText(dictionary, key);
    // A missing key gives a marker and not an empty string, so a comparison can tell an absent
    // entry from an empty one.
    return value ? value->getString() : "<absent>";
}

// Members of a derived class are built after the base and destroyed before it, so the pool is gone
// before the members of the base fixture are.
class VxAttributeDictionaryTest : public VxAttributeFixture {
protected:
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(VxAttributeDictionaryTest, NumericTextsAreReadClampedAndSilently)
{
    // Attributes are created with new and handed the model, and no test deletes one. They register
    // with the model, which is how the last test reaches them through model->attributes().
    auto* f = new VxAttributeFloat("F", model.get(), 0);
    f->setMinimum(0.0f);
    f->setMaximum(10.0f);
    // Drops what creating the attribute and setting its limits may have recorded, so the count
    // checked below starts from zero.
    listener.events.clear();
    struct Case {
        const char* text;
        float expected;
    };
    // Each case starts from 5; malformed and empty texts leave it.
    for (const Case& c : {Case{"2.5", 2.5f}, Case{"12", 10.0f}, Case{"-3", 0.0f}, Case{"", 5.0f}, Case{"abc", 5.0f},
                          Case{"nan", 5.0f}, Case{"inf", 5.0f}, Case{"1e99", 5.0f}, Case{" 7.25xyz", 7.25f}}) {
        // Adds the input text to the message of a check that fails inside the loop.
        SCOPED_TRACE(c.text);
        // Both fields are reset in each round, so a text that is ignored shows up as 5. The later
        // count of zero notices covers these calls with true as well as the loading.
        f->setValue(5.0f, true);
        f->setVariableValue(5.0f, true);
        // The same text goes into both fields, and both are held to the limits 0 to 10: "12"
        // becomes 10 and "-3" becomes 0. "1e99" does not fit a float and counts as malformed, so
        // it is not clamped to 10. In " 7.25xyz" the leading space and the trailing letters are
        // ignored.
        f->initWithDictionary(texts({{"value", c.text}, {"variableValue", c.text}}));
        EXPECT_EQ(f->value(), c.expected);
        EXPECT_EQ(f->variableValue(), c.expected);
    }
    f->setValue(5.0f, true);
    // Absent keys leave the value just as empty texts do.
    f->initWithDictionary(texts({}));
    EXPECT_EQ(f->value(), 5.0f);
    EXPECT_EQ(notices(), 0u);

    auto* i = new VxAttributeInt("I", model.get(), 0);
    i->setMaximum(100);
    i->initWithDictionary(texts({{"value", "500"}}));
    EXPECT_EQ(i->value(), 100);
    // The number is below the 32-bit range and ends at the smallest value, without wrapping round.
    // An integer out of range is therefore limited, while a float out of range is ignored.
    i->initWithDictionary(texts({{"value", "-99999999999"}}));
    EXPECT_EQ(i->value(), std::numeric_limits<std::int32_t>::min());
    auto* u = new VxAttributeUInt("U", model.get());
    // The largest 32-bit unsigned value, 2^32 - 1, which a signed 32-bit parse could not hold.
    u->initWithDictionary(texts({{"value", "4294967295"}}));
    EXPECT_EQ(u->value(), 4294967295u);
    auto* b = new VxAttributeBool("B", model.get());
    b->initWithDictionary(texts({{"value", "1"}}));
    EXPECT_TRUE(b->value());
    b->initWithDictionary(texts({{"value", "0"}}));
    EXPECT_FALSE(b->value());
    auto* d = new VxAttributeDouble("D", model.get(), 0);
    listener.events.clear();
    // 1e300 is far beyond the range of a float, so this fails if the text passes through one on
    // the way. 0.125 is exact in binary and can be compared directly.
    d->initWithDictionary(texts({{"value", "1e300"}, {"variableValue", "0.125"}}));
    EXPECT_EQ(d->value(), 1e300);
    EXPECT_EQ(d->variableValue(), 0.125);
    EXPECT_EQ(notices(), 0u);
}

TEST_F(VxAttributeDictionaryTest, NumericWritingUsesEachKindsFormat)
{
    auto* f = new VxAttributeFloat("F", model.get(), 0);
    f->setValue(1.5f, true);
    f->setVariableValue(-0.25f, true);
    auto* i = new VxAttributeInt("I", model.get(), 0);
    i->setValue(-3, true);
    auto* u = new VxAttributeUInt("U", model.get());
    u->setValue(4294967295u, true);
    auto* b = new VxAttributeBool("B", model.get());
    b->setValue(true, true);
    auto* d = new VxAttributeDouble("D", model.get(), 0);
    d->setValue(0.1, true);
    auto* e = new VxAttributeFrameEdgeState("E", model.get());
    e->setValue(kFrameEdgeKill, true);

    __Dictionary* written = f->toDictionary();
    // Comparing whole vectors fixes the order of the keys as well as their number.
    EXPECT_EQ(written->allKeys(), (std::vector<std::string>{"value", "variableValue", "isEmpty"}));
    // Floats are written with six decimals. 1.5 and -0.25 are exact in binary, so no rounding
    // blurs the expected text.
    EXPECT_EQ(text(written, "value"), "1.500000");
    EXPECT_EQ(text(written, "variableValue"), "-0.250000");
    EXPECT_EQ(text(written, "isEmpty"), "0");
    EXPECT_EQ(text(i->toDictionary(), "value"), "-3");
    EXPECT_EQ(text(u->toDictionary(), "value"), "4294967295");
    EXPECT_EQ(text(b->toDictionary(), "value"), "1");
    // Doubles get six decimals too, so digits beyond the sixth do not survive a round trip.
    EXPECT_EQ(text(d->toDictionary(), "value"), "0.100000");
    // The edge state has no variable part and no empty flag, so its dictionary holds a single key
    // with the state as a number.
    EXPECT_EQ(e->toDictionary()->allKeys(), (std::vector<std::string>{"value"}));
    EXPECT_EQ(text(e->toDictionary(), "value"), "2");

    auto* e2 = new VxAttributeFrameEdgeState("E2", model.get());
    e2->initWithDictionary(e->toDictionary());
    EXPECT_EQ(e2->value(), kFrameEdgeKill);
    // A text that is no number keeps the state read before; it does not fall back to a default.
    e2->initWithDictionary(texts({{"value", "junk"}}));
    EXPECT_EQ(e2->value(), kFrameEdgeKill);
}

TEST_F(VxAttributeDictionaryTest, EmptyFlagIsStoredAsReadAndWrittenCombined)
{
    auto* f = new VxAttributeFloat("F", model.get(), 0);
    f->initWithDictionary(texts({{"isEmpty", "1"}}));
    // The flag is stored as read, but isEmpty() also requires that empty is allowed. The written
    // text follows isEmpty(), so "1" read by an attribute that does not allow it is written back
    // as "0".
    EXPECT_TRUE(f->isEmptyFlag());
    EXPECT_FALSE(f->isEmpty());
    EXPECT_EQ(text(f->toDictionary(), "isEmpty"), "0");
    // With permission given, the same input now comes back as "1".
    f->setEmptyAllowed(true);
    f->initWithDictionary(texts({{"isEmpty", "1"}}));
    EXPECT_EQ(text(f->toDictionary(), "isEmpty"), "1");
    // Absent or empty: false.
    f->initWithDictionary(texts({{"isEmpty", ""}}));
    EXPECT_FALSE(f->isEmptyFlag());
    f->initWithDictionary(texts({{"isEmpty", "1"}}));
    // A dictionary without the key clears the flag. This differs from the value, which an absent
    // key leaves alone.
    f->initWithDictionary(texts({}));
    EXPECT_FALSE(f->isEmptyFlag());
}

TEST_F(VxAttributeDictionaryTest, CurvePointsRoundTripInThreeDecimals)
{
    VxAnimationCurve curve;
    // addPoint takes the value first and the position second, while the text form puts the
    // position first: the point with value 10 at position 1 is written as {1.000,10.000}.
    curve.addPoint(0.0f, 0.0f, false);
    curve.addPoint(10.0f, 1.0f, false);
    curve.points()[1].inHandle = 7.12345f;
    curve.setPreset(-2);
    __Dictionary* written = curve.toDictionary();
    auto* points = arrayForKey(written, "points");
    ASSERT_NE(points, nullptr);
    // Each point takes two texts, first the point and then its handle, so two points give four.
    // Indexes 2 and 3 belong to the second point.
    ASSERT_EQ(points->count(), 4u);
    EXPECT_STREQ(static_cast<__String*>(points->getObjectAtIndex(2))->getCString(), "{1.000,10.000}");
    // The handle text pairs the handle's position with the value of its point. Three decimals cut
    // 7.12345 to 7.123, which is also what reading gives back.
    EXPECT_STREQ(static_cast<__String*>(points->getObjectAtIndex(3))->getCString(), "{7.123,10.000}");
    EXPECT_EQ(text(written, "preset"), "-2");

    VxAnimationCurve read;
    read.initWithDictionary(written);
    ASSERT_EQ(read.points().size(), 2u);
    EXPECT_FLOAT_EQ(read.points()[1].x, 1.0f);
    EXPECT_FLOAT_EQ(read.points()[1].inHandle, 7.123f);
    EXPECT_EQ(read.preset(), -2);

    // A pair with a malformed text is skipped; an odd last text ignored.
    VxAnimationCurve tolerant;
    __Dictionary* hostile = texts({{"preset", "x"}});
    // The texts are taken two at a time. The first pair is good, the second is dropped whole
    // because of {bad}, and the third gives the point at x = 7. The seventh text has no partner,
    // so two points remain.
    hostile->setObject(textArray({"{1,2}", "{3,4}", "{bad}", "{5,6}", "{7,8}", "{9,10}", "{11,12}"}), "points");
    tolerant.initWithDictionary(hostile);
    ASSERT_EQ(tolerant.points().size(), 2u);
    EXPECT_FLOAT_EQ(tolerant.points()[1].x, 7.0f);
    // A preset text that is no number gives 4.
    EXPECT_EQ(tolerant.preset(), 4);
}

TEST_F(VxAttributeDictionaryTest, CurveMapKeepsStatesAndDropsElementsWithoutOne)
{
    VxCurveMap curves;
    curves[-3] = std::make_unique<VxAnimationCurve>();
    curves[2] = std::make_unique<VxAnimationCurve>();
    curves[2]->addPoint(4.0f, 1.0f, false);
    __Array* written = curveMapToDictionary(curves);
    ASSERT_NE(written, nullptr);
    // States are written as unsigned 32-bit numbers, so -3 appears as 2^32 - 3 = 4294967293.
    // Reading has to turn that back into -3.
    EXPECT_EQ(text(static_cast<__Dictionary*>(written->getObjectAtIndex(0)), "state"), "4294967293");
    VxCurveMap read = curveMapFromDictionary(written);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.begin()->first, -3);
    EXPECT_EQ(read[2]->points().size(), 1u);
    // A map without curves is written as null and not as an empty array, and null is read as an
    // empty map. Callers therefore have to check the result before they store it.
    EXPECT_EQ(curveMapToDictionary(VxCurveMap()), nullptr);
    EXPECT_TRUE(curveMapFromDictionary(nullptr).empty());

    // No "state", no "animation", a text instead of a dictionary: nothing;
    // a later element for a state wins.
    __Array* hostile = __Array::create();
    __Dictionary* noState = __Dictionary::create();
    noState->setObject(__Dictionary::create(), "animation");
    hostile->addObject(noState);
    hostile->addObject(texts({{"state", "1"}}));
    hostile->addObject(__String::create("junk"));
    // Two elements for state 1, with presets 5 and 6. The map keeps one of them, and the check for
    // 6 shows that it is the later one.
    for (const char* preset : {"5", "6"}) {
        __Dictionary* element = texts({{"state", "1"}});
        element->setObject(texts({{"preset", preset}}), "animation");
        hostile->addObject(element);
    }
    VxCurveMap tolerant = curveMapFromDictionary(hostile);
    ASSERT_EQ(tolerant.size(), 1u);
    EXPECT_EQ(tolerant[1]->preset(), 6);
}

TEST_F(VxAttributeDictionaryTest, AnimationsArrayReplacesTheCurvesEvenWhenEmpty)
{
    auto* f = new VxAttributeFloat("F", model.get(), 0);
    VxCurveMap curves;
    curves[0] = std::make_unique<VxAnimationCurve>();
    curves[0]->addPoint(3.0f, 0.0f, false);
    __Dictionary* source = texts({});
    // Storing the result directly works only because the map has a curve; for an empty map it
    // would be null.
    source->setObject(curveMapToDictionary(curves), "animations");
    f->initWithDictionary(source);
    // The curve has a single point of value 3 at position 0, so the value there can only come from
    // the loaded curve.
    EXPECT_FLOAT_EQ(f->curveValueAt(0.0f, 0), 3.0f);
    ASSERT_NE(arrayForKey(f->toDictionary(), "animations"), nullptr);

    // A text under this key is ignored, so the curves loaded before stay.
    f->initWithDictionary(texts({{"animations", "not an array"}}));
    EXPECT_EQ(f->curves().size(), 1u);
    __Dictionary* none = texts({});
    none->setObject(__Array::create(), "animations");
    // An array without elements is still an array and replaces the curves with none. After that
    // the key is left out when writing.
    f->initWithDictionary(none);
    EXPECT_TRUE(f->curves().empty());
    EXPECT_EQ(f->toDictionary()->objectForKey("animations"), nullptr);
}

TEST_F(VxAttributeDictionaryTest, TextRectangleSizeAndColourForms)
{
    auto* s = new VxAttributeString("S", model.get());
    s->setValue("keep", true);
    // An empty text counts as no text here, so loading cannot clear a string.
    s->initWithDictionary(texts({{"value", ""}}));
    EXPECT_EQ(s->value(), "keep");
    // The bytes are a UTF-8 character of two bytes and must pass through unchanged in both
    // directions.
    s->initWithDictionary(texts({{"value", "h\xC3\xA9llo"}}));
    EXPECT_EQ(text(s->toDictionary(), "value"), "h\xC3\xA9llo");

    auto* r = new VxAttributeRect("R", model.get());
    // value() gives a reference, through which the test sets the field directly.
    r->value() = engine::Rect(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_EQ(text(r->toDictionary(), "value"), "{{10.00,20.00},{30.00,40.00}}");
    auto* r2 = new VxAttributeRect("R2", model.get());
    r2->initWithDictionary(r->toDictionary());
    EXPECT_EQ(r2->value(), r->value());
    // The inner size has one number too few, so the whole rectangle is refused. The origin {1,2}
    // must not be taken over alone.
    r2->initWithDictionary(texts({{"value", "{{1,2},{3}}"}}));
    EXPECT_EQ(r2->value(), r->value());

    auto* z = new VxAttributeSize("Z", model.get());
    z->value() = engine::Size(30.0f, 40.0f);
    EXPECT_EQ(text(z->toDictionary(), "value"), "{30.00,40.00}");
    z->initWithDictionary(texts({{"value", "{1.5,2}"}}));
    EXPECT_EQ(z->value(), engine::Size(1.5f, 2.0f));
    // The size form needs its braces; without them the value read before stays.
    z->initWithDictionary(texts({{"value", "1.5,2"}}));
    EXPECT_EQ(z->value(), engine::Size(1.5f, 2.0f));

    auto* c = new VxAttributeColor("C", model.get());
    listener.events.clear();
    EXPECT_EQ(c->toDictionary()->allKeys(), (std::vector<std::string>{"r", "g", "b", "a"}));
    // A new colour attribute has the alpha channel at 255.
    EXPECT_EQ(text(c->toDictionary(), "a"), "255.000000");
    // A missing or malformed channel reads as 0.
    c->initWithDictionary(texts({{"r", "12.5"}, {"g", "junk"}, {"a", "1"}}));
    // The green text is malformed and blue is absent, and both become 0. A colour is thus replaced
    // as a whole, unlike the number attributes, which keep a field whose text cannot be read.
    EXPECT_EQ(c->value(), engine::Color4F(12.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(notices(), 0u);
}

TEST_F(VxAttributeDictionaryTest, GradientStopsAreSetOneByOneAndKept)
{
    auto* g = new VxAttributeGradient("G", model.get());
    // Without stops the dictionary is entirely empty; there is no empty "gradients" array in it.
    EXPECT_EQ(g->toDictionary()->count(), 0u);
    g->setStop(0.5f, engine::Color4F(1.0f, 2.0f, 3.0f, 4.0f), true);
    __Dictionary* written = g->toDictionary();
    auto* stops = arrayForKey(written, "gradients");
    ASSERT_NE(stops, nullptr);
    ASSERT_EQ(stops->count(), 1u);
    auto* stop = static_cast<__Dictionary*>(stops->getObjectAtIndex(0));
    // Each stop is a dictionary of its own, with the position ahead of the four channels.
    EXPECT_EQ(stop->allKeys(), (std::vector<std::string>{"pos", "r", "g", "b", "a"}));
    EXPECT_EQ(text(stop, "pos"), "0.500000");

    auto* copy = new VxAttributeGradient("G2", model.get());
    // This stop stands at a position the loaded array does not mention, so it shows whether
    // loading adds to the stops or replaces them.
    copy->setStop(0.9f, engine::Color4F(9.0f, 9.0f, 9.0f, 9.0f), true);
    __Dictionary* source = texts({});
    __Array* array = __Array::create();
    // The stop written by the first gradient is put into a second array as the same object, not as
    // a copy.
    array->addObject(stop);
    array->addObject(texts({{"pos", "nan"}, {"r", "1"}})); // a malformed position is 0
    array->addObject(__String::create("junk"));
    source->setObject(array, "gradients");
    copy->initWithDictionary(source);
    // The three are the stop at 0.9 that was there before, the one at 0.5, and the one whose
    // malformed position became 0. The text element adds none.
    EXPECT_EQ(copy->stops().size(), 3u);
    EXPECT_EQ(copy->stopColor(0.5f), engine::Color4F(1.0f, 2.0f, 3.0f, 4.0f));
    // Of this stop only the red channel was given, so the others are 0.
    EXPECT_EQ(copy->stopColor(0.0f), engine::Color4F(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy->stopColor(0.9f), engine::Color4F(9.0f, 9.0f, 9.0f, 9.0f));
}

TEST_F(VxAttributeDictionaryTest, PointForm)
{
    auto* p = new VxAttributePoint("P", model.get(), 0);
    p->setValue(engine::Vec2(1.0f, 2.0f), true);
    p->setVariableValue(engine::Vec2(0.0f, 3.0f), true);
    // Axis 1 is y, as the two flags below show.
    p->setAxisEmpty(1, true);
    __Dictionary* written = p->toDictionary();
    EXPECT_EQ(text(written, "value"), "{1.000,2.000}");
    // With a variable part of (0, 3) the key is left out, and with (2, 3) further down it is
    // written.
    EXPECT_EQ(written->objectForKey("variableValue"), nullptr);
    EXPECT_EQ(text(written, "isXEmpty"), "0");
    EXPECT_EQ(text(written, "isYEmpty"), "1");
    p->setVariableValue(engine::Vec2(2.0f, 3.0f), true);
    EXPECT_EQ(text(p->toDictionary(), "variableValue"), "{2.000,3.000}");

    auto* q = new VxAttributePoint("Q", model.get(), 0);
    // Only a maximum is set. That is why -1 passes unchanged further down while 50 is limited to
    // 10.
    q->setMaximum(engine::Vec2(10.0f, 10.0f));
    listener.events.clear();
    q->initWithDictionary(p->toDictionary());
    EXPECT_EQ(q->value(), engine::Vec2(1.0f, 2.0f));
    EXPECT_EQ(q->variableValue(), engine::Vec2(2.0f, 3.0f));
    EXPECT_FALSE(q->isXEmpty());
    EXPECT_TRUE(q->isYEmpty());
    // Clamped; malformed texts leave the fields; absent flags are false.
    q->initWithDictionary(texts({{"value", "{50,-1}"}, {"variableValue", "{1;2}"}}));
    EXPECT_EQ(q->value(), engine::Vec2(10.0f, -1.0f));
    EXPECT_EQ(q->variableValue(), engine::Vec2(2.0f, 3.0f));
    EXPECT_FALSE(q->isYEmpty());
    // One bad number spoils the whole point: y keeps -1 and does not become 1.
    q->initWithDictionary(texts({{"value", "{nan,1}"}}));
    EXPECT_EQ(q->value(), engine::Vec2(10.0f, -1.0f));
    EXPECT_EQ(notices(), 0u);
}

TEST_F(VxAttributeDictionaryTest, VectorFormEndsInTwoBracesAndNeedsThreeNumbers)
{
    auto* v = new VxAttributeVector3D("V", model.get(), 0);
    v->setValue(engine::Vec3(1.0f, 2.0f, 3.0f), true);
    // The key gives the attribute curves, one for each axis, which are written under separate
    // names such as "animationsZ".
    v->addAnimationKey(engine::Vec3(4.0f, 5.0f, 6.0f), 1.0f, 0);
    __Dictionary* written = v->toDictionary();
    // The text has one closing brace more than opening ones. Stored data has this form, so the
    // writer must keep it and the reader must accept it, as the load into the second attribute
    // shows.
    EXPECT_EQ(text(written, "value"), "{1.0000,2.0000,3.0000}}");
    EXPECT_NE(arrayForKey(written, "animationsZ"), nullptr);
    EXPECT_EQ(written->objectForKey("variableValue"), nullptr);

    auto* w = new VxAttributeVector3D("W", model.get(), 0);
    w->initWithDictionary(written);
    EXPECT_EQ(w->value(), engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(w->isAnimated());
    struct Case {
        const char* text;
        engine::Vec3 expected;
    };
    // The cases build on each other, so their order matters. The first sets (4, 0, 6), with the
    // unreadable y as 0. The second has only two numbers and leaves that vector as it is. The
    // third needs no braces and ignores the fourth number.
    for (const Case& c :
         {Case{"{4,x,6}", engine::Vec3(4.0f, 0.0f, 6.0f)}, Case{"{7,8}", engine::Vec3(4.0f, 0.0f, 6.0f)},
          Case{"9,10,11,12", engine::Vec3(9.0f, 10.0f, 11.0f)}}) {
        SCOPED_TRACE(c.text);
        w->initWithDictionary(texts({{"value", c.text}}));
        EXPECT_EQ(w->value(), c.expected);
    }
}

TEST_F(VxAttributeDictionaryTest, ModelReferenceKeepsItsModelWithoutAValueText)
{
    auto sound = addNewModel<VxModelSound>("S");
    auto animation = addNewModel<VxModelAnimation>("A");
    auto* reference = new VxAttributeSound("Sound", model.get());
    // Without a referenced model no key is written.
    EXPECT_EQ(reference->connectionsToDictionary()->count(), 0u);
    reference->setValue(sound, true);
    // A reference is stored as the model's id in decimal, so loading has to look the model up
    // again.
    EXPECT_EQ(text(reference->connectionsToDictionary(), "value"), std::to_string(sound->id()));

    struct Case {
        std::string value; // "<absent>" leaves the key out
        bool keeps;
    };
    // Absent, empty and unreadable texts keep the reference. A readable number always decides: 0
    // and 99999 name no model here, and the animation's id names one of the wrong kind, so all
    // three clear the reference.
    const Case cases[] = {{"<absent>", true},
                          {"", true},
                          {"junk", true},
                          {"0", false},
                          {"99999", false},
                          {std::to_string(animation->id()), false},
                          {std::to_string(sound->id()), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The reference is set again for each case, since some of them clear it.
        reference->setValue(sound, true);
        __Dictionary* dictionary = __Dictionary::create();
        if (c.value != "<absent>") {
            putDictionaryText(dictionary, "value", c.value);
        }
        reference->initConnectionsWithDictionary(dictionary);
        EXPECT_EQ(reference->value().get(), c.keeps ? sound.get() : nullptr);
    }

    // The animation takes the referenced animation's loop flag.
    animation->setLoop(false);
    auto* animated = new VxAttributeAnimation("Anim", model.get());
    // The temporary string lives until the end of the full statement, so its pointer is still
    // valid while the dictionary is being filled.
    animated->initConnectionsWithDictionary(texts({{"value", std::to_string(animation->id()).c_str()}}));
    EXPECT_EQ(animated->value().get(), animation.get());
    // The flag was set to false on the model alone, so the attribute must have taken it over while
    // its reference was loaded.
    EXPECT_FALSE(animated->loop());
}

TEST_F(VxAttributeDictionaryTest, SpriteReferenceTakesOnlyContainers)
{
    auto container = addNewModel<VxModelSpriteContainer>("C");
    auto sound = addNewModel<VxModelSound>("S");
    auto* sprite = new VxAttributeSprite("Image", model.get());
    sprite->initConnectionsWithDictionary(texts({{"value", std::to_string(container->id()).c_str()}}));
    EXPECT_EQ(sprite->value().get(), container.get());
    EXPECT_EQ(text(sprite->connectionsToDictionary(), "value"), std::to_string(container->id()));
    // An empty text keeps the container, by the same rule as for sounds.
    sprite->initConnectionsWithDictionary(texts({{"value", ""}}));
    EXPECT_EQ(sprite->value().get(), container.get());
    // The id belongs to an existing model, but a sound is no container. The reference is cleared,
    // and nothing is written for it afterwards.
    sprite->initConnectionsWithDictionary(texts({{"value", std::to_string(sound->id()).c_str()}}));
    EXPECT_EQ(sprite->value(), nullptr);
    EXPECT_EQ(sprite->connectionsToDictionary()->count(), 0u);
}

TEST_F(VxAttributeDictionaryTest, HostileDictionariesChangeNothingOrDefaultAField)
{
    auto* f = new VxAttributeFloat("F", model.get(), 0);
    auto* i = new VxAttributeInt("I", model.get(), 0);
    auto* e = new VxAttributeFrameEdgeState("E", model.get());
    auto* s = new VxAttributeString("S", model.get());
    auto* r = new VxAttributeRect("R", model.get());
    auto* z = new VxAttributeSize("Z", model.get());
    auto* c = new VxAttributeColor("C", model.get());
    auto* g = new VxAttributeGradient("G", model.get());
    auto* p = new VxAttributePoint("P", model.get(), 0);
    auto* v = new VxAttributeVector3D("V", model.get(), 0);
    auto* sound = new VxAttributeSound("Sound", model.get());
    auto* sprite = new VxAttributeSprite("Sprite", model.get());
    auto* out = new VxAttribute("Out", model.get());
    // An output attribute has connections to other attributes, so the keys for connected models
    // and attributes are exercised too.
    out->setConnectionType(kConnectionOutput, true);
    // A value other than the default, so that a load which resets the field would be noticed.
    f->setValue(3.0f, true);
    // The keys cover values, flags, curves, colour channels, curve points and connections, so each
    // kind of attribute finds some of its own among them.
    const char* keys[] = {"value",
                          "variableValue",
                          "isEmpty",
                          "animations",
                          "animationsX",
                          "animationsY",
                          "animationsZ",
                          "gradients",
                          "r",
                          "isXEmpty",
                          "points",
                          "preset",
                          "connectedModelId",
                          "attributeName",
                          "connectedModels",
                          "connectedAttributes"};
    // Every key holding a dictionary, an array of texts, an array of arrays,
    // or a text that is no number.
    auto fill = [&](const std::function<engine::Ref*()>& make) {
        __Dictionary* dictionary = __Dictionary::create();
        for (const char* key : keys) {
            // make() runs once for each key, so no two keys share an object.
            dictionary->setObject(make(), key);
        }
        return dictionary;
    };
    // Each maker gives a value of a different shape. The texts among them are chosen to fail as
    // numbers, points and rectangles.
    const std::function<engine::Ref*()> makers[] = {
        [] { return __Dictionary::create(); },
        [] {
            return textArray({"nan", "{inf,1}", "", "-1"});
        },
        [] {
            __Array* array = __Array::create();
            array->addObject(__Array::create());
            array->addObject(__Dictionary::create());
            return array;
        },
        [] { return __String::create("\xFF\xFE junk {{{,,,}}}"); },
    };
    for (const auto& make : makers) {
        __Dictionary* hostile = fill(make);
        // The loop takes every attribute registered with the model, so those the model created
        // itself are covered as well as the ones made above.
        for (VxBaseAttribute* attribute : model->attributes()) {
            attribute->initWithDictionary(hostile);
            attribute->initConnectionsWithDictionary(hostile);
            // A null dictionary must be accepted by both methods.
            attribute->initWithDictionary(nullptr);
            attribute->initConnectionsWithDictionary(nullptr);
        }
        // The model's own loading gets the same input, after its attributes have been tried one by
        // one.
        model->initWithDictionary(hostile);
        model->initConnectionsWithDictionary(hostile);
    }
    // The checks come after all makers have run, so a change caused by any one of them would show
    // here.
    EXPECT_EQ(f->value(), 3.0f);
    EXPECT_EQ(i->value(), 0);
    EXPECT_EQ(e->value(), kFrameEdgeOpen);
    EXPECT_EQ(s->value(), "\xFF\xFE junk {{{,,,}}}"); // any text is a text
    EXPECT_EQ(r->value(), engine::Rect());
    EXPECT_EQ(z->value(), engine::Size());
    EXPECT_EQ(p->value(), engine::Vec2());
    EXPECT_EQ(v->value(), engine::Vec3());
    EXPECT_TRUE(f->curves().empty());
    // None of the malformed connection lists may create a connection.
    EXPECT_TRUE(out->connections().empty());
    EXPECT_EQ(sound->value(), nullptr);
    EXPECT_EQ(sprite->value(), nullptr);
    (void)c;
    (void)g;
}
