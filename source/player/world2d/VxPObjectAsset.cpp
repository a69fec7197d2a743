/*
 * Turns object models into live world objects and gives those objects their physics body, state
 * visuals, idle sound and contact damage. A table keyed by the exact model class picks the
 * creator; the object's constructor then reads placement, sound and components from the model.
 * Node and body are kept in step once per update: the body leads for free objects, the node for
 * carried ones. Box2D refuses structural changes during its step, so fixture swaps, body
 * destruction and deaths met there are remembered and carried out in a later update. Reaching the
 * removed state tells the listeners and releases the body.
 */
#include "player/world2d/VxPObjectAsset.h"

#include "behaviours/world2d/VxComponentHealth.h"
#include "components/VxComponent.h"
#include "components/VxComponentFactory.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/director/Director.h"
#include "engine/math/Mat4.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/objects/VxFixtureDefinition.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectGatekeeper.h"
#include "models/objects/VxModelObjectInstance.h"
#include "models/objects/VxModelObjectLight.h"
#include "models/objects/VxModelObjectLogic.h"
#include "models/objects/VxModelObjectMirror.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectPath.h"
#include "models/objects/VxModelObjectScreenJump.h"
#include "models/objects/VxModelObjectTeleport.h"
#include "models/objects/VxModelObjectTrail.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/services/VxPSettingsController.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetActor.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPObjectAssetGatekeeper.h"
#include "player/world2d/VxPObjectAssetLight.h"
#include "player/world2d/VxPObjectAssetLogic.h"
#include "player/world2d/VxPObjectAssetMirror.h"
#include "player/world2d/VxPObjectAssetParticles.h"
#include "player/world2d/VxPObjectAssetPath.h"
#include "player/world2d/VxPObjectAssetPowerup.h"
#include "player/world2d/VxPObjectAssetScreenJump.h"
#include "player/world2d/VxPObjectAssetStrip.h"
#include "player/world2d/VxPObjectAssetTeleport.h"
#include "player/world2d/VxPObjectAssetUnit.h"
#include "player/world2d/VxPObjectAssetUnitActor.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// One metre is 20 pixels, so 100 pixels become 5 metres; dividing by the same constant leads back
// to pixels.
constexpr float kPixelsToMetres = 0.05f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kBodyDensity = 0.1f;

bool isProtectedCharacter(const VxPObjectAsset* object)
{
    const auto* character = dynamic_cast<const VxPObjectAssetCharacter*>(object);
    return character && character->isProtected();
}

// The filter of a player character's fixture: it meets every other object
// but never another character.
void applyCharacterFilter(b2FixtureDef& def)
{
    // The mask admits category 0x0001, which is Box2D's default. Fixtures that share a negative
    // group index never collide in Box2D, whatever their masks say, and that is what keeps
    // characters apart.
    def.isSensor = false;
    def.filter.categoryBits = 0x0002;
    def.filter.maskBits = 0x0001;
    def.filter.groupIndex = -1;
}

// Plays an animation node from its start; other nodes stay as they are.
void restartAnimation(engine::Node* node)
{
    if (auto* animation = dynamic_cast<VxPAnimationObject*>(node))
        animation->restart();
}

std::shared_ptr<VxModelObjectAsset> objectAssetModel(const VxPObject& object)
{
    return modelKindCast<VxModelObjectAsset>(object.getModel());
}

std::shared_ptr<VxModelAsset> assetOf(const VxPObject& object)
{
    const auto objectModel = objectAssetModel(object);
    return objectModel ? modelKindCast<VxModelAsset>(objectModel->asset()) : nullptr;
}

// The signed distance of p from r along d: p is projected on the line
// through r with direction d and the distance is negative when the
// projection lies behind r.
float signedDistanceAlong(const engine::Vec2& d, const engine::Vec2& r, const engine::Vec2& p)
{
    // The line through r - 10000 d and r + 10000 d as y = m x + c; the small
    // shift keeps an upright line from dividing by zero.
    const double x1 = static_cast<double>(r.x) - 10000.0 * d.x + 0.00001;
    const double y1 = static_cast<double>(r.y) - 10000.0 * d.y;
    const double x2 = static_cast<double>(r.x) + 10000.0 * d.x;
    const double y2 = static_cast<double>(r.y) + 10000.0 * d.y;
    // Double precision is needed here: in float the shift of 0.00001 would vanish beside a
    // coordinate such as 500, and an upright line would divide by zero after all.
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    // The foot of the perpendicular from p. With r (100, 0), d (1, 0) and p (60, 40), m and c are
    // 0, the foot is (60, 0) and the offset (-40, 0), so the result is -40.
    const double px = (p.x + m * (p.y - c)) / (1.0 + m * m);
    const double py = m * px + c;
    const engine::Vec2 offset(static_cast<float>(px - r.x), static_cast<float>(py - r.y));
    const float distance = offset.length();
    // The offset lies on the line, so its direction is either that of d or the opposite one; the
    // tolerance only absorbs rounding. A distance of zero stays zero on both paths.
    if (!offset.getNormalized().fuzzyEquals(d.getNormalized(), 0.05f))
        return -distance;
    return distance;
}

