/*
 * Keeps a control's model, caching the control style when the model is set but asking the model
 * for the sensitivity on each call, with 0 when there is no model.
 */
#include "player/interface/VxPObjectManipulator.h"

#include "models/objects/VxModelObjectManipulator.h"

void VxPObjectManipulator::setModel(const std::shared_ptr<VxModelObjectManipulator>& model)
{
    m_model = model;
    if (m_model) {
        m_absolute = m_model->controlStyle() == "kControlStyleAbsolute";
    }
}

float VxPObjectManipulator::sensitivity() const
{
    return m_model ? m_model->sensitivity() : 0.0f;
}
