#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxModelObjectButton.h"

#include <memory>
#include <string>

class VxAttributeString;

// A button that asks the platform services to open a web address, its
// "URL" (the button's last attribute).
class VxModelObjectButtonUrl : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonUrl)

public:
    explicit VxModelObjectButtonUrl(const std::string& name);
    VxModelObjectButtonUrl(const VxModelObjectButtonUrl& source);

    std::string url() const;

protected:
    // The social-network button keeps it under another name.
    VxAttributeString* m_url = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonUrl();
