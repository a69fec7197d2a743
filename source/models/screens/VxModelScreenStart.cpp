/*
 * Builds the start screen on the ordinary one, whose constructor has to supply m_load before this
 * one turns it into a single-connection output.
 */
#include "models/screens/VxModelScreenStart.h"

#include "core/attributes/VxAttribute.h"

VxModelScreenStart::VxModelScreenStart(const std::string& name) : VxModelScreen(name)
{
    m_load->setConnectionType(kConnectionOutput, true);
    m_load->setAllowsMultipleConnections(false);
}

VX_DEFINE_MODEL_CLASS(VxModelScreenStart, VxModelScreen)

std::shared_ptr<VxModel> createVxModelScreenStart()
{
    return adoptModel(new VxModelScreenStart("Start"));
}
