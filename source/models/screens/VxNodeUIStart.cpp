/*
 * Builds the start node by retiring the inherited port and adding a "Load" output.
 */
#include "models/screens/VxNodeUIStart.h"

#include "core/attributes/VxAttribute.h"

VxNodeUIStart::VxNodeUIStart(const std::string& name) : VxNodeUI(name)
{
    // The old port is changed first, as m_load then moves to the new attribute.
    m_load->setConnectionType(kConnectionNone, true);
    m_load->setName("---", true);
    m_load = new VxAttribute("Load", this);
    m_load->setConnectionType(kConnectionOutput, true);
}

VX_DEFINE_MODEL_CLASS(VxNodeUIStart, VxNodeUI)

std::shared_ptr<VxModel> createVxNodeUIStart()
{
    return adoptModel(new VxNodeUIStart(""));
}
