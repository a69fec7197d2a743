/*
 * Replaces the plain button's press with a call that hands the model's page address and id to the
 * platform services, and stops with a log line when either is empty.
 */
#include "player/interface/VxPObjectButtonFacebook.h"

#include "core/VxLog.h"
#include "models/buttons/VxModelObjectButtonFacebook.h"
#include "player/services/VxServices.h"

VxPObjectButtonFacebook* VxPObjectButtonFacebook::create(engine::Node* normal, engine::Node* pressed,
                                                         engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonFacebook(), [&](VxPObjectButtonFacebook* button) {
        return button->initWithNormalSprite(normal, pressed, disabled);
    });
}

void VxPObjectButtonFacebook::activate()
{
    // With no model, or one of another class, both strings stay empty and the press ends in the
    // log branch.
    auto* page = dynamic_cast<VxModelObjectButtonFacebook*>(model().get());
    const std::string url = page ? page->url() : std::string();
    const std::string id = page ? page->facebookId() : std::string();
    if (url.empty() || id.empty()) {
        log("Facebook button URL and ID is empty");
        return;
    }
    VxServices::getInstance()->openFacebookPage(url, id);
}
