/*
 * Defines the font model, created as Default Font, and builds its .fnt file path from the store's
 * data path and the model's id.
 */
#include "models/VxModelFont.h"

#include "core/VxModelController.h"
#include "models/VxResourcePaths.h"

VX_DEFINE_MODEL_CLASS(VxModelFont, VxModel)

std::shared_ptr<VxModel> createVxModelFont()
{
    return adoptModel(new VxModelFont("Default Font"));
}

std::string VxModelFont::filePath() const
{
    return resourcePath(VxModelController::getInstance()->dataPath() + "/fonts/", "VxModelFont_ID", id(), "fnt");
}