// One row of the factory: the exact object model class and the kind it
// makes; a row without a creator yet makes nothing.
struct FactoryRow {
    // A function rather than a stored hash; a null here makes both lookups pass the row over.
    std::uint32_t (*typeHash)();
    VxAssetObjectCreator creator;
};

VxPObjectAsset* createFromInstance(const std::shared_ptr<VxModelObject>& model)
{
    const auto instance = modelCast<VxModelObjectInstance>(model);
    const auto reference = instance ? instance->reference() : nullptr;
    if (!reference)
        return nullptr;
    // The reference may itself be an instance, in which case the factory comes back here. Each
    // level then overwrites the placement set by the one inside it, so the outermost instance's
    // placement stays.
    VxPObjectAsset* object = createAssetObject(reference);
    if (!object)
        return nullptr;
    // Like every row's object, handed on owned: the factory autoreleases it
    // once more.
    object->retain();
    // The object already took its placement from the referenced model; the instance's position,
    // rotation and scale replace it, and the object is told of the change once all of them are
    // set.
    object->setPosition(instance->positionAt(0.0f, 0));
    object->setRotation(instance->rotationAt(0.0f, 0));
    const engine::Vec2 scale = instance->scaleAt(0.0f, 0);
    object->setScaleX(scale.x);
    object->setScaleY(scale.y);
    object->onTransformChanged();
    return object;
}

// The player character of the selected character asset when the selection
// is valid (a copy of the model, given that asset), else of the model's own
// asset; none when the asset gives no body shape at the model's scale.
VxPObjectAsset* createCharacter(const std::shared_ptr<VxModelObject>& model)
{
    auto placed = modelCast<VxModelObjectAssetCharacter>(model);
    if (!placed)
        return nullptr;
    const engine::Vec2 scale = placed->scaleAt(0.0f, 0);
    const auto candidates = VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    const std::int32_t selected = VxPSettingsController::getInstance()->selectedCharacter();
    std::shared_ptr<VxModelObject> source = placed;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index outside the list falls back to the model's own asset.
    if (selected >= 0 && static_cast<std::size_t>(selected) < candidates.size()) {
        const auto chosen = candidates[static_cast<std::size_t>(selected)];
        // A selected asset without a usable shape ends the creation; the model's own asset is not
        // tried in its place.
        if (!chosen->hasValidCollisionShape(scale.x, scale.y))
            return nullptr;
        if (chosen != placed->asset()) {
            auto clone = modelCast<VxModelObjectAssetCharacter>(placed->clone(false, false));
            if (!clone)
                return nullptr;
            // The asset is set on a clone so that the placed model keeps its own for the next time
            // an object is made from it.
            clone->setAsset(chosen);
            placed = clone;
        }
        source = modelKindCast<VxModelObject>(placed->clone(false, false));
    } else {
        const auto own = modelKindCast<VxModelAsset>(placed->asset());
        if (!own || !own->hasValidCollisionShape(scale.x, scale.y))
            return nullptr;
    }
    if (!source)
        return nullptr;
    auto* character = new VxPObjectAssetCharacter(source);
    // Registered as soon as it exists: the distance and idle sound code below asks the input
    // controller for the tracked position and for a live character.
    VxPInputController::getInstance()->addCharacter(character);
    log("character created");
    return character;
}

// Tried in this order; the first row of the model's exact class decides.
FactoryRow factoryRows[] = {
    {&VxModelObjectInstance::staticTypeHash, &createFromInstance},
    {&VxModelObjectAssetUnit::staticTypeHash, &VxPObjectAssetUnit::create},
    {&VxModelObjectEntityProxy::staticTypeHash, &VxPObjectAssetUnitActor::create},
    // Placed actors have no object model class of their own yet: the row
    // waits for its class.
    {nullptr, &VxPObjectAssetActor::create},
    {&VxModelObjectAssetCharacter::staticTypeHash, &createCharacter},
    {&VxModelObjectAssetPowerup::staticTypeHash, &VxPObjectAssetPowerup::create},
    {&VxModelObjectLight::staticTypeHash, &VxPObjectAssetLight::create},
    {&VxModelObjectLogic::staticTypeHash, &VxPObjectAssetLogic::create},
    {&VxModelObjectTrail::staticTypeHash, &VxPObjectAssetTrail::create},
    {&VxModelObjectFlag::staticTypeHash, &VxPObjectAssetFlag::create},
    {&VxModelObjectPath::staticTypeHash, &VxPObjectAssetPath::create},
    {&VxModelObjectTeleport::staticTypeHash, &VxPObjectAssetTeleport::create},
    {&VxModelObjectGatekeeper::staticTypeHash, &VxPObjectAssetGatekeeper::create},
    {&VxModelObjectMirror::staticTypeHash, &VxPObjectAssetMirror::create},
    {&VxModelObjectParticles::staticTypeHash, &VxPObjectAssetParticles::create},
    {&VxModelObjectScreenJump::staticTypeHash, &VxPObjectAssetScreenJump::create},
};

