/*
 * Holds a path's points and settings and carries them through two stored forms, a packed record
 * and a dictionary of texts. In each form the base class handles its part first and the points
 * follow under "points". The two loaders differ: unpackAttributes replaces the points held, while
 * initWithDictionary adds to them. Settings live in named attributes, which a copy binds to again
 * by name.
 */
#include "models/objects/VxBaseModelObjectPath.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "models/VxPointTexts.h"

namespace {

// The decimals of a path's point texts.
constexpr int kPathTextDecimals = 3;

} // namespace

VxBaseModelObjectPath::VxBaseModelObjectPath(const std::string& name)
    : VxModelObjectAsset(name), m_searchRadius(new VxAttributeFloat("Search Radius", this)),
      m_speed(new VxAttributeFloat("Speed", this)), m_attractionForce(new VxAttributeFloat("Attraction Force", this)),
      m_keepVelocity(new VxAttributeBool("Keep Velocity", this)),
      m_imageDirection(new VxAttributeBool("Image Direction", this)),
      m_playMode(new VxAttributeStringList("Play Mode", this)),
      m_affectedAsset(new VxAttributeStringList("Affected Asset", this)),
      m_objectAsset(new VxAttributeStringList("Object Asset", this)),
      m_imageTransition(new VxAttributeStringList("Image Transition", this))
{
    m_searchRadius->setValue(50.0f, true);
    m_speed->setValue(50.0f, true);
    // The default of 50 lies inside the limits of 0 and 100 set below. "Search Radius" and "Speed"
    // get no limits here.
    m_attractionForce->setValue(50.0f, true);
    m_attractionForce->setMinimum(0.0f);
    m_attractionForce->setMaximum(100.0f);
    m_keepVelocity->setValue(true, true);
}

// The points are copied by value, so editing one path later leaves the other as it was.
VxBaseModelObjectPath::VxBaseModelObjectPath(const VxBaseModelObjectPath& source)
    : VxModelObjectAsset(source), m_points(source.m_points),
      m_searchRadius(boundAttribute<VxAttributeFloat>(*this, "Search Radius")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_attractionForce(boundAttribute<VxAttributeFloat>(*this, "Attraction Force")),
      m_keepVelocity(boundAttribute<VxAttributeBool>(*this, "Keep Velocity")),
      m_imageDirection(boundAttribute<VxAttributeBool>(*this, "Image Direction")),
      m_playMode(boundAttribute<VxAttributeStringList>(*this, "Play Mode")),
      m_affectedAsset(boundAttribute<VxAttributeStringList>(*this, "Affected Asset")),
      m_objectAsset(boundAttribute<VxAttributeStringList>(*this, "Object Asset")),
      m_imageTransition(boundAttribute<VxAttributeStringList>(*this, "Image Transition"))
{
}

void VxBaseModelObjectPath::collectKeys()
{
    VxModelObjectAsset::collectKeys();
    // The key is spelled the same in packAttributes and unpackAttributes, and a new spelling has
    // to reach all three or stored points are no longer found.
    addCollectedKeyName("points");
}

void VxBaseModelObjectPath::packAttributes(VxPackContext& context)
{
    VxModelObjectAsset::packAttributes(context);
    context.put("points", m_points);
}

void VxBaseModelObjectPath::unpackAttributes(const VxPackContext& context)
{
    VxModelObjectAsset::unpackAttributes(context);
    // A record without the key leaves the current points in place, whereas an empty array clears
    // them.
    if (const msgpack::object* points = context.find("points")) {
        // The list is read in full before it is assigned. If reading throws, the old points
        // survive, but the base attributes have already been taken from the record.
        m_points = readPointList(*points);
    }
}

void VxBaseModelObjectPath::initWithDictionary(const engine::__Dictionary* dictionary)
{
    VxModelObjectAsset::initWithDictionary(dictionary);
    // Loading into a path that holds 2 points from a dictionary with 3 leaves 5. Call setPoints
    // with an empty list first where the loaded points should stand alone.
    appendPointTexts(arrayForKey(dictionary, "points"), m_points);
}

engine::__Dictionary* VxBaseModelObjectPath::toDictionary() const
{
    engine::__Dictionary* dictionary = VxModelObjectAsset::toDictionary();
    // The text form rounds to three decimals: the point (1.23456, 2) is written as
    // "{1.235,2.000}". Saving and loading this way can therefore shift a point slightly, while
    // packAttributes hands over the stored points without this rounding.
    dictionary->setObject(pointTextArray(m_points, kPathTextDecimals), "points");
    return dictionary;
}

engine::Size VxBaseModelObjectPath::contentSize(float) const
{
    // The size does not grow with the points, so it cannot serve as the extent of the path.
    return engine::Size(30, 30);
}

float VxBaseModelObjectPath::searchRadius() const
{
    return valueOf(m_searchRadius);
}

float VxBaseModelObjectPath::speed() const
{
    return valueOf(m_speed);
}

float VxBaseModelObjectPath::attractionForce() const
{
    return valueOf(m_attractionForce);
}

bool VxBaseModelObjectPath::keepVelocity() const
{
    return valueOf(m_keepVelocity);
}

bool VxBaseModelObjectPath::imageDirection() const
{
    return valueOf(m_imageDirection);
}

std::string VxBaseModelObjectPath::playMode() const
{
    return valueOf(m_playMode);
}

std::string VxBaseModelObjectPath::affectedAsset() const
{
    return valueOf(m_affectedAsset);
}

std::string VxBaseModelObjectPath::objectAsset() const
{
    return valueOf(m_objectAsset);
}

std::string VxBaseModelObjectPath::imageTransition() const
{
    return valueOf(m_imageTransition);
}

std::int32_t VxBaseModelObjectPath::objectAssetId() const
{
    // The sign is kept, so "-1" gives -1. An id type without a sign would lose that difference.
    return signedNumberFromText(objectAsset());
}
