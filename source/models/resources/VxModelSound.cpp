/*
 * Creates sound models and works out each one's mp3 path from the controller's data path and the
 * model's id.
 */
#include "models/resources/VxModelSound.h"

#include "core/VxModelController.h"
#include "models/resources/VxResourcePaths.h"

VX_DEFINE_MODEL_CLASS(VxModelSound, VxModel)

std::shared_ptr<VxModel> createVxModelSound()
{
    return adoptModel(new VxModelSound(""));
}

std::string VxModelSound::filePath() const
{
    return resourcePath(VxModelController::getInstance()->dataPath() + "/sounds/", "VxModelSound_ID", id(), "mp3");
}