// The numbers of an object's data that no world can use are mended before
// the object is made from them: the object's own, its asset's (rewards,
// times) and those of the asset's components (lives and health).
void mendObjectData(VxModelObject& model)
{
    VxPhysicsGuard::mendAttributes(model, {"Scale", "Rotation", "Opacity"});
    auto* objectAsset = dynamic_cast<VxModelObjectAsset*>(&model);
    const std::shared_ptr<VxModel> asset = objectAsset != nullptr ? objectAsset->asset() : nullptr;
    if (!asset) {
        return;
    }
    VxPhysicsGuard::mendAttributes(*asset, {"Reward Coins", "Reward Points", "Appearance Chance", "Duration"});
    // These models belong to the asset, so whatever is mended here also holds for the other
    // objects that use the same asset.
    for (const std::shared_ptr<VxModel>& component : asset->children()) {
        VxPhysicsGuard::mendAttributes(*component, {"Lives", "Health", "Death Delay"});
    }
}

} // namespace

VxPObjectAsset* createAssetObject(const std::shared_ptr<VxModelObject>& model)
{
    if (!model)
        return nullptr;
    // Must come before the creator runs, because the object's constructor reads position, rotation
    // and scale from the model at once.
    mendObjectData(*model);
    const std::uint32_t hash = model->typeHash();
    for (const FactoryRow& row : factoryRows) {
        // Hashes are compared for equality, so a model class derived from a listed one does not
        // match its base's row and needs a row of its own.
        if (!row.typeHash || row.typeHash() != hash)
            continue;
        if (!row.creator)
            return nullptr;
        VxPObjectAsset* object = row.creator(model);
        // The caller gets an object with a release pending and has to retain it or add it to a
        // parent before that release happens.
        if (object)
            object->autorelease();
        return object;
    }
    return nullptr;
}

// Swaps the creator of one model class and hands back the former one, so a caller can restore it
// later. A null creator makes the class yield no object. Null comes back both for an unknown class
// and for a row that had no creator.
VxAssetObjectCreator setAssetObjectCreator(std::uint32_t modelTypeHash, VxAssetObjectCreator creator)
{
    for (FactoryRow& row : factoryRows) {
        if (row.typeHash && row.typeHash() == modelTypeHash) {
            VxAssetObjectCreator previous = row.creator;
            row.creator = creator;
            return previous;
        }
    }
    return nullptr;
}

