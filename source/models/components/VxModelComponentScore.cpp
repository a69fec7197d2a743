/*
 * Keeps three independent flags that say which score values are to be reset: coins, points and
 * distance. The constructor from a name creates them without setting a value or a port role, the
 * copy constructor finds them by name, and the getters read them. No score is changed here.
 */
#include "models/components/VxModelComponentScore.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentScore, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentScore()
{
    return adoptModel(new VxModelComponentScore("Score"));
}

VxModelComponentScore::VxModelComponentScore(const std::string& name) : VxModelComponent(name)
{
    m_resetCoins = new VxAttributeBool("Reset Coins", this);
    m_resetPoints = new VxAttributeBool("Reset Points", this);
    m_resetDistance = new VxAttributeBool("Reset Distance", this);
}

// The three attributes share one class, so only the exact name tells them apart in these lookups.
VxModelComponentScore::VxModelComponentScore(const VxModelComponentScore& source)
    : VxModelComponent(source), m_resetCoins(boundAttribute<VxAttributeBool>(*this, "Reset Coins")),
      m_resetPoints(boundAttribute<VxAttributeBool>(*this, "Reset Points")),
      m_resetDistance(boundAttribute<VxAttributeBool>(*this, "Reset Distance"))
{
}

bool VxModelComponentScore::resetCoins() const
{
    return valueOf(m_resetCoins);
}

bool VxModelComponentScore::resetPoints() const
{
    return valueOf(m_resetPoints);
}

bool VxModelComponentScore::resetDistance() const
{
    return valueOf(m_resetDistance);
}
