/*
 * Stores a service's settings as named attributes and answers queries on them. The constructors
 * set one pointer per attribute, and the getters read through those pointers on each call, so
 * nothing is cached here. Two file-local helpers serve both string maps, while the merged argument
 * map and the format test work on the attribute values directly. The lookup of a service among a
 * model's children is a VxModel method that relies on the getters defined here.
 */
#include "models/VxModelSdk.h"

#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringMap.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelSdk, VxModel)

std::shared_ptr<VxModel> createVxModelSdk()
{
    return adoptModel(new VxModelSdk(""));
}

namespace {

const std::string kNoText;

std::vector<std::string> keysOf(const VxAttributeStringMap* attribute)
{
    std::vector<std::string> keys;
    if (attribute) {
        for (const auto& entry : attribute->value()) {
            keys.push_back(entry.first);
        }
    }
    return keys;
}

// Uses find, so asking for an unknown key adds no entry; a missing attribute and a missing key
// give the same empty result.
std::string valueOf(const VxAttributeStringMap* attribute, const std::string& key)
{
    if (!attribute) {
        return kNoText;
    }
    auto found = attribute->value().find(key);
    return found == attribute->value().end() ? kNoText : found->second;
}

} // namespace

VxModelSdk::VxModelSdk(const std::string& name)
    : VxModel(name), m_groupId(new VxAttributeString("GroupId", this)), m_sdkId(new VxAttributeString("SdkId", this)),
      m_platform(new VxAttributeString("Platform", this)),
      m_supportedFormats(new VxAttributeString("SupportedFormats", this)),
      m_resourceStrings(new VxAttributeString("ResourceStrings", this)),
      m_privacyPolicyUrl(new VxAttributeString("PrivacyPolicyUrl", this)),
      m_fieldMap(new VxAttributeStringMap("FieldMap", this)),
      m_integratorArgMap(new VxAttributeStringMap("IntegratorArgMap", this))
{
}

// The base copy runs first, then each pointer is looked up by name on the new object; copying the
// source's pointers would tie this object to the source's attributes. A name changed in the
// constructor above must change here too.
VxModelSdk::VxModelSdk(const VxModelSdk& source)
    : VxModel(source), m_groupId(boundAttribute<VxAttributeString>(*this, "GroupId")),
      m_sdkId(boundAttribute<VxAttributeString>(*this, "SdkId")),
      m_platform(boundAttribute<VxAttributeString>(*this, "Platform")),
      m_supportedFormats(boundAttribute<VxAttributeString>(*this, "SupportedFormats")),
      m_resourceStrings(boundAttribute<VxAttributeString>(*this, "ResourceStrings")),
      m_privacyPolicyUrl(boundAttribute<VxAttributeString>(*this, "PrivacyPolicyUrl")),
      m_fieldMap(boundAttribute<VxAttributeStringMap>(*this, "FieldMap")),
      m_integratorArgMap(boundAttribute<VxAttributeStringMap>(*this, "IntegratorArgMap"))
{
}

std::string VxModelSdk::groupId() const
{
    return valueOf(m_groupId);
}

std::string VxModelSdk::sdkId() const
{
    return valueOf(m_sdkId);
}

std::string VxModelSdk::platform() const
{
    return valueOf(m_platform);
}

std::string VxModelSdk::supportedFormats() const
{
    return valueOf(m_supportedFormats);
}

std::vector<std::string> VxModelSdk::fieldMapKeys() const
{
    return keysOf(m_fieldMap);
}

std::string VxModelSdk::fieldMapValue(const std::string& key) const
{
    return valueOf(m_fieldMap, key);
}

std::vector<std::string> VxModelSdk::integratorArgKeys() const
{
    return keysOf(m_integratorArgMap);
}

std::string VxModelSdk::integratorArgValue(const std::string& key) const
{
    return valueOf(m_integratorArgMap, key);
}

std::map<std::string, std::string> VxModelSdk::argumentMap() const
{
    std::map<std::string, std::string> arguments;
    // The order decides which map wins: with a=1 in the first and a=2, b=3 in the second, the
    // result is a=1, b=3.
    for (const VxAttributeStringMap* map : {m_fieldMap, m_integratorArgMap}) {
        if (map) {
            // insert keeps an entry that is already present.
            arguments.insert(map->value().begin(), map->value().end());
        }
    }
    return arguments;
}

bool VxModelSdk::supportsFormat(const std::string& format) const
{
    // An empty format has no first character to compare, and the loop relies on position staying
    // below format.size().
    if (format.empty() || !m_supportedFormats) {
        return false;
    }
    // One pass over the items: the format is compared from the start of each
    // item; after a difference the rest of that item is passed over.
    std::size_t position = 0;
    bool skipping = false;
    // For "png" in "jpg,png8", the j differs and the rest of "jpg" is skipped; after the comma p,
    // n and g match, so the answer is true despite the trailing 8.
    for (char character : m_supportedFormats->value()) {
        if (skipping) {
            skipping = character != ',';
        } else if (character == format[position]) {
            if (++position == format.size()) {
                return true;
            }
        } else {
            position = 0;
            // A difference on the comma itself already ends the item, so skipping must stay off:
            // in "pn,png" the second item would otherwise be missed.
            skipping = character != ',';
        }
    }
    return false;
}

std::shared_ptr<VxModelSdk> VxModel::findSdkChild(const std::string& platform, const std::string& groupId,
                                                  const std::string& sdkId) const
{
    // All three texts must match exactly, including case; if several children match, the first in
    // the list is returned.
    for (const std::shared_ptr<VxModelSdk>& sdk : childrenOfClass<VxModelSdk>()) {
        if (sdk->platform() == platform && sdk->groupId() == groupId && sdk->sdkId() == sdkId) {
            return sdk;
        }
    }
    return nullptr;
}