std::size_t VxPObjectAsset::PointerHash::operator()(const engine::Node* node) const
{
    // The address itself is hashed with FNV-1a, byte by byte, and the node is not read, so the
    // hash does not depend on the node's content.
    unsigned char bytes[sizeof(node)];
    std::memcpy(bytes, &node, sizeof(node));
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

VxPObjectAsset::VxPObjectAsset(const std::shared_ptr<VxModelObject>& model)
    : VxPObject(model), m_gameplaySettings(VxPGameplaySettings::getInstance())
{
    // The end iterator stands for "no visual shown". It has to be set before anything asks for the
    // current visual, and the ordered container keeps it valid through inserts and erases.
    m_currentVisual = m_stateVisuals.end();
    if (model) {
        setPosition(model->positionAt(0.0f, 0));
        setRotation(model->rotationAt(0.0f, 0));
        const engine::Vec2 scale = model->scaleAt(0.0f, 0);
        setScaleX(scale.x);
        setScaleY(scale.y);
    }
    const auto objectModel = objectAssetModel(*this);
    if (!objectModel)
        return;
    if (const auto sound = modelKindCast<VxModelSound>(objectModel->idleSound()))
        m_idleSound = new VxSound(sound, 1);
    if (const auto asset = objectModel->asset()) {
        for (const auto& componentModel : asset->childComponents()) {
            VxComponent* component = createComponent(componentModel);
            if (!component)
                continue;
            // The component learns its object before it joins the list; its init and start follow
            // in the object's first update.
            component->setAsset(this);
            addComponent(component);
        }
    }
}

VxPObjectAsset::~VxPObjectAsset()
{
    // An object deleted before it reached the removed state still tells its removal listeners
    // here; one that reached it has done so and is skipped. The components are still alive for the
    // state call, since the base destructor deletes them afterwards.
    if (state() != kStateRemoved)
        VxPObjectAsset::setState(kStateRemoved);
    destroyBody();
    if (b2Body* body = getBody()) {
        // Deleted inside the step: the world keeps the body, which must no
        // longer lead to this object.
        body->GetUserData().pointer = 0;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->GetUserData().pointer = 0;
        setBody(nullptr);
    }
    if (m_idleSound)
        VxSound::destroy(m_idleSound);
    m_idleSound = nullptr;
}

void VxPObjectAsset::setBody(b2Body* body)
{
    VxPObject::setBody(body);
}

// Builds the fixture from the model's collision shape at the node's present scale, with density,
// friction and restitution set here. Without a usable polygon it returns a definition without a
// shape, which callers must test with hasShape before creating a fixture.
VxFixtureDefinition VxPObjectAsset::ownFixtureDefinition() const
{
    const auto objectModel = objectAssetModel(*this);
    const auto polygon = objectModel ? modelKindCast<VxModelPolygon>(objectModel->collisionShape()) : nullptr;
    if (!polygon || polygon->isEmpty())
        return VxFixtureDefinition();
    VxFixtureDefinition fixture = polygon->createFixtureDef(getScaleX(), getScaleY());
    b2FixtureDef& def = fixture.def();
    def.density = kBodyDensity;
    def.friction = m_gameplaySettings->friction();
    def.restitution = m_gameplaySettings->restitution();
    // Converted to the base class before it becomes an integer: code that casts the number back to
    // VxPObject must get exactly that address.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(const_cast<VxPObjectAsset*>(this)));
    // A sensor reports its contacts but pushes nothing, so an object of collision type 0 can still
    // be noticed.
    if (m_collisionType == 0)
        def.isSensor = true;
    return fixture;
}

void VxPObjectAsset::initPhysics(b2World* world, std::int32_t flag, std::int32_t)
{
    // Remembered even when no body is made below, because the lock test for fixtures and the
    // body's destruction both rely on it.
    m_physicsWorld = world;
    if (!world || getScaleX() == 0.0f || getScaleY() == 0.0f)
        return;
    // A pure mover that touches nothing needs no body.
    if (m_collisionType == 0 && m_destroyType == 0 && m_moveVector.length() == 0.0f && m_angularSpeed == 0.0f &&
        m_linearMovement && !isSpawner() && flag == 1)
        return;
    // An object keeps the body it has, so a repeated call changes nothing. Box2D cannot create a
    // body during its step, and a call made then is not repeated from here.
    if (getBody() || world->IsLocked())
        return;
    VxFixtureDefinition fixture = ownFixtureDefinition();
    if (!fixture.hasShape())
        return;

    b2BodyDef bodyDef;
    // Box2D gives a static body no velocity, so a kind that has to move must change the type
    // afterwards, as initTriggerPhysics does.
    bodyDef.type = b2_staticBody;
    const engine::Mat4& transform = getNodeToParentTransform();
    bodyDef.position.Set(transform.m[12] * kPixelsToMetres, transform.m[13] * kPixelsToMetres);
    // Node rotation is in degrees and runs the other way round from Box2D's radians: 90 becomes
    // about -1.571.
    bodyDef.angle = -getRotation() * kDegreesToRadians;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(this));
    b2Body* body = VxPhysicsGuard::createBody(world, bodyDef);
    if (!body)
        return;
    body->CreateFixture(&fixture.def());
    // Keeps Box2D from putting the body to sleep, so it goes on being simulated while it is at
    // rest.
    body->SetSleepingAllowed(false);
    body->SetAwake(true);
    setBody(body);
}

void VxPObjectAsset::initTriggerPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    // The qualified call runs this class's version even when a derived kind overrides initPhysics.
    // It may leave no body, hence the test after it.
    VxPObjectAsset::initPhysics(world, flag, z);
    b2Body* body = getBody();
    if (!body)
        return;
    // Box2D makes contacts only where at least one of the two bodies is dynamic, so a static
    // trigger would miss static objects. The sensor flag and the zero gravity scale then keep it
    // from pushing others or falling.
    body->SetType(b2_dynamicBody);
    if (b2Fixture* fixture = body->GetFixtureList())
        fixture->SetSensor(true);
    body->SetGravityScale(0.0f);
}

