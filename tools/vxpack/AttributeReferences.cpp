/*
 * Describes in words which models an attribute that refers to another model accepts. A table ties
 * each kind of reference attribute to a class name and type hash, and the first row that
 * recognises the attribute decides. The wording then depends on the classes the model factory can
 * make: one sample of each is created once and compared with the row's hash.
 */
#include "AttributeReferences.h"

#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/attributes/VxAttributeEntity.h"
#include "models/attributes/VxAttributeEntityAsset.h"
#include "models/attributes/VxAttributeKeyframeAnimation.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeObject.h"
#include "models/attributes/VxAttributeObjectAsset.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/attributes/VxBaseAttributeAnimation.h"
#include "models/attributes/VxBaseAttributeShape.h"
#include "models/resources/VxModelSpriteContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

template <class M>
bool refersToKindOf(const VxBaseAttribute& attribute)
{
    // Matches on the template argument itself: that one model class derives from another does not
    // make their attribute types related.
    return dynamic_cast<const VxBaseAttributeModel<M>*>(&attribute) != nullptr;
}

bool refersToPicture(const VxBaseAttribute& attribute)
{
    return dynamic_cast<const VxAttributeSprite*>(&attribute) != nullptr;
}

// One kind of reference: how to recognise the attribute, and the class it takes. The name and the
// hash must belong to the same class, since one is printed and the other decides the wording.
struct Reference {
    bool (*refers)(const VxBaseAttribute&);
    const char* className;
    std::uint32_t (*typeHash)();
    // Whether a model of a class below it in the kind tree is taken too
    // (a picture is exactly a sprite container).
    bool kind;
};

const Reference kReferences[] = {
    {refersToKindOf<VxModelAsset>, "VxModelAsset", VxModelAsset::staticTypeHash, true},
    {refersToKindOf<VxModelObject>, "VxModelObject", VxModelObject::staticTypeHash, true},
    {refersToKindOf<VxModelObjectAsset>, "VxModelObjectAsset", VxModelObjectAsset::staticTypeHash, true},
    {refersToKindOf<VxModelEntity>, "VxModelEntity", VxModelEntity::staticTypeHash, true},
    {refersToKindOf<VxModelEntityAsset>, "VxModelEntityAsset", VxModelEntityAsset::staticTypeHash, true},
    {refersToKindOf<VxModelSound>, "VxModelSound", VxModelSound::staticTypeHash, true},
    {refersToKindOf<VxModelMesh>, "VxModelMesh", VxModelMesh::staticTypeHash, true},
    {refersToKindOf<VxModelSubScene>, "VxModelSubScene", VxModelSubScene::staticTypeHash, true},
    {refersToKindOf<VxModelAnimation>, "VxModelAnimation", VxModelAnimation::staticTypeHash, true},
    {refersToKindOf<VxModelKeyframeAnimation>, "VxModelKeyframeAnimation", VxModelKeyframeAnimation::staticTypeHash,
     true},
    {refersToKindOf<VxModelPolygon>, "VxModelPolygon", VxModelPolygon::staticTypeHash, true},
    {refersToPicture, "VxModelSpriteContainer", VxModelSpriteContainer::staticTypeHash, false},
};

// A model of every class a description may name, made once.
const std::vector<std::shared_ptr<VxModel>>& oneOfEachClass()
{
    // Filled on the first call and kept until the program ends, so a class added to the factory
    // later is not seen.
    static const std::vector<std::shared_ptr<VxModel>> models = [] {
        std::vector<std::shared_ptr<VxModel>> made;
        for (const auto& entry : VxModelController::getInstance()->classFactory) {
            // Each factory entry must yield a model, because referenceKind uses the pointers
            // without a null test.
            made.push_back(entry.second());
        }
        return made;
    }();
    return models;
}

} // namespace

std::string referenceKind(const VxBaseAttribute& attribute)
{
    for (const Reference& reference : kReferences) {
        if (!reference.refers(attribute)) {
            continue;
        }
        const std::uint32_t hash = reference.typeHash();
        bool named = false;
        bool below = false;
        for (const std::shared_ptr<VxModel>& model : oneOfEachClass()) {
            // True when the class itself can be made from the factory, not just classes below it.
            named = named || model->typeHash() == hash;
            // The class itself is left out here, so that this tells only of others below it. With
            // kind false it stays false, and a picture is always worded as exactly one class.
            below = below || (reference.kind && model->typeHash() != hash && model->isKindOf(hash));
        }
        const std::string name = reference.className;
        // With nothing below, the result is "a VxModelMesh", even if that class is not in the
        // factory. With others below, it is "a VxModelAsset or a model of its kind" when the class
        // is there too, else "a model of VxModelEntity's kind".
        const std::string taken = !below  ? "a " + name
                                  : named ? "a " + name + " or a model of its kind"
                                          : "a model of " + name + "'s kind";
        return "a reference by id to another model (in \"references\"): " + taken;
    }
    return std::string();
}
