#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class VxAttributeString;
class VxAttributeStringMap;

// The settings of one outside service (an advertising network, an analytics
// service) on one platform: a child of the general settings, looked up by
// platform, group and service name (VxModel::findSdkChild).
class VxModelSdk : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSdk)

public:
    explicit VxModelSdk(const std::string& name);
    VxModelSdk(const VxModelSdk& source);

    std::string groupId() const;
    std::string sdkId() const;
    std::string platform() const;
    std::string supportedFormats() const;

    // The keys of "FieldMap" in the map's order, and the value of one (empty
    // when absent).
    std::vector<std::string> fieldMapKeys() const;
    std::string fieldMapValue(const std::string& key) const;
    // The same over "IntegratorArgMap".
    std::vector<std::string> integratorArgKeys() const;
    std::string integratorArgValue(const std::string& key) const;

    // Every entry of "FieldMap", then the entries of "IntegratorArgMap"
    // whose key is not taken yet, ordered by key.
    std::map<std::string, std::string> argumentMap() const;
    // Whether some comma-separated item of "SupportedFormats", taken as
    // written, begins with the format; false for an empty format.
    bool supportsFormat(const std::string& format) const;

private:
    VxAttributeString* m_groupId = nullptr;
    VxAttributeString* m_sdkId = nullptr;
    VxAttributeString* m_platform = nullptr;
    VxAttributeString* m_supportedFormats = nullptr;
    VxAttributeString* m_resourceStrings = nullptr;
    VxAttributeString* m_privacyPolicyUrl = nullptr;
    VxAttributeStringMap* m_fieldMap = nullptr;
    VxAttributeStringMap* m_integratorArgMap = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSdk();