void VxPObjectAsset::beginContact(VxPObjectAsset* other, b2Contact*, std::int32_t)
{
    // A callback may add or remove callbacks: walk a copy.
    const std::vector<Callback> callbacks = m_callbacks;
    for (const Callback& callback : callbacks) {
        // Since the walk is over a copy, a callback removed by an earlier one is still called this
        // time. An entry with a null target is passed over.
        if (callback.kind == kCallbackContact && callback.target && callback.function)
            callback.function(this, other);
    }
}

void VxPObjectAsset::endContact(VxPObjectAsset*, b2Contact*) {}

void VxPObjectAsset::preSolve(VxPObjectAsset*, b2Contact*, const b2Manifold*) {}

void VxPObjectAsset::setDirection(const engine::Vec2& direction)
{
    // The speed is the vector's length and is carried over for a unit direction: (3, 4) turned to
    // (0, 1) becomes (0, 5). A longer direction would raise the speed, and a zero one would lose
    // it for later calls too.
    m_moveVector = direction * m_moveVector.length();
}

void VxPObjectAsset::addCallback(std::int32_t kind, const void* target, CallbackFunction function)
{
    m_callbacks.push_back(Callback{kind, target, std::move(function)});
}

void VxPObjectAsset::removeCallback(const void* target)
{
    // Only the first entry of the target goes, whatever its kind, so a target registered twice
    // must be removed twice.
    auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                           [target](const Callback& callback) { return callback.target == target; });
    if (it != m_callbacks.end())
        m_callbacks.erase(it);
}

void VxPObjectAsset::setSpawning(bool spawning)
{
    m_spawning = spawning;
    if (m_resetSpawnTimer)
        m_spawnTimer = 0.0f;
}

// Null means either that no visual is current or that the current one carries only a polygon.
engine::Node* VxPObjectAsset::currentVisualNode() const
{
    return m_currentVisual == m_stateVisuals.end() ? nullptr : m_currentVisual->second.node;
}

void VxPObjectAsset::replaceFixture(const std::shared_ptr<VxModelPolygon>& polygon, bool own)
{
    b2Body* body = getBody();
    if (!body)
        return;
    if (m_physicsWorld && m_physicsWorld->IsLocked()) {
        // Inside the step: the change waits for the next update.
        m_fixturePending = true;
        // There is one slot for the waiting change, so the last request made during a step wins.
        m_fixturePendingOwn = own;
        m_fixturePendingPolygon = polygon;
        return;
    }
    // Cleared on the direct path as well; an older waiting request would otherwise undo this newer
    // one at the next update.
    m_fixturePending = false;
    m_fixturePendingPolygon.reset();
    // Only the player character keeps its filter; actors, which share its
    // kind bit, take the ordinary one.
    const bool character = dynamic_cast<VxPObjectAssetCharacter*>(this) != nullptr;
    VxFixtureDefinition fixture;
    if (own) {
        fixture = ownFixtureDefinition();
    } else if (polygon) {
        fixture = polygon->createFixtureDef(getScaleX(), getScaleY());
        // Only the object pointer is added here. Density, friction, restitution and the sensor
        // flag stay as the polygon supplied them.
        fixture.def().userData.pointer = reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(this));
    }
    // Without a new shape the old fixture stays, so the body is not left bare.
    if (!fixture.hasShape())
        return;
    if (character)
        applyCharacterFilter(fixture.def());
    // The body is expected to hold one fixture: the first is exchanged and any further one would
    // remain.
    if (b2Fixture* first = body->GetFixtureList())
        body->DestroyFixture(first);
    body->CreateFixture(&fixture.def());
}

void VxPObjectAsset::applyPendingFixture()
{
    if (!m_fixturePending)
        return;
    // The copy keeps the polygon alive: replaceFixture takes it by reference and resets the member
    // before it builds the shape. If the world is still locked, the call simply stores the request
    // again.
    const std::shared_ptr<VxModelPolygon> polygon = m_fixturePendingPolygon;
    replaceFixture(polygon, m_fixturePendingOwn);
}

void VxPObjectAsset::addStateVisual(std::int32_t key, engine::Node* node,
                                    const std::shared_ptr<VxModelPolygon>& polygon)
{
    if (!node && !polygon)
        return;
    if (node && node->getParent() != this) {
        // Held for the move, because leaving the old parent may drop the last reference before the
        // new parent takes its own.
        node->retain();
        if (node->getParent())
            node->removeFromParentAndCleanup(false);
        addChild(node);
        node->release();
    }
    // upper_bound: after the entries of equal key.
    const auto entry = m_stateVisuals.insert(m_stateVisuals.upper_bound(key), {key, StateVisual{node, polygon}});
    // A lower key has priority, and among equal keys the newest wins. With key 3 showing, another
    // 3 takes over at once, while a 5 is stored hidden until it is chosen.
    if (m_currentVisual == m_stateVisuals.end() || m_currentVisual->first >= key) {
        if (engine::Node* shown = currentVisualNode())
            shown->setVisible(false);
        m_currentVisual = entry;
        if (key != kVisualRotation)
            restartAnimation(node);
        // A visual without a polygon leaves the present fixture in place.
        if (polygon)
            replaceFixture(polygon, false);
    } else if (node) {
        node->setVisible(false);
    }
    // Hands the object's own visibility on to the visual that is now current, so one added while
    // the object is hidden stays hidden as well.
    setVisible(isVisible());
}

