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

std::string nameOf(const VxEntityCc* entity)
{
    return entity->model() ? entity->model()->name() : std::string();
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

class VxTestLoggingComponent : public VxComponent {
public:
    void start() override
    {
        VxComponent::start();
        const auto* entity = dynamic_cast<const VxEntityCc*>(compound());
        testEntityLog().push_back("start:" + (entity != nullptr ? nameOf(entity) : std::string()));
    }
};

VxComponent* createLoggingComponent(const std::shared_ptr<VxModelComponent>&)
{
    return new VxTestLoggingComponent();
}

std::shared_ptr<VxModel> assetOf(const std::shared_ptr<VxModelEntity>& model)
{
    std::shared_ptr<VxModelEntityAsset> entity = modelCast<VxModelEntityAsset>(model);
    return entity ? std::shared_ptr<VxModel>(entity->asset()) : nullptr;
}

VxEntityCc* createPlain(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    return new VxTestEntity(model, scene);
}

VxEntityCc* createContainer(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    return new VxTestContainerEntity(model, scene);
}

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

VxTestEntity::VxTestEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene)
{
    const std::string name = nameOf(this);
    const bool dynamicBody = startsWith(name, "dynamic");
    if (dynamicBody || startsWith(name, "static")) {
        shape_ = new btSphereShape(1.0f);
        const btScalar mass = dynamicBody ? 1.0f : 0.0f;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (dynamicBody) {
            shape_->calculateLocalInertia(mass, inertia);
        }
        btTransform start;
        physicsTransform(start, false);
        body_ = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape_, inertia));
        body_->setWorldTransform(start);
    }
}

VxTestEntity::~VxTestEntity()
{
    testEntityLog().push_back("destroy:" + nameOf(this));
    if (inWorld_ && scene() != nullptr && scene()->physicsWorld() != nullptr) {
        scene()->physicsWorld()->removeRigidBody(body_);
    }
    delete body_;
    delete shape_;
}

void VxTestEntity::initEntity()
{
    ++initCount_;
    testEntityLog().push_back("init:" + nameOf(this));
    if (body_ != nullptr && !inWorld_ && scene() != nullptr && scene()->physicsWorld() != nullptr) {
        scene()->physicsWorld()->addRigidBody(body_);
        inWorld_ = true;
    }
}

void VxTestEntity::update(float dt)
{
    VxEntityCc::update(dt);
    testEntityLog().push_back("update:" + nameOf(this));
}

VxTestContainerEntity::VxTestContainerEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxTestEntity(model, scene), VxCompound(assetOf(model), Deferred{})
{
    buildComponents();
}

bool VxTestContainerEntity::intersectsRay(const engine::Ray& ray, float* distance) const
{
    const engine::Vec3 centre = getNodeToWorldTransform().getTranslation() * (1.0f / kNodeUnitsPerModelUnit);
    const engine::Vec3 half(0.5f, 0.5f, 0.5f);
    return ray.intersects(engine::AABB(centre - half, centre + half), distance);
}

void VxTestContainerEntity::initEntity()
{
    VxTestEntity::initEntity();
    initComponents();
}

void VxTestContainerEntity::update(float dt)
{
    VxTestEntity::update(dt);
    VxCompound::update(dt);
}

bool VxTestContainerEntity::isScenePaused() const
{
    return scene() != nullptr && scene()->isPaused();
}

VxTestEntityKinds::VxTestEntityKinds()
{
    testEntityLog().clear();
    for (std::uint32_t row : kPlainRows) {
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
