/*
 * Hands a press straight to the ads manager; the base class's activate is not called, so none of
 * its press handling runs and no model is needed.
 */
#include "player/interface/VxPObjectButtonRevokeConsent.h"

#include "player/services/VxAdsManager.h"

VxPObjectButtonRevokeConsent* VxPObjectButtonRevokeConsent::create(engine::Node* normal, engine::Node* pressed,
                                                                   engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(
        new VxPObjectButtonRevokeConsent(),
        [&](VxPObjectButtonRevokeConsent* button) { return button->initWithNormalSprite(normal, pressed, disabled); });
}

void VxPObjectButtonRevokeConsent::activate()
{
    VxAdsManager::getInstance()->revokeConsent();
}