void VxPObjectAsset::removeStateVisual(std::int32_t key, engine::Node* node,
                                       const std::shared_ptr<VxModelPolygon>& polygon)
{
    if (!node && !polygon)
        return;
    const auto range = m_stateVisuals.equal_range(key);
    // Node and polygon must both match, since several visuals may share a key; the earliest added
    // match is taken.
    auto entry = std::find_if(range.first, range.second, [&](const StateVisuals::value_type& candidate) {
        return candidate.second.node == node && candidate.second.polygon == polygon;
    });
    if (entry == range.second)
        return;
    if (node && node->getParent() == this)
        removeChild(node, true);
    // Has to be known before the erase, which makes the entry's iterator invalid.
    const bool wasCurrent = entry == m_currentVisual;
    m_stateVisuals.erase(entry);
    if (wasCurrent) {
        m_currentVisual = m_stateVisuals.end();
        if (!m_stateVisuals.empty()) {
            // Searches from the highest priority down and takes the newest entry of the first key
            // that has any, the same order of preference as in addStateVisual. Keys outside this
            // range are not considered.
            for (std::int32_t candidate = kVisualPowerup; candidate <= kVisualMove; ++candidate) {
                const auto found = m_stateVisuals.equal_range(candidate);
                if (found.first == found.second)
                    continue;
                m_currentVisual = std::prev(found.second);
                if (candidate != kVisualRotation)
                    restartAnimation(m_currentVisual->second.node);
                if (m_currentVisual->second.polygon)
                    replaceFixture(m_currentVisual->second.polygon, false);
                break;
            }
        } else {
            // With the last visual gone, the body returns to the shape of the object's own model.
            replaceFixture(nullptr, true);
        }
    }
    setVisible(isVisible());
}

void VxPObjectAsset::attachOverlay(engine::Node* node)
{
    // Overlays are shown beside the state visual and take no part in the choice by key. The set
    // makes a second attach of the same node do nothing.
    if (!node || m_overlays.count(node))
        return;
    node->retain();
    if (node->getParent())
        node->removeFromParentAndCleanup(false);
    addChild(node);
    node->release();
    restartAnimation(node);
    node->setVisible(true);
    m_overlays.insert(node);
}

void VxPObjectAsset::detachOverlay(engine::Node* node)
{
    // Membership is tested before the pointer is followed, so a node that was never attached is
    // not touched.
    if (!node || !m_overlays.count(node))
        return;
    if (node->getParent() == this)
        removeChild(node, true);
    m_overlays.erase(node);
}

void VxPObjectAsset::setState(std::int32_t state)
{
    VxPObject::setState(state);
    // Any state but idle silences the sound, and updateIdleSound starts it again only in the idle
    // state.
    if (state != kStateIdle && m_idleSound)
        m_idleSound->stop();
    if (state == kStateDying) {
        // Dying spreads to the child objects, and through their own setState further down. The
        // list is copied because a state change may alter it.
        const std::vector<engine::Node*> children = getChildren();
        for (engine::Node* child : children) {
            if (auto* object = dynamic_cast<VxPObject*>(child))
                object->setState(kStateDying);
        }
    }
    if (state == kStateRemoved) {
        const std::vector<Callback> callbacks = m_callbacks;
        for (const Callback& callback : callbacks) {
            if (callback.kind == kCallbackRemoval && callback.target && callback.function)
                callback.function(this, nullptr);
        }
        // Emptied so that a second call with the removed state does not tell the listeners again.
        // The body goes last, which lets the callbacks still find it.
        m_callbacks.clear();
        destroyBody();
    }
}

void VxPObjectAsset::setVisible(bool visible)
{
    VxPObject::setVisible(visible);
    engine::Node* shown = currentVisualNode();
    // Only the current visual follows the object; the others were hidden when they were passed
    // over and must stay so.
    if (shown && shown->isVisible() != visible)
        shown->setVisible(visible);
}

void VxPObjectAsset::cleanup()
{
    // The body leaves the world as soon as the node is cleaned up, without waiting for the
    // object's deletion.
    destroyBody();
    VxPObject::cleanup();
}

