/*
 * Holds a fixed table that pairs a model class and an attribute name with the texts accepted
 * there, and answers questions from it. A lookup walks the table in order and hands back the texts
 * of the first row that fits both the name and the model. The check of a whole model runs that
 * lookup for its string-list attributes and gathers a warning line for each unlisted text, using
 * the same quoting helper to print the alternatives.
 */
#include "AttributeChoices.h"

#include "core/VxModel.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/components/VxModelComponentShape.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/objects/VxModelObjectLabel.h"

#include <algorithm>

namespace {

template <class Kind>
bool isA(const VxModel& model)
{
    // The pointer form of the cast gives null on a mismatch instead of throwing, and it also
    // accepts classes derived from Kind.
    return dynamic_cast<const Kind*>(&model) != nullptr;
}

struct Choice {
    // The models (of the class or made from it) whose attribute it is.
    bool (*holds)(const VxModel&);
    // Compared exactly, case and spaces included, with the attribute's name; a row whose name
    // differs from the model's is never found, and the attribute then passes unchecked.
    const char* attribute;
    std::vector<std::string> texts;
};

const std::vector<Choice>& choices()
{
    static const std::vector<std::string> kAlignments = {"kCCTextAlignmentLeft", "kCCTextAlignmentCenter",
                                                         "kCCTextAlignmentRight"};
    // Built on the first call and unchanged afterwards, so references to a row's texts stay valid
    // between calls.
    static const std::vector<Choice> table = {
        {isA<VxModelObjectButton>,
         "Action",
         {"kNoAction",     "kPauseButton",  "kRestartButton",    "kRestartCheckpointButton",
          "kBackButton",   "kBackToButton", "kResetButton",      "kReviewButton",
          "kShareButton",  "kExitButton",   "kCustom",           "kInputControllerActionButton",
          "kFullscreen",   "kWindowed",     "kUnlockCharacter",  "kRestorePurchasesButton",
          "kGameServices", "kMuteAllSound", "kMuteSoundEffects", "kMuteBackgroundMusic"}},
        {isA<VxModelObjectLabel>, "Alignment", kAlignments},
        {isA<VxModelComponentLabel>, "Alignment", kAlignments},
        {isA<VxModelEntityLinker>, "Type", {"kPoint", "kHinge", "kFixed"}},
        {isA<VxModelEntityLinker>, "Hinge Axis", {"kX", "kY", "kZ"}},
        {isA<VxModelCamera>, "Projection", {"kPerspective", "kOrthogonal", "kCustom"}},
        {isA<VxModelLevelPath>, "Shape", {"kStrip", "kCylinder", "kCubeInside", "kCubeOutside"}},
        {isA<VxModelLevelBorder>,
         "Draw Shape",
         {"kNone", "kInherited", "kStrip", "kCylinder", "kCubeInside", "kCubeOutside"}},
        {isA<VxModelComponentShape>,
         "Collision Shape",
         {"kCubeShape", "kSphereShape", "kCylinderShape", "kMeshShape", "kHullShape"}},
        {isA<VxModelComponentPhysics3D>, "Object Type", {"kNone", "kStatic", "kDynamic", "kKinematic"}},
    };
    return table;
}

} // namespace

std::string choiceList(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts) {
        // An empty list marks the first text, which gets no comma: kX and kY become "kX", "kY". No
        // texts at all give an empty string.
        list += (list.empty() ? "\"" : ", \"") + text + "\"";
    }
    return list;
}

const std::vector<std::string>& attributeChoices(const VxModel& model, const std::string& attribute)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<std::string> kNone;
    for (const Choice& choice : choices()) {
        if (choice.attribute == attribute && choice.holds(model)) {
            return choice.texts;
        }
    }
    return kNone;
}

std::string unknownChoices(const VxModel& model)
{
    std::string lines;
    for (const VxBaseAttribute* attribute : model.attributes()) {
        const auto* choice = dynamic_cast<const VxAttributeStringList*>(attribute);
        // An empty value counts as not set and gives no warning.
        if (choice == nullptr || choice->value().empty()) {
            continue;
        }
        const std::vector<std::string>& texts = attributeChoices(model, attribute->name());
        // No texts means the attribute is free text; without this test every such value would be
        // reported.
        if (!texts.empty() && std::find(texts.begin(), texts.end(), choice->value()) == texts.end()) {
            lines += "vxpack: warning: model " + std::to_string(model.id()) + " (" + model.className() + "): \"" +
                     attribute->name() + "\" is \"" + choice->value() +
                     "\", none of the texts the player knows for it (" + choiceList(texts) + ")\n";
        }
    }
    return lines;
}
