#include "models/components/VxModelComponentScore.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentScore, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentScore()
{
    return adoptModel(new VxModelComponentScore("Score"));
}
