/*
 * Turns getter results into text, changes attributes by their concrete type, and checks one
 * component class per table row. The row's creator comes from the controller's class factory; a
 * fresh model and its clone are first compared with the expected lines, then the row is checked
 * for missing probes. Last, for each probe, pokeAttribute changes one model while the getters of
 * both are read. Comparing text lets one loop serve getters of different return types.
 */
#include "models/components/VxComponentModelCheck.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponent.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

// Stream output keeps six significant digits by default, so 42.0f reads "42" and floats that
// differ only beyond that give the same text.
std::string shown(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Without this overload a bool would be promoted to the integer one and read "1" or "0". A plain
// char pointer also lands here, because pointer to bool ranks ahead of the conversion to
// std::string.
std::string shown(bool value)
{
    return value ? "true" : "false";
}

std::string shown(std::int32_t value)
{
    return std::to_string(value);
}

// The quotes keep an empty text visible as a pair of quotes. Quotes inside the value are not
// escaped.
std::string shown(const std::string& value)
{
    return "\"" + value + "\"";
}

std::string shown(const engine::Vec2& value)
{
    return "(" + shown(value.x) + ", " + shown(value.y) + ")";
}

std::string shown(const engine::Vec3& value)
{
    return "(" + shown(value.x) + ", " + shown(value.y) + ", " + shown(value.z) + ")";
}

std::string shown(const engine::Color4F& value)
{
    return "(" + shown(value.r) + ", " + shown(value.g) + ", " + shown(value.b) + ", " + shown(value.a) + ")";
}

// The id is left out, so two models of the same class and name read alike. A null reference reads
// "none", which is how a poked reference is told from an empty one.
std::string shown(const std::shared_ptr<VxModel>& model)
{
    return model ? model->className() + " \"" + model->name() + "\"" : "none";
}

namespace {

template <typename A>
A* as(VxBaseAttribute& attribute)
{
    // Compares the exact type hash, so an attribute of a class derived from A gives null here.
    // That match is what permits the unchecked static_cast, and it keeps the order of the branches
    // in pokeAttribute from mattering.
    return attribute.typeHash() == A::staticTypeHash() ? static_cast<A*>(&attribute) : nullptr;
}

} // namespace

namespace {

template <typename M>
std::shared_ptr<M> pokedModel(bool registered)
{
    return registered ? addNewModel<M>("poked") : makeModel<M>("poked");
}

} // namespace

void pokeAttribute(VxBaseAttribute& attribute, bool registerReferences)
{
    if (auto* number = as<VxAttributeFloat>(attribute)) {
        number->setValue(42.0f, true);
    } else if (auto* flag = as<VxAttributeBool>(attribute)) {
        // Negating differs from either default, where a fixed value would equal one of them. A
        // second poke therefore restores the flag, while a number stays at 42.
        flag->setValue(!flag->value(), true);
    } else if (auto* key = as<VxAttributeKey>(attribute)) {
        key->setValue(42, true);
    } else if (auto* text = as<VxAttributeString>(attribute)) {
        text->setValue("42", true);
    } else if (auto* choice = as<VxAttributeStringList>(attribute)) {
        choice->setValue("42", true);
    } else if (auto* point = as<VxAttributePoint>(attribute)) {
        point->setValue(engine::Vec2(42, 43), true);
    } else if (auto* vector = as<VxAttributeVector3D>(attribute)) {
        vector->setValue(engine::Vec3(42, 43, 44), true);
    } else if (auto* color = as<VxAttributeColor>(attribute)) {
        // Written through the reference that value() returns, unlike the other branches, which go
        // through setValue.
        color->value() = engine::Color4F(42, 43, 44, 45);
    } else if (auto* sound = as<VxAttributeSound>(attribute)) {
        sound->setValue(pokedModel<VxModelSound>(registerReferences), true);
    } else if (auto* animation = as<VxAttributeAnimation>(attribute)) {
        animation->setValue(pokedModel<VxModelAnimation>(registerReferences), true);
    } else if (auto* shape = as<VxAttributeShape>(attribute)) {
        shape->setValue(pokedModel<VxModelPolygon>(registerReferences), true);
    } else if (auto* sprite = as<VxAttributeSprite>(attribute)) {
        sprite->setValue(pokedModel<VxModelSpriteContainer>(registerReferences), true);
    } else {
        // A type with no branch above, such as VxAttributeInt, fails the test by name instead of
        // passing unchanged. The failure is not fatal, so the caller goes on.
        ADD_FAILURE() << "no way to change " << attribute.name() << " (" << attribute.className() << ")";
    }
}

void expectComponentModel(const ComponentModelCase& row)
{
    SCOPED_TRACE(row.className);
    auto creator = VxModelController::getInstance()->classFactory.find(row.className);
    // Fatal, because the next step dereferences the iterator. An ASSERT leaves only this function;
    // the calling test continues.
    ASSERT_NE(creator, VxModelController::getInstance()->classFactory.end());
    std::shared_ptr<VxModel> model = creator->second();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->className(), row.className);
    EXPECT_EQ(model->name(), row.defaultName);
    EXPECT_EQ(model->typeHash(), row.typeHash());

    EXPECT_TRUE(model->isKindOf(row.typeHash()));
    EXPECT_TRUE(model->isKindOf(VxModelComponent::staticTypeHash()));
    EXPECT_TRUE(model->isKindOf(VxModel::staticTypeHash()));
    // VxModelFont stands for an unrelated kind, so a kind test that answers true to everything
    // fails here.
    EXPECT_FALSE(model->isKindOf(VxModelFont::staticTypeHash()));
    if (row.generatedBaseHash != 0) {
        EXPECT_FALSE(model->isKindOf(row.generatedBaseHash));
    }

    // These two lines are common to every row. The vectors are compared element by element, so the
    // order of row.attributes counts too.
    std::vector<std::string> golden = {"Name: VxAttributeString = \"" + std::string(row.defaultName) + "\"",
                                       "Self: VxAttribute role 2"};
    golden.insert(golden.end(), row.attributes.begin(), row.attributes.end());
    EXPECT_EQ(describeAttributes(*model), golden);

    std::shared_ptr<VxModel> copy = model->clone(false, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), row.className);
    EXPECT_NE(copy->id(), model->id());
    EXPECT_EQ(describeAttributes(*copy), golden);

    // Every attribute with a value has its getter.
    std::set<std::string> probed(row.unprobed.begin(), row.unprobed.end());
    for (const GetterProbe& probe : row.getters) {
        probed.insert(probe.attribute);
    }
    // "Name" is covered by the golden lines, and a plain VxAttribute such as "Self" has no value
    // to get. Names from unprobed were put in the set first, so they pass as well.
    for (const VxBaseAttribute* attribute : model->attributes()) {
        if (attribute->name() != "Name" && attribute->className() != "VxAttribute") {
            EXPECT_EQ(probed.count(attribute->name()), 1u) << "no getter for " << attribute->name();
        }
    }

    // Each getter on a new model and its copy.
    for (const GetterProbe& probe : row.getters) {
        SCOPED_TRACE(probe.attribute);
        // A new pair for each probe, so that a poke from an earlier round cannot show in this one.
        std::shared_ptr<VxModel> original = creator->second();
        std::shared_ptr<VxModel> clone = original->clone(false, false);
        VxBaseAttribute* own = original->attribute(probe.attribute);
        VxBaseAttribute* copied = clone->attribute(probe.attribute);
        ASSERT_TRUE(own && copied);
        // For a float getter with default 0.5: before is "0.5", poking the original gives "42"
        // while the clone still reads "0.5", then poking the clone gives "42" there too.
        const std::string before = probe.read(*original);
        EXPECT_EQ(probe.read(*clone), before);
        pokeAttribute(*own);
        const std::string changed = probe.read(*original);
        // Fails when the getter reads some other attribute, and also when the default already
        // equals the poked value.
        EXPECT_NE(changed, before);
        // An attribute shared between the two models would show the poked value here.
        EXPECT_EQ(probe.read(*clone), before);
        pokeAttribute(*copied);
        EXPECT_NE(probe.read(*clone), before);
        EXPECT_EQ(probe.read(*original), changed);
    }
}
