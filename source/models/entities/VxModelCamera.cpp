/*
 * Holds the settings of a scene camera and turns them into what the runtime reads. The name
 * constructor creates the attributes with their defaults and limits, and the copy constructor
 * finds the copied ones by name. Loading goes through unpackAttributes(), which also brings older
 * follow texts to the numeric form, so the getters can return texts as they are. Of the getters
 * only the follow threshold and offset convert, from scene units to runtime units.
 */
#include "models/entities/VxModelCamera.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

#include <utility>

VX_DEFINE_MODEL_CLASS(VxModelCamera, VxModelEntity)

std::shared_ptr<VxModel> createVxModelCamera()
{
    return adoptModel(new VxModelCamera(""));
}

namespace {

// Scene units to the runtime's units.
constexpr float kSceneScale = 50.0f;

using TextPair = std::pair<const char*, const char*>;

// Older text on the left, numeric text on the right. The two follow settings need separate tables
// because the same name has different numbers: "kCharacter" is "-2" for position but "-3" for
// rotation.
const TextPair kPositionFollowTexts[] = {{"kNone", "0"}, {"kPath", "-1"}, {"kCharacter", "-2"}};
const TextPair kRotationFollowTexts[] = {
    {"kNone", "0"}, {"kPath", "-1"}, {"kPathHorizontal", "-2"}, {"kCharacter", "-3"}};

// Replaces the attribute's text when it equals an older name in the table: "kPath" becomes "-1". A
// text that is not listed stays as it is, and so does one already converted, since no numeric text
// is also an older name; running this twice is harmless. The table size is deduced, so entries can
// be added without touching the loop.
template <std::size_t N>
void convertOlderText(VxAttributeStringList* attribute, const TextPair (&table)[N])
{
    if (!attribute) {
        return;
    }
    for (const TextPair& entry : table) {
        if (attribute->value() == entry.first) {
            // Silent, because this changes only the spelling of the setting and not its meaning.
            attribute->setValue(entry.second, true);
            return;
        }
    }
}

// Creates a float attribute on the model with a starting value and limits. The value is set before
// the limits, so callers should pass one that lies between them.
VxAttributeFloat* rangedFloat(const char* name, VxModel* model, float value, float minimum, float maximum)
{
    auto* attribute = new VxAttributeFloat(name, model);
    attribute->setValue(value, false);
    attribute->setMinimum(minimum);
    attribute->setMaximum(maximum);
    return attribute;
}

} // namespace

VxModelCamera::VxModelCamera(const std::string& name) : VxModelEntity(name)
{
    m_projection = new VxAttributeStringList("Projection", this);
    m_positionFollow = new VxAttributeStringList("Position Follow", this);
    m_rotationFollow = new VxAttributeStringList("Rotation Follow", this);
    m_rotationAdvance = new VxAttributeFloat("Rotation Advance", this);
    m_leaningFactor = new VxAttributeFloat("Leaning Factor", this);
    m_followForce = new VxAttributeVector3D("Follow Force", this);
    // A force of 1 on every axis; the threshold and offset below get no value here.
    m_followForce->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), false);
    m_followThreshold = new VxAttributeVector3D("Follow Threshold", this);
    m_followOffset = new VxAttributeVector3D("Follow Offset", this);
    // Starts at 60, within 10 to 175.
    m_fieldOfView = rangedFloat("Field Of View", this, 60.0f, 10.0f, 175.0f);
    m_orthographicScale = rangedFloat("Orthographic Scale", this, 1.0f, 0.01f, 100.0f);
    m_renderDistance = rangedFloat("Render Distance", this, 4000.0f, 100.0f, 100000.0f);
    // The near distance may go down to 0, while the far one above stops at 100. The two ranges
    // overlap between 100 and 5000, and nothing here compares the two values.
    m_nearRenderDistance = rangedFloat("Near Render Distance", this, 1.0f, 0.0f, 5000.0f);
}

// The names repeat those of the constructor above, and unpackAttributes() and the getters work
// through the pointers bound here. An attribute added above needs its lookup here as well.
VxModelCamera::VxModelCamera(const VxModelCamera& source)
    : VxModelEntity(source), m_projection(boundAttribute<VxAttributeStringList>(*this, "Projection")),
      m_positionFollow(boundAttribute<VxAttributeStringList>(*this, "Position Follow")),
      m_rotationFollow(boundAttribute<VxAttributeStringList>(*this, "Rotation Follow")),
      m_rotationAdvance(boundAttribute<VxAttributeFloat>(*this, "Rotation Advance")),
      m_leaningFactor(boundAttribute<VxAttributeFloat>(*this, "Leaning Factor")),
      m_followForce(boundAttribute<VxAttributeVector3D>(*this, "Follow Force")),
      m_followThreshold(boundAttribute<VxAttributeVector3D>(*this, "Follow Threshold")),
      m_followOffset(boundAttribute<VxAttributeVector3D>(*this, "Follow Offset")),
      m_fieldOfView(boundAttribute<VxAttributeFloat>(*this, "Field Of View")),
      m_orthographicScale(boundAttribute<VxAttributeFloat>(*this, "Orthographic Scale")),
      m_renderDistance(boundAttribute<VxAttributeFloat>(*this, "Render Distance")),
      m_nearRenderDistance(boundAttribute<VxAttributeFloat>(*this, "Near Render Distance"))
{
}

void VxModelCamera::unpackAttributes(const VxPackContext& context)
{
    // The base must load first: the conversion works on the loaded texts, and a conversion done
    // earlier would see only the starting values.
    VxModelEntity::unpackAttributes(context);
    convertOlderText(m_positionFollow, kPositionFollowTexts);
    convertOlderText(m_rotationFollow, kRotationFollowTexts);
}

std::string VxModelCamera::projection() const
{
    return valueOf(m_projection);
}

std::string VxModelCamera::positionFollow() const
{
    return valueOf(m_positionFollow);
}

std::string VxModelCamera::rotationFollow() const
{
    return valueOf(m_rotationFollow);
}

float VxModelCamera::rotationAdvance() const
{
    return valueOf(m_rotationAdvance);
}

float VxModelCamera::leaningFactor() const
{
    return valueOf(m_leaningFactor);
}

engine::Vec3 VxModelCamera::followForce() const
{
    return valueOf(m_followForce);
}

engine::Vec3 VxModelCamera::followThreshold() const
{
    // A stored threshold of (1, 0.5, 0) is returned as (50, 25, 0). Code that writes a value back
    // to the attribute has to divide by 50 first.
    return valueOf(m_followThreshold) * kSceneScale;
}

engine::Vec3 VxModelCamera::followOffset() const
{
    // Scaled by the same factor as the threshold, so the two can be used together.
    return valueOf(m_followOffset) * kSceneScale;
}

float VxModelCamera::fieldOfView() const
{
    return valueOf(m_fieldOfView);
}

float VxModelCamera::orthographicScale() const
{
    return valueOf(m_orthographicScale);
}

float VxModelCamera::renderDistance() const
{
    return valueOf(m_renderDistance);
}

float VxModelCamera::nearRenderDistance() const
{
    return valueOf(m_nearRenderDistance);
}