void VxPObjectAsset::destroyBody()
{
    b2Body* body = getBody();
    if (!body)
        return;
    // With no world on record there is nothing to destroy the body through, so only the pointer is
    // dropped.
    if (!m_physicsWorld) {
        setBody(nullptr);
        return;
    }
    if (m_physicsWorld->IsLocked()) {
        // Inside the step the world keeps its bodies; the next update or
        // the removal from the scene graph destroys it.
        return;
    }
    // Box2D calls EndContact from inside DestroyBody for contacts that still touch; the flag is up
    // for exactly that time. The pointer is cleared only afterwards.
    m_releasingBody = true;
    m_physicsWorld->DestroyBody(body);
    m_releasingBody = false;
    setBody(nullptr);
}

engine::Vec2 VxPObjectAsset::positionInGameField() const
{
    engine::Vec2 position = getPosition();
    engine::Node* field = gameField();
    if (field && field != getParent())
        position = field->convertToNodeSpace(convertToWorldSpace(position));
    return position;
}

engine::Vec2 VxPObjectAsset::parentPositionInGameField() const
{
    engine::Vec2 position = getPosition();
    engine::Node* field = gameField();
    engine::Node* parent = getParent();
    // A direct child of the field already has field coordinates. Otherwise the position goes
    // through world space: (20, 5) in an unrotated, unscaled parent at (100, 0) gives (120, 5).
    if (field && parent && parent != field)
        position = field->convertToNodeSpace(parent->convertToWorldSpace(position));
    return position;
}

float VxPObjectAsset::distanceAheadOfCharacters() const
{
    // Positive while the object lies ahead in the gameplay direction and negative once it has been
    // passed: with direction (1, 0), tracked x 400 and object x 1000 the result is 600.
    return signedDistanceAlong(m_gameplaySettings->gameplayDirection(),
                               VxPInputController::getInstance()->trackedPosition(), positionInGameField());
}

float VxPObjectAsset::distanceFromScreenCentre() const
{
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Vec2 field;
    if (gameField())
        field = gameField()->getPosition();
    // The window's centre in field coordinates: an 800 wide window with the field at x -1000 has
    // its centre at x 1400.
    const engine::Vec2 centre(window.width * 0.5f - field.x, window.height * 0.5f - field.y);
    return signedDistanceAlong(m_gameplaySettings->gameplayDirection(), centre, getPosition());
}

void VxPObjectAsset::updateIdleSound(float dt)
{
    if (!m_idleSound || !gameField())
        return;
    // An 800 wide window gives a reach of 700; at a distance of 350 the volume is 0.5, and from
    // 700 on it is 0.
    const float reach = engine::Director::getInstance()->getWinSize().width * 0.5f + 300.0f;
    const float distance = std::fabs(distanceFromScreenCentre());
    float volume = distance > reach ? 0.0f : 1.0f - distance / reach;
    // Without a live character the distance no longer counts: the volume falls by dt each update,
    // from full to silent once the steps add up to 1.
    if (!VxPInputController::getInstance()->hasLiveCharacter())
        volume = std::max(0.0f, m_idleSound->volume() - dt);
    const bool playing = m_idleSound->state() == 1;
    // The exact comparison works because both formulas yield a true 0 at their lower end.
    if (playing && volume == 0.0f)
        m_idleSound->stop();
    else if (!playing && volume > 0.0f && state() == kStateIdle)
        m_idleSound->play(true, false);
    // The state is read again, since the lines above may just have started or stopped the sound.
    if (m_idleSound->state() == 1)
        m_idleSound->setVolume(volume);
}

