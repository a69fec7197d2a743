/*
 * Turns attributes into single lines of text by testing the type hash against the known value
 * classes in turn and streaming what the matching class holds. The number kinds share one
 * template, so their range, variable value and empty state read alike. Connection role, flag and
 * override marks follow the value whatever the class. Floats pass through a default string stream,
 * so they show at most six significant digits.
 */
#include "support/VxAttributeDescription.h"

#include "core/VxModel.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeStringMap.h"
#include "core/attributes/VxAttributeUInt.h"

#include <sstream>

namespace {

// The static_cast is valid only because the hashes were compared first. Null lets the caller's
// chain of tests go on to the next kind.
template <typename A>
const A* as(const VxBaseAttribute& attribute)
{
    return attribute.typeHash() == A::staticTypeHash() ? static_cast<const A*>(&attribute) : nullptr;
}

template <typename A>
void describeNumber(std::ostringstream& out, const A& attribute)
{
    // Unary plus promotes a char-sized value to int, which would otherwise print as a character.
    out << " = " << +attribute.value() << " in [" << +attribute.minimum() << ", " << +attribute.maximum() << "]";
    if (attribute.variableValue() != 0) {
        out << " variable " << +attribute.variableValue();
    }
    // An attribute that is empty now prints just " empty", even when emptyAllowed() holds as well.
    if (attribute.isEmpty()) {
        out << " empty";
    } else if (attribute.emptyAllowed()) {
        out << " empty allowed";
    }
}

} // namespace

std::string describeAttribute(const VxBaseAttribute& attribute)
{
    std::ostringstream out;
    // When no branch below matches, no value follows the class, as in "Position:
    // VxAttributeVector3D".
    out << attribute.name() << ": " << attribute.className();
    if (const auto* number = as<VxAttributeFloat>(attribute)) {
        describeNumber(out, *number);
    } else if (const auto* integer = as<VxAttributeInt>(attribute)) {
        describeNumber(out, *integer);
    } else if (const auto* key = as<VxAttributeKey>(attribute)) {
        describeNumber(out, *key);
    } else if (const auto* unsignedInteger = as<VxAttributeUInt>(attribute)) {
        describeNumber(out, *unsignedInteger);
    } else if (const auto* flag = as<VxAttributeBool>(attribute)) {
        out << " = " << (flag->value() ? "true" : "false");
    } else if (const auto* point = as<VxAttributePoint>(attribute)) {
        out << " = (" << point->value().x << ", " << point->value().y << ")";
    } else if (const auto* size = as<VxAttributeSize>(attribute)) {
        out << " = " << size->value().width << " x " << size->value().height;
    } else if (const auto* rect = as<VxAttributeRect>(attribute)) {
        const engine::Rect& r = rect->value();
        out << " = (" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
    } else if (const auto* text = as<VxAttributeString>(attribute)) {
        out << " = \"" << text->value() << "\"";
    } else if (const auto* choice = as<VxAttributeStringList>(attribute)) {
        out << " = \"" << choice->value() << "\"";
    } else if (const auto* map = as<VxAttributeStringMap>(attribute)) {
        // Two maps with different contents but the same number of entries give the same text.
        out << " = " << map->value().size() << " entries";
    }
    if (attribute.connectionType() != kConnectionNone) {
        out << " role " << attribute.connectionType();
    }
    if (!attribute.allowsMultipleConnections()) {
        out << " single";
    }
    if (attribute.variable() != 0) {
        out << " flag " << attribute.variable();
    }
    if (attribute.overridable()) {
        out << " overridable";
    }
    return out.str();
}

// The lines keep the order of model.attributes(), so comparing them with a golden list checks the
// order too.
std::vector<std::string> describeAttributes(const VxModel& model)
{
    std::vector<std::string> lines;
    for (const VxBaseAttribute* attribute : model.attributes()) {
        lines.push_back(describeAttribute(*attribute));
    }
    return lines;
}
