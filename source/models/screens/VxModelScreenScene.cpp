/*
 * Makes 2D world screens and finds them by key among the controller's models, registering a new
 * one only when no key matches.
 */
#include "models/screens/VxModelScreenScene.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"

VX_DEFINE_MODEL_CLASS(VxModelScreenScene, VxModelScreen)

std::shared_ptr<VxModel> createVxModelScreenScene()
{
    return adoptModel(new VxModelScreenScene(""));
}

std::shared_ptr<VxModelScreenScene> findOrCreateScreenScene(const std::string& key)
{
    VxModelController* store = VxModelController::getInstance();
    for (const std::shared_ptr<VxModelScreenScene>& world : store->getModelsOfClass<VxModelScreenScene>()) {
        if (world->key() == key) {
            return world;
        }
    }
    auto world = std::static_pointer_cast<VxModelScreenScene>(createVxModelScreenScene());
    // The cast is unchecked: "Key" has to be a VxAttributeString. It is filled before addModel, so
    // the world is registered with its key in place.
    if (auto* keyAttribute = static_cast<VxAttributeString*>(world->attribute("Key"))) {
        keyAttribute->setValue(key, false);
    }
    store->addModel(world, -1);
    return world;
}
