#include "models/components/VxModelComponentHealth.h"

#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeFloat.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentHealth, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentHealth()
{
    return adoptModel(new VxModelComponentHealth("Health"));
}

std::int32_t VxModelComponentHealth::lives() const
{
    const auto* lives = dynamic_cast<const VxAttributeFloat*>(attribute("Lives"));
    return lives ? wholeInt32(lives->value()) : 0;
}
