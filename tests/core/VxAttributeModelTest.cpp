/*
 * Checks attributes that refer to other models: how they resolve, write, copy and drop the
 * reference. A packed connections record carries an id, the attribute looks it up in the shared
 * model store, and the model it ends up with lists the attribute among its referring attributes.
 * Setting a value directly keeps the same list up to date. Later tests follow those references
 * through cloning, through adding and removing the owner in the store, and through destruction,
 * where the kinds of attribute differ in what they share, copy or leave alone.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeEntity.h"
#include "models/attributes/VxAttributeEntityAsset.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeObject.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObject.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelCircle.h"
#include "models/resources/VxModelMesh.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/GrowthRatio.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class VxAttributeModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Models left by another test would still answer to their ids. The standard keys must be
        // installed before a record is built, since the helpers below ask for the id of "value".
        store->clearAllModels();
        installStandardKeys();
    }
    void TearDown() override { store->clearAllModels(); }

    // A connections record of one attribute: {"value": id}, or empty.
    VxPackContext valueRecord(std::uint32_t id)
    {
        // The handle owns the memory of the unpacked object. It is kept in the fixture so that the
        // returned context can be read after this call, also when a test holds several records at
        // once.
        handles.push_back(packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForPacking("value"));
            p.pack(id);
        }));
        return VxPackContext::fromObject(handles.back().get());
    }
    VxPackContext emptyRecord()
    {
        handles.push_back(packed([](auto& p) { p.pack_map(0); }));
        return VxPackContext::fromObject(handles.back().get());
    }
    // The "value" a packed connections record holds, or -1 without one.
    std::int64_t packedValue(VxBaseAttribute& attribute)
    {
        // The zone supplies the memory for what packConnections writes, so it is declared first
        // and outlives the record.
        msgpack::zone zone;
        VxPackContext record(&zone);
        attribute.packConnections(record);
        std::uint32_t id = 0;
        // Ids are unsigned 32-bit numbers, so widening to 64 bits leaves -1 free to mean "nothing
        // written", distinct even from the id 0.
        return record.get("value", id) ? static_cast<std::int64_t>(id) : -1;
    }

    VxModelController* store = VxModelController::getInstance();
    std::vector<msgpack::object_handle> handles;
};

// Compares addresses only and never reads through the attribute pointer.
bool refersTo(const VxModel& model, const VxBaseAttribute* attribute)
{
    const std::vector<VxBaseAttribute*>& list = model.referringAttributes();
    return std::find(list.begin(), list.end(), attribute) != list.end();
}

// A container's "Excluded From Atlas", set silently.
VxAttributeBool* excludedFlag(VxModel& container, bool value)
{
    // The cast is unchecked: the model passed in must have an attribute of this name and class.
    auto* flag = static_cast<VxAttributeBool*>(container.attribute("Excluded From Atlas"));
    flag->setValue(value, true);
    return flag;
}

} // namespace

TEST_F(VxAttributeModelTest, ConnectionsResolveByKindOrEmpty)
{
    // makeModel leaves the model out of the store, while addNewModel registers it. Only the models
    // looked up by id need the latter here; the owner just carries the attributes.
    auto owner = makeModel<VxModelAsset>();
    auto sound = addNewModel<VxModelSound>();
    auto camera = addNewModel<VxModelCamera>();
    auto light = addNewModel<VxModelEntityPointLight>();
    auto* soundReference = new VxAttributeSound("Sound", owner.get());
    auto* meshReference = new VxAttributeMesh("Mesh", owner.get());
    auto* entityReference = new VxAttributeEntity("Target", owner.get());

    soundReference->unpackConnections(valueRecord(sound->id()));
    EXPECT_EQ(soundReference->value(), sound);
    EXPECT_TRUE(refersTo(*sound, soundReference));
    // No "value": empty, whatever it referred to before.
    soundReference->unpackConnections(emptyRecord());
    EXPECT_EQ(soundReference->value(), nullptr);
    EXPECT_FALSE(refersTo(*sound, soundReference));

    // The id exists in the store but belongs to a sound, so the mesh reference ends up empty.
    meshReference->unpackConnections(valueRecord(sound->id()));
    EXPECT_EQ(meshReference->value(), nullptr);
    // An entity reference takes either a camera or a light. Moving from one to the other must also
    // take the attribute off the camera's list.
    entityReference->unpackConnections(valueRecord(camera->id()));
    EXPECT_EQ(entityReference->value(), camera);
    entityReference->unpackConnections(valueRecord(light->id()));
    EXPECT_EQ(entityReference->value(), light);
    EXPECT_FALSE(refersTo(*camera, entityReference));
    EXPECT_TRUE(refersTo(*light, entityReference));
    // No model here has this id, so the previous light is dropped and the value becomes null.
    entityReference->unpackConnections(valueRecord(4242));
    EXPECT_EQ(entityReference->value(), nullptr);

    // A "value" that is no 32-bit id is the MessagePack type error; the
    // reference stays.
    entityReference->setValue(light, true);
    // The unknown id above left the reference empty, so it is set to the light again first;
    // otherwise an unchanged value could not be told from a cleared one. The packed -1 does not
    // fit an unsigned id.
    handles.push_back(packed([](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForPacking("value"));
        p.pack(-1);
    }));
    EXPECT_THROW(entityReference->unpackConnections(VxPackContext::fromObject(handles.back().get())),
                 msgpack::type_error);
    EXPECT_EQ(entityReference->value(), light);
}

TEST_F(VxAttributeModelTest, EntityAssetReferenceResolvesAnAssetEntityOrNone)
{
    auto owner = makeModel<VxModelEntityAsset>();
    auto target = addNewModel<VxModelEntityAsset>();
    auto camera = addNewModel<VxModelCamera>();
    auto* reference = new VxAttributeEntityAsset("Other", owner.get());

    // Resolving first to the right kind gives the next step something to lose: the camera's id
    // must clear the value and the entry in the target's list.
    reference->unpackConnections(valueRecord(target->id()));
    EXPECT_EQ(reference->value(), target);
    EXPECT_TRUE(refersTo(*target, reference));
    // Another kind of entity: none.
    reference->unpackConnections(valueRecord(camera->id()));
    EXPECT_EQ(reference->value(), nullptr);
    EXPECT_FALSE(refersTo(*target, reference));
    // No "value" looks up the id 0.
    target->setId(0);
    // The target now has the id 0, so a record without "value" finds it.
    reference->unpackConnections(emptyRecord());
    EXPECT_EQ(reference->value(), target);
    // The id 0 is written like another id; without a "value" the helper would return -1.
    EXPECT_EQ(packedValue(*reference), 0);
}

TEST_F(VxAttributeModelTest, SpriteResolvesExactlyAContainerOrKeepsItsReference)
{
    auto owner = makeModel<VxModelAsset>();
    auto container = addNewModel<VxModelSpriteContainer>();
    auto excludedContainer = addNewModel<VxModelSpriteContainer>();
    auto animation = addNewModel<VxModelAnimation>();
    // The two containers start with opposite flags, false here and true on the other, so the
    // checks below can tell which way a flag was copied.
    VxAttributeBool* containerFlag = excludedFlag(*container, false);
    excludedFlag(*excludedContainer, true);
    auto* sprite = new VxAttributeSprite("Image", owner.get());

    sprite->unpackConnections(valueRecord(container->id()));
    EXPECT_EQ(sprite->value(), container);
    EXPECT_TRUE(refersTo(*container, sprite));
    // A model of the wrong kind, an unknown id and a missing "value" all leave the container in
    // place. The sound, mesh and entity references above become empty in such cases.
    for (const VxPackContext& record : {valueRecord(animation->id()), valueRecord(4242), emptyRecord()}) {
        sprite->unpackConnections(record);
        EXPECT_EQ(sprite->value(), container);
    }

    // The flag comes from the container found, and goes to the one referred to.
    sprite->unpackConnections(valueRecord(excludedContainer->id()));
    EXPECT_EQ(sprite->value(), excludedContainer);
    EXPECT_TRUE(sprite->excludedFromAtlas());
    // The sprite read true from the new container and wrote it to the one it still referred to, so
    // the old container's flag went from false to true although the sprite then left it.
    EXPECT_TRUE(containerFlag->value());
    EXPECT_FALSE(refersTo(*container, sprite));

    // The false set here is carried along: referring to the first container again overwrites its
    // true with the sprite's false. After that, a change on the sprite reaches the container
    // directly.
    sprite->setExcludedFromAtlas(false);
    sprite->setReferencedModel(container, true);
    EXPECT_FALSE(containerFlag->value());
    sprite->setExcludedFromAtlas(true);
    EXPECT_TRUE(containerFlag->value());
}

TEST_F(VxAttributeModelTest, ReferencesWriteTheirValueOnlyWithAModel)
{
    auto owner = makeModel<VxModelAsset>();
    auto object = addNewModel<VxModelObject>();
    auto container = addNewModel<VxModelSpriteContainer>();
    auto* objectReference = new VxAttributeObject("Object", owner.get());
    auto* sprite = new VxAttributeSprite("Image", owner.get());
    // An attribute that refers to nothing writes no "value" at all, which the helper reports as
    // -1.
    EXPECT_EQ(packedValue(*objectReference), -1);
    EXPECT_EQ(packedValue(*sprite), -1);
    objectReference->setValue(object, true);
    sprite->setReferencedModel(container, true);
    EXPECT_EQ(packedValue(*objectReference), object->id());
    EXPECT_EQ(packedValue(*sprite), container->id());
}

TEST_F(VxAttributeModelTest, ReferringListFollowsChangesAndDestruction)
{
    auto owner = makeModel<VxModelAsset>();
    auto first = addNewModel<VxModelSound>();
    auto second = addNewModel<VxModelSound>();
    auto* reference = new VxAttributeSound("Sound", owner.get());
    reference->setValue(first, true);
    // Setting the same model again must not list the attribute twice.
    reference->setValue(first, true);
    EXPECT_EQ(first->referringAttributes().size(), 1u);
    reference->setValue(second, true);
    EXPECT_TRUE(first->referringAttributes().empty());
    EXPECT_TRUE(refersTo(*second, reference));
    // The owner takes its attributes with it, and a destroyed attribute removes itself from the
    // list of the model it referred to. The reference pointer dangles from here on, so only the
    // sound is examined.
    owner.reset();
    EXPECT_TRUE(second->referringAttributes().empty());
}

TEST_F(VxAttributeModelTest, ManyReferencesToOneModelGoInLinearTime)
{
    if (testsupport::kSanitizedBuild) {
        GTEST_SKIP() << "a sanitizer's instrumentation hides how the work grows";
    }
    // Every entity model of a scene refers to its asset, and they all go
    // when the scene ends: thirty times the models referring to one sound
    // take about thirty times as long to go (the first half from the front,
    // the rest from the back), as the same models spread over thirty times
    // the sounds do, not nine hundred.
    constexpr std::size_t kCount = 1000;
    constexpr std::size_t kFactor = 30;
    constexpr std::size_t kReferencesEach = 32;
    std::vector<std::shared_ptr<VxModelSound>> sounds;
    // The division rounds up: 30000 references at 32 each need 938 sounds, and the last index,
    // 29999 / 32 = 937, is still in range.
    for (std::size_t i = 0; i < (kCount * kFactor + kReferencesEach - 1) / kReferencesEach; ++i) {
        sounds.push_back(makeModel<VxModelSound>());
    }
    // Builds the owners, each with one sound reference, and returns only the seconds their
    // destruction takes. The building stays outside the timing.
    const auto referringTo = [](std::size_t count,
                                const std::function<std::shared_ptr<VxModelSound>(std::size_t)>& sound) {
        std::vector<std::shared_ptr<VxModel>> owners;
        for (std::size_t i = 0; i < count; ++i) {
            owners.push_back(VxTestModel::create("Owner"));
            (new VxAttributeSound("Sound", owners.back().get()))->setValue(sound(i), true);
        }
        const double seconds = testsupport::secondsOf([&] {
            // With 1000 owners this frees 0 to 499 in order, and the loop below frees 999 down to
            // 500. A list searched from one end only would be slow in one of the two halves.
            for (std::size_t i = 0; i < count / 2; ++i) {
                owners[i].reset();
            }
            while (owners.size() > count / 2) {
                owners.pop_back();
            }
        });
        // Checks that the timed work really removed the references. With one shared sound this
        // covers all of them.
        EXPECT_TRUE(sound(0)->referringAttributes().empty());
        return seconds;
    };
    const auto oneSound = [&](std::size_t count) {
        return referringTo(count, [&sounds](std::size_t) { return sounds[0]; });
    };
    // The baseline destroys the same number of owners, but no list holds more than 32 entries.
    // Costs that grow with the owners alone, such as freeing memory, thus appear on both sides.
    const auto manySounds = [&](std::size_t count) {
        return referringTo(count, [&sounds](std::size_t i) { return sounds[i / kReferencesEach]; });
    };
    // Work that searched the whole list for each removal would grow about thirty times more than
    // the baseline, far above 3.0, which still leaves room for uneven timing.
    EXPECT_LT(testsupport::growthAgainst(kCount, kFactor, oneSound, manySounds), 3.0);
}

// Objects and sprite containers are shared between the original and its copy, while animations and
// shapes are cloned along with the owner.
TEST_F(VxAttributeModelTest, CopiesShareOrCloneByKind)
{
    auto owner = addNewModel<VxModelAsset>("Owner");
    auto object = addNewModel<VxModelObject>();
    auto animation = addNewModel<VxModelAnimation>();
    auto shape = addNewModel<VxModelCircle>();
    auto container = addNewModel<VxModelSpriteContainer>();
    VxAttributeBool* containerFlag = excludedFlag(*container, false);
    auto* objectReference = new VxAttributeObject("Object", owner.get());
    auto* animationReference = new VxAttributeAnimation("Idle", owner.get());
    auto* shapeReference = new VxAttributeShape("Shape", owner.get());
    auto* sprite = new VxAttributeSprite("Image", owner.get());
    objectReference->setValue(object, true);
    animationReference->setValue(animation, true);
    shapeReference->setValue(shape, true);
    sprite->setReferencedModel(container, true);
    sprite->setExcludedFromAtlas(true);
    // Setting the sprite's flag has just made the container's true. It is put back to false so
    // that a true after cloning can only come from the copy.
    containerFlag->setValue(false, true);

    std::shared_ptr<VxModel> copy = owner->clone(false, true);
    // The copy has attributes under the same names as the original, and of the same classes, which
    // these unchecked casts rely on.
    auto* copiedObject = static_cast<VxAttributeObject*>(copy->attribute("Object"));
    auto* copiedAnimation = static_cast<VxAttributeAnimation*>(copy->attribute("Idle"));
    auto* copiedShape = static_cast<VxAttributeShape*>(copy->attribute("Shape"));
    auto* copiedSprite = static_cast<VxAttributeSprite*>(copy->attribute("Image"));

    EXPECT_EQ(copiedObject->value(), object);
    // Sharing means both attributes are listed on the one object, the original first and the copy
    // after it.
    EXPECT_EQ(object->referringAttributes(), (std::vector<VxBaseAttribute*>{objectReference, copiedObject}));
    EXPECT_EQ(copiedSprite->value(), container);
    EXPECT_TRUE(copiedSprite->excludedFromAtlas());
    EXPECT_TRUE(containerFlag->value()) << "the copy writes its flag into the container";

    // Animations and shapes: a registered deep copy of their own.
    EXPECT_EQ(animation->referringAttributes(), (std::vector<VxBaseAttribute*>{animationReference}));
    // Stops the test on null, since the next checks read through the cloned animation.
    ASSERT_NE(copiedAnimation->value(), nullptr);
    EXPECT_NE(copiedAnimation->value(), animation);
    EXPECT_TRUE(refersTo(*copiedAnimation->value(), copiedAnimation));
    // The clone is found by its own id although the test never added it: cloning registers it.
    EXPECT_EQ(store->getModel(copiedAnimation->value()->id()), copiedAnimation->value());
    EXPECT_TRUE(copiedAnimation->loop());
    EXPECT_EQ(copiedAnimation->frameSource(), nullptr);
    ASSERT_NE(copiedShape->value(), nullptr);
    EXPECT_NE(copiedShape->value(), shape);
    // The attribute holds a shape in general, but the clone keeps the concrete class of the
    // original.
    EXPECT_EQ(copiedShape->value()->className(), "VxModelCircle");
    EXPECT_EQ(shape->referringAttributes(), (std::vector<VxBaseAttribute*>{shapeReference}));
}

TEST_F(VxAttributeModelTest, AnimationTakesItsLoopFromTheAnimation)
{
    auto owner = makeModel<VxModelAsset>();
    auto animation = addNewModel<VxModelAnimation>();
    auto* loop = static_cast<VxAttributeBool*>(animation->attribute("Loop"));
    // Set to false because a new animation reference loops by default; a true here could not be
    // told from that default.
    loop->setValue(false, true);
    auto* reference = new VxAttributeAnimation("Idle", owner.get());
    EXPECT_TRUE(reference->loop());
    reference->unpackConnections(valueRecord(animation->id()));
    EXPECT_FALSE(reference->loop());
    // The same id is unpacked a second time, and the flag is read from the animation again even
    // though the model referred to does not change.
    loop->setValue(true, true);
    reference->unpackConnections(valueRecord(animation->id()));
    EXPECT_TRUE(reference->loop());
}

TEST_F(VxAttributeModelTest, StoreFollowsReferencedModels)
{
    // None of these models is registered, so whatever the store finds after the owner is added
    // came in through the owner's attributes.
    auto owner = makeModel<VxModelAsset>();
    auto sound = makeModel<VxModelSound>();
    auto animation = makeModel<VxModelAnimation>();
    auto shape = makeModel<VxModelCircle>();
    auto container = makeModel<VxModelSpriteContainer>();
    auto mesh = makeModel<VxModelMesh>();
    (new VxAttributeSound("Sound", owner.get()))->setValue(sound, true);
    (new VxAttributeAnimation("Idle", owner.get()))->setValue(animation, true);
    (new VxAttributeShape("Shape", owner.get()))->setValue(shape, true);
    (new VxAttributeSprite("Image", owner.get()))->setReferencedModel(container, true);
    (new VxAttributeMesh("Mesh", owner.get()))->setValue(mesh, true);

    store->addModel(owner, -1);
    // The sound is the exception: a sound reference does not bring its model into the store, while
    // the other four do.
    EXPECT_EQ(store->getModel(sound->id()), nullptr);
    EXPECT_EQ(store->getModel(animation->id()), animation);
    EXPECT_EQ(store->getModel(shape->id()), shape);
    EXPECT_EQ(store->getModel(container->id()), container);
    EXPECT_EQ(store->getModel(mesh->id()), mesh);

    // Removing the owner takes out only the animation and the shape, the two kinds that are also
    // cloned with their owner. The container and the mesh stay registered.
    store->removeModel(owner);
    EXPECT_EQ(store->getModel(animation->id()), nullptr);
    EXPECT_EQ(store->getModel(shape->id()), nullptr);
    EXPECT_EQ(store->getModel(container->id()), container);
    EXPECT_EQ(store->getModel(mesh->id()), mesh);
}

// Builds clones that are registered together with their own animations, then empties the store
// while it still holds them.
TEST_F(VxAttributeModelTest, ClearingAStoreOfRegisteredDeepClonesIsSafe)
{
    auto owner = addNewModel<VxModelAsset>("Owner");
    auto child = makeModel<VxModelComponentDelay>();
    owner->addChild(child, true);
    auto* animationReference = new VxAttributeAnimation("Idle", owner.get());
    auto animation = makeModel<VxModelAnimation>();
    // The container inside the animation gives the clone another level to copy below the
    // attribute's own model.
    animation->addChild(makeModel<VxModelSpriteContainer>(), true);
    animationReference->setValue(animation, true);
    // The owner is already registered by addNewModel; it is added again now that it has a child
    // and an animation.
    store->addModel(owner, -1);
    // A copy of the copy shows that cloning also works from a model that was itself cloned. Both
    // are made without an addModel call here, yet the second is found in the store.
    std::shared_ptr<VxModel> copy = owner->cloneShared();
    std::shared_ptr<VxModel> copyOfCopy = copy->cloneShared();
    EXPECT_EQ(store->getModel(copyOfCopy->id()), copyOfCopy);
    // A weak pointer watches the first copy without keeping it alive.
    std::weak_ptr<VxModel> weakCopy = copy;
    // The test's own pointers to the owner, both copies and the animation go first, so that
    // clearing the store is what ends the copies. If one of them stayed, or models kept each other
    // alive, the weak pointer would not expire.
    copy.reset();
    copyOfCopy.reset();
    owner.reset();
    animation.reset();
    store->clearAllModels();
    EXPECT_TRUE(weakCopy.expired());
    EXPECT_EQ(store->getModel(1), nullptr);
}
