/*
 * Makes screens and looks them up among the models registered as exactly VxModelScreen; both
 * searches walk the controller's list in order and stop at the first match.
 */
#include "models/screens/VxModelScreen.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"

VX_DEFINE_MODEL_CLASS(VxModelScreen, VxModelCompound)

std::shared_ptr<VxModel> createVxModelScreen()
{
    return adoptModel(new VxModelScreen(""));
}

std::shared_ptr<VxModelScreen> findScreenContaining(const std::shared_ptr<VxModel>& model)
{
    for (const std::shared_ptr<VxModelScreen>& screen :
         VxModelController::getInstance()->getModelsOfClass<VxModelScreen>()) {
        if (screen->containsModel(model)) {
            return screen;
        }
    }
    return nullptr;
}

std::shared_ptr<VxModelScreen> findOrCreateScreen(const std::string& key)
{
    VxModelController* store = VxModelController::getInstance();
    for (const std::shared_ptr<VxModelScreen>& screen : store->getModelsOfClass<VxModelScreen>()) {
        if (screen->key() == key) {
            return screen;
        }
    }
    // The factory makes a VxModelScreen, so the unchecked cast holds. The key is set before the
    // screen is registered, so it enters the controller already carrying it.
    std::shared_ptr<VxModelScreen> screen = std::static_pointer_cast<VxModelScreen>(createVxModelScreen());
    if (auto* keyAttribute = static_cast<VxAttributeString*>(screen->attribute("Key"))) {
        keyAttribute->setValue(key, false);
    }
    store->addModel(screen, -1);
    return screen;
}
