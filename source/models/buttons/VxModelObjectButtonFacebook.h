#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxModelObjectButtonUrl.h"

#include <memory>
#include <string>

// A button that opens a social-network page: the link button's address
// under the name "Facebook URL", then "Facebook ID", both handed to the
// platform services. Of the button's kind, not of the link button's.
class VxModelObjectButtonFacebook : public VxModelObjectButtonUrl {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonFacebook)

public:
    explicit VxModelObjectButtonFacebook(const std::string& name);
    VxModelObjectButtonFacebook(const VxModelObjectButtonFacebook& source);

    std::string facebookId() const;

private:
    VxAttributeString* m_facebookId = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonFacebook();
