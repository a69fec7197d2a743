/*
 * Puts test kinds into the entity and component factories for as long as a VxTestEntityKinds
 * object lives. Entities made meanwhile pass their init, update and destroy events to a
 * VxTestEntityBehaviour, which logs them and may own a Bullet body. The log is one static list,
 * cleared when the kinds are installed and not when they are removed, so events from the teardown
 * can still be read.
 */
#include "support/VxTestEntityKinds.h"

#include "components/VxComponent.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelCast.h"
#include "engine/math/AABB.h"
#include "engine/math/Ray.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace {

// The entity must not be null. Without a model the name is empty, and a log line is then just
// "init:".
std::string nameOf(const VxEntityCc* entity)
{
    return entity->model() ? entity->model()->name() : std::string();
}

bool startsWith(const std::string& text, const char* prefix)
{
    // Starting at position 0, rfind can match only at the front: "dynamicBall" passes for
    // "dynamic", "my dynamic" does not.
    return text.rfind(prefix, 0) == 0;
}

class VxTestLoggingComponent : public VxComponent {
public:
    void start() override
    {
        VxComponent::start();
        // The cast gives null when the compound is not a VxEntityCc, and the line is then logged
        // without a name.
        const auto* entity = dynamic_cast<const VxEntityCc*>(compound());
        testEntityLog().push_back("start:" + (entity != nullptr ? nameOf(entity) : std::string()));
    }
};

VxComponent* createLoggingComponent(const std::shared_ptr<VxModelComponent>&)
{
    return new VxTestLoggingComponent();
}

VxEntityCc* createPlain(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    return new VxTestEntity(model, scene);
}

VxEntityCc* createContainer(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    auto* entity = new VxTestContainerEntity(modelCast<VxModelEntityAsset>(model), scene);
    // The world is set before the entity is handed out, so it is in place by the time the caller
    // runs initEntity.
    entity->setPhysicsWorld(scene != nullptr ? scene->physicsWorld() : nullptr);
    return entity;
}

// Rows listed here are saved, replaced and put back by the loops below; the asset row has its own
// creator and is handled apart.
const std::uint32_t kPlainRows[] = {
    VxModelEntityLinker::staticTypeHash(),    VxModelLevelPath::staticTypeHash(),
    VxModelEntityLabel::staticTypeHash(),     VxModelEntityPointLight::staticTypeHash(),
    VxModelEntitySpotLight::staticTypeHash(), VxModelEntityGround::staticTypeHash(),
};

} // namespace

std::vector<std::string>& testEntityLog()
{
    static std::vector<std::string> log;
    return log;
}

// Reads the model's name once, so a later rename does not change the body. The entity's base part
// must be complete, which holds because VxTestEntityOf has the behaviour as a member. The body
// joins the world later, in initialised.
VxTestEntityBehaviour::VxTestEntityBehaviour(VxEntityCc& entity)
{
    const std::string name = nameOf(&entity);
    const bool dynamicBody = startsWith(name, "dynamic");
    if (dynamicBody || startsWith(name, "static")) {
        shape_ = new btSphereShape(1.0f);
        // Bullet treats mass 0 as static, and the inertia then stays zero. For the dynamic sphere,
        // mass 1 and radius 1 give 0.4 on each axis.
        const btScalar mass = dynamicBody ? 1.0f : 0.0f;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (dynamicBody) {
            shape_->calculateLocalInertia(mass, inertia);
        }
        btTransform start;
        entity.physicsTransform(start, false);
        body_ = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape_, inertia));
        // With no motion state the body starts at the identity transform, so its place is set
        // directly.
        body_->setWorldTransform(start);
    }
}

// Called from the destructor of VxTestEntityOf, while the base part can still give its model and
// scene. The world holds a plain pointer to the body, so the body leaves it before being deleted;
// the shape goes last because the body refers to it.
void VxTestEntityBehaviour::destroyed(VxEntityCc& entity)
{
    testEntityLog().push_back("destroy:" + nameOf(&entity));
    VxScreenScene3D* scene = entity.scene();
    if (inWorld_ && scene != nullptr && scene->physicsWorld() != nullptr) {
        scene->physicsWorld()->removeRigidBody(body_);
    }
    delete body_;
    delete shape_;
    body_ = nullptr;
    shape_ = nullptr;
}

void VxTestEntityBehaviour::initialised(VxEntityCc& entity)
{
    ++initCount_;
    testEntityLog().push_back("init:" + nameOf(&entity));
    VxScreenScene3D* scene = entity.scene();
    // inWorld_ keeps a second initEntity from adding the body twice, though the count and the log
    // still grow.
    if (body_ != nullptr && !inWorld_ && scene != nullptr && scene->physicsWorld() != nullptr) {
        scene->physicsWorld()->addRigidBody(body_);
        inWorld_ = true;
    }
}

void VxTestEntityBehaviour::updated(VxEntityCc& entity)
{
    testEntityLog().push_back("update:" + nameOf(&entity));
}

VxTestContainerEntity::VxTestContainerEntity(const std::shared_ptr<VxModelEntityAsset>& model, VxScreenScene3D* scene)
    : VxTestAssetEntity(model, scene)
{
}

bool VxTestContainerEntity::intersectsRay(const engine::Ray& ray, float* distance) const
{
    // The translation is turned from node units into model units, so the ray must be in model
    // units too. Rotation and scale do not affect the box: at (2, 0, 0) it runs from (1.5, -0.5,
    // -0.5) to (2.5, 0.5, 0.5).
    const engine::Vec3 centre = getNodeToWorldTransform().getTranslation() * (1.0f / kNodeUnitsPerModelUnit);
    const engine::Vec3 half(0.5f, 0.5f, 0.5f);
    return ray.intersects(engine::AABB(centre - half, centre + half), distance);
}

VxTestEntityKinds::VxTestEntityKinds()
{
    testEntityLog().clear();
    for (std::uint32_t row : kPlainRows) {
        // The current creator must be read before the next line replaces it, or the destructor
        // would put back the test kind.
        saved_.emplace_back(row, entityCreator(row));
        setEntityCreator(row, createPlain);
    }
    saved_.emplace_back(VxModelEntityAsset::staticTypeHash(), entityCreator(VxModelEntityAsset::staticTypeHash()));
    setEntityCreator(VxModelEntityAsset::staticTypeHash(), createContainer);
    setComponentCreator(VxModelComponentTimer::staticTypeHash(), createLoggingComponent);
}

VxTestEntityKinds::~VxTestEntityKinds()
{
    // The rows go back to the kinds the player fills them with.
    for (const auto& [row, creator] : saved_) {
        setEntityCreator(row, creator);
    }
    setComponentCreator(VxModelComponentTimer::staticTypeHash(), nullptr);
}
