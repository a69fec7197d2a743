/*
 * Takes the link from the model at the moment of the press and hands it to the platform services;
 * a missing model, a model of another class and an empty link all end in the log line, with
 * nothing opened.
 */
#include "player/interface/VxPObjectButtonUrl.h"

#include "core/VxLog.h"
#include "models/buttons/VxModelObjectButtonUrl.h"
#include "player/services/VxServices.h"

VxPObjectButtonUrl* VxPObjectButtonUrl::create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonUrl(), [&](VxPObjectButtonUrl* button) {
        return button->initWithNormalSprite(normal, pressed, disabled);
    });
}

void VxPObjectButtonUrl::activate()
{
    auto* link = dynamic_cast<VxModelObjectButtonUrl*>(model().get());
    const std::string url = link ? link->url() : std::string();
    if (url.empty()) {
        log("Button URL is empty");
        return;
    }
    VxServices::getInstance()->openUrl(url);
}
