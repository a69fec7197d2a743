#include "models/components/VxModelComponentHealth.h"

#include "core/attributes/VxAttributeFloat.h"

#include <algorithm>
#include <climits>
#include <cmath>

VX_DEFINE_MODEL_CLASS(VxModelComponentHealth, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentHealth()
{
    return adoptModel(new VxModelComponentHealth("Health"));
}

std::int32_t VxModelComponentHealth::lives() const
{
    const auto* lives = dynamic_cast<const VxAttributeFloat*>(attribute("Lives"));
    if (lives == nullptr || std::isnan(lives->value())) {
        return 0;
    }
    // Values beyond the integer range stop at its ends.
    const double value = std::trunc(static_cast<double>(lives->value()));
    return static_cast<std::int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}
