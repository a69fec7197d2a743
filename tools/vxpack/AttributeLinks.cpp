/*
 * Puts into words how an attribute that carries no value is written in a description, choosing the
 * sentence by its connection role. Outputs are split further by whether they take several targets
 * and whether the link goes under the model's own name.
 */
#include "AttributeLinks.h"

#include "core/attributes/VxAttribute.h"
#include "models/buttons/VxBaseModelObjectButton.h"
#include "models/objects/VxBaseModelObjectEventObserver.h"

namespace {

// Whether the attribute is the link that its model names after itself when
// it is read (a button's navigation link, an event observer's port).
bool namedAfterModel(const VxBaseAttribute& attribute)
{
    // A button is settled here either way, so the observer test is reached only by other models.
    if (const auto* button = dynamic_cast<const VxBaseModelObjectButton*>(attribute.model())) {
        // Compares addresses, not names, so another output of the same button is still an ordinary
        // link.
        return button->navigationLink() == &attribute;
    }
    if (const auto* observer = dynamic_cast<const VxBaseModelObjectEventObserver*>(attribute.model())) {
        return observer->port() == &attribute;
    }
    return false;
}

} // namespace

std::string linkKind(const VxBaseAttribute& attribute)
{
    switch (attribute.connectionType()) {
    case kConnectionOutput: {
        // The trailing "..." in the pattern tells the reader that more than one entry may be
        // listed.
        const std::string leadsTo =
            attribute.allowsMultipleConnections()
                ? "the inputs of other models it leads to, [{\"model\": ID, \"attribute\": NAME}, ...]"
                : "the input of another model it leads to, [{\"model\": ID, \"attribute\": NAME}]";
        if (namedAfterModel(attribute)) {
            return "a link named after the model: in \"connections\" under the model's \"name\" (\"" +
                   attribute.name() + "\" when it has none), " + leadsTo;
        }
        return "a link (in \"connections\"): " + leadsTo;
    }
    case kConnectionInput:
        return "an input: other models' links lead to it, {\"model\": ID, \"attribute\": \"" + attribute.name() +
               "\"} in their \"connections\"";
    // Leaves the switch for the closing sentence, which also catches a role without a case.
    case kConnectionNone:
        break;
    }
    return "nothing to write: it holds no value and takes no connection";
}
