/*
 * Creates font models, derives the font file's path from the model id and builds a label from that
 * file.
 */
#include "models/resources/VxModelFont.h"

#include "core/VxModelController.h"
#include "engine/label/LabelBMFont.h"
#include "models/resources/VxResourcePaths.h"

VX_DEFINE_MODEL_CLASS(VxModelFont, VxModel)

std::shared_ptr<VxModel> createVxModelFont()
{
    return adoptModel(new VxModelFont("Default Font"));
}

std::string VxModelFont::filePath() const
{
    return resourcePath(VxModelController::getInstance()->dataPath() + "/fonts/", "VxModelFont_ID", id(), "fnt");
}

engine::LabelBMFont* VxModelFont::createLabel() const
{
    auto* label = new engine::LabelBMFont();
    if (!label->initWithString("0", filePath(), 0.0f, engine::TextHAlignment::LEFT, engine::Vec2())) {
        // A new label starts with one reference, so this release destroys it; on success that
        // reference passes to the caller.
        label->release();
        return nullptr;
    }
    label->setAlignment(engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    return label;
}