void VxPObjectAsset::update(float dt)
{
    VxPObject::update(dt);
    updateIdleSound(dt);
    // Catches a body that could not be destroyed because the removed state was reached during a
    // step.
    if (state() == kStateRemoved)
        destroyBody();
    applyPendingFixture();
    b2Body* body = getBody();
    if (!body)
        return;

    // With a wake-up distance of 500, an object 600 ahead waits and one 499 ahead is activated.
    // Objects already passed have a negative distance and wake as well.
    if (!isActivated() && wakeupDistance() > distanceAheadOfCharacters())
        activate();
    // Nothing in this update clears the stop again, so the velocities are held at zero from then
    // on.
    if (!m_stopped && m_sleepType == 1 && m_travelled > sleepDistance())
        m_stopped = true;
    if (m_stopped) {
        VxPhysicsGuard::setLinearVelocity(body, b2Vec2(0.0f, 0.0f));
        VxPhysicsGuard::setAngularVelocity(body, 0.0f);
    }

    // A free object follows its body, so the step's result is copied to the node. A carried one is
    // placed by its parents, so its body is moved to match instead.
    if (!m_carried) {
        if (m_linearMovement && isActivated() && !m_stopped && isMovable()) {
            const engine::Vec2 v =
                m_moveVector.rotateByAngle(engine::Vec2(0.0f, 0.0f), -getRotation() * kDegreesToRadians);
            // Distance and velocity use the same scale: a move vector of length 5 counts 160
            // pixels per second here and gives 8 metres per second below, which is also 160
            // pixels.
            m_travelled += v.length() * dt * 32.0f;
            const engine::Vec2 velocity = v * (kPixelsToMetres * 32.0f);
            VxPhysicsGuard::setLinearVelocity(body, b2Vec2(velocity.x, velocity.y));
            VxPhysicsGuard::setAngularVelocity(body, m_angularSpeed * 0.03125f);
        } else {
            // For bodies moved by other means the distance comes from their real speed: 8 metres
            // per second over half a second adds 80 pixels.
            m_travelled += body->GetLinearVelocity().Length() / kPixelsToMetres * dt;
        }
        const b2Vec2& position = body->GetPosition();
        setPosition(engine::Vec2(position.x / kPixelsToMetres, position.y / kPixelsToMetres));
        setRotation(-(body->GetAngle() * kRadiansToDegrees));
    } else if (gameField()) {
        // The object's transform relative to the field, with every parent in between included. The
        // first two elements give the turn: a quarter turn with a 0 and b 1 yields about 1.571
        // radians.
        const engine::Mat4 relative = gameField()->getWorldToNodeTransform() * getNodeToWorldTransform();
        const float a = relative.m[0];
        const float b = relative.m[1];
        VxPhysicsGuard::setTransform(body, b2Vec2(relative.m[12] * kPixelsToMetres, relative.m[13] * kPixelsToMetres),
                                     -std::atan2(-b, a));
    }

    const float scale = m_gameplaySettings->velocityScale();
    // Runs on each update. A linear mover had its velocity rewritten just above, so it keeps one
    // fixed fraction, whereas on other moving bodies the factor compounds: with 0.5, 8 becomes 4,
    // then 2.
    VxPhysicsGuard::setLinearVelocity(body, scale * body->GetLinearVelocity());

    // Contact code only raises the flag, as it may run inside the physics step; the state change
    // with its callbacks happens here. The flag is lowered first so that the death is applied
    // once.
    if (m_pendingDeath) {
        m_pendingDeath = false;
        setState(kStateDying);
    }
}

// Works in one direction only: the attacker's asset sets the amount, the destroy types decide
// whether it counts, and the victim bears it. Harm in both directions takes a second call with the
// two exchanged.
void VxPObjectAsset::applyContactDamage(VxPObjectAsset* attacker, VxPObjectAsset* victim)
{
    if (!attacker || !victim)
        return;
    if (attacker->isSpawner() || victim->isSpawner() || attacker->state() == kStateDying)
        return;
    const auto asset = assetOf(*attacker);
    if (!asset)
        return;
    std::int32_t amount = 0;
    float delay = 0.0f;
    std::shared_ptr<VxModelComponentDamage> damage;
    for (const auto& component : asset->childComponents()) {
        // The first damage component decides. When none matches, the pointer holds the null of the
        // last cast, which the test below relies on.
        if ((damage = modelCast<VxModelComponentDamage>(component)))
            break;
    }
    if (damage) {
        // The fraction is cut off, so a damage of 0.9 becomes 0 and does no harm.
        amount = static_cast<std::int32_t>(damage->damage());
        delay = damage->damageDelay();
    } else if (modelKindCast<VxModelAssetCharacter>(asset)) {
        // A character without a damage component hurts others only while it is protected; any
        // other asset without one deals 1.
        amount = isProtectedCharacter(attacker) ? 99 : 0;
    } else {
        amount = 1;
    }
    if (amount <= 0)
        return;
    if (isProtectedCharacter(victim))
        return;

    const std::int32_t bits = victim->objectType();
    const bool character = (bits & kTypeCharacter) != 0;
    const bool unit = (bits & kTypeUnit) != 0;
    bool hit = false;
    // Type 1 hits characters and units of type 2, type 2 hits units of type 1, type 3 hits both
    // kinds, and other values hit nothing. Two units of type 1 therefore pass without harm.
    switch (attacker->m_destroyType) {
    case 1:
        hit = character || (unit && victim->m_destroyType == 2);
        break;
    case 2:
        hit = unit && victim->m_destroyType == 1;
        break;
    case 3:
        hit = character || unit;
        break;
    default:
        break;
    }
    if (!hit)
        return;
    // With a health component the amount and delay go to it. Without one the amount no longer
    // matters: any hit marks the victim to die in its update.
    if (VxComponentHealth* health = victim->healthComponent())
        health->takeDamage(amount, delay);
    else
        victim->m_pendingDeath = true;
}
