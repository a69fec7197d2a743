/*
 * Builds the sound button by renaming the two picture attributes its base already has, so it adds
 * no attributes of its own.
 */
#include "models/buttons/VxModelObjectButtonSoundControl.h"

#include "models/attributes/VxAttributeSprite.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonSoundControl, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonSoundControl()
{
    return adoptModel(new VxModelObjectButtonSoundControl("Audio Button"));
}

VxModelObjectButtonSoundControl::VxModelObjectButtonSoundControl(const std::string& name) : VxModelObjectButton(name)
{
    // The copy constructor looks the pictures up by these exact strings, so a change here must be
    // made there too.
    m_image->setName("Sound is ON", true);
    m_imageSelected->setName("Sound is OFF", true);
}

// The bases found no "Image" and "Image Selected"; the pictures are bound
// under their names here.
VxModelObjectButtonSoundControl::VxModelObjectButtonSoundControl(const VxModelObjectButtonSoundControl& source)
    : VxModelObjectButton(source)
{
    m_image = boundAttribute<VxAttributeSprite>(*this, "Sound is ON");
    m_imageSelected = boundAttribute<VxAttributeSprite>(*this, "Sound is OFF");
}
