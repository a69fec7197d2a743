/*
 * Builds entities into the scene from an asset id held as text and sends each one out. The id is
 * parsed, looked up in the model store, and the kind of the model found chooses the path: a unit
 * or actor asset gets a fresh entity model made for it, while a level section has its own entity
 * models built directly. A model of another kind, or an unknown id, spawns nothing.
 */
#include "behaviours/action/VxComponentSpawner.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/screens/VxModelLevelSection.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCc.h"

#include <cctype>

// For example, " +42abc" gives 42 and "4294967295" is accepted, while "4294967296", "-5" and "abc"
// give nothing.
std::optional<std::uint32_t> VxComponentSpawner::assetId(const std::string& text)
{
    std::size_t at = 0;
    // The cast to unsigned char matters: the character tests are undefined for negative char
    // values.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    if (at < text.size() && text[at] == '+') {
        ++at;
    }
    std::uint64_t value = 0;
    bool digits = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        digits = true;
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        // Checking after every digit also keeps the sum itself from overflowing: the value before
        // each step is at most 0xFFFFFFFF, so ten times that plus 9 fits easily in 64 bits.
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

void VxComponentSpawner::receiveBool(VxComponent*, VxBaseAttribute*, bool value)
{
    VxScreenScene3D* scene = containerScene();
    if (!value || scene == nullptr) {
        return;
    }
    const std::string text = textSetting("Spawn Asset");
    const std::optional<std::uint32_t> id = assetId(text);
    if (!id) {
        log("[VxComponentSpawner] no asset id in: %s", text.c_str());
        return;
    }
    VxModelController* store = VxModelController::getInstance();
    const std::shared_ptr<VxModel> found = store->getModel(*id);
    if (const auto asset = modelCast<VxModelAssetUnitActor>(found)) {
        // Past the scene's bounds nothing is made, not even the model.
        if (!scene->admitEntity(*asset, false)) {
            return;
        }
        const auto entityModel = modelCast<VxModelEntityAsset>(createVxModelEntityAsset());
        if (!entityModel) {
            return;
        }
        // The model is registered and given its asset before the entity is built from it; if the
        // build fails, the registration is undone below.
        store->addModel(entityModel, -1);
        entityModel->setAsset(asset);
        VxEntityCc* entity = scene->buildEntity(entityModel, scene, 0, true);
        if (entity == nullptr) {
            store->removeModel(entityModel);
            return;
        }
        // The model copy leaves the store with its entity: an endless
        // spawner would otherwise grow the store for ever.
        std::weak_ptr<VxModel> held = entityModel;
        entity->addDestroyListener(entityModel.get(), [held](VxEntityCc*) {
            if (const std::shared_ptr<VxModel> model = held.lock()) {
                VxModelController::getInstance()->removeModel(model);
            }
        });
        // Sent once the clean-up listener is in place, so a receiver that destroys the entity
        // straight away still gets its model removed.
        sendEntity("Object", entity);
    } else if (const auto section = modelCast<VxModelLevelSection>(found)) {
        // These models belong to the section and were not added here, so no removal listener is
        // attached. An entity that cannot be built is skipped and the rest go on.
        for (const std::shared_ptr<VxModel>& child : section->entities()) {
            if (VxEntityCc* entity = scene->buildEntity(modelKindCast<VxModelEntity>(child), scene, 0, true)) {
                sendEntity("Object", entity);
            }
        }
    }
}
