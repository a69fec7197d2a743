/*
 * Logs calls to a component as lines in one static list shared by all instances, so a test can
 * compare the order of calls across several components. Lifecycle calls go straight to note, while
 * the receivers go through received, which also remembers the sender and runs the reaction.
 * Nothing here empties the list, so a test that needs a fresh one clears it through record().
 */
#include "VxRecordingComponent.h"

#include "core/VxModel.h"
#include "core/attributes/VxBaseAttribute.h"
#include "models/components/VxModelComponent.h"

#include <sstream>

namespace {

// Stream formatting drops trailing zeros: 1.0f gives "1" and 0.5f gives "0.5", which keeps
// expected lines short.
std::string number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The dash for null keeps a line's shape when there is no model.
std::string nameOf(const VxModel* model)
{
    return model != nullptr ? model->name() : "-";
}

} // namespace

// The model argument is not used; the component gets its model through setModel.
VxComponent* VxRecordingComponent::create(const std::shared_ptr<VxModelComponent>&)
{
    return new VxRecordingComponent();
}

std::vector<std::string>& VxRecordingComponent::record()
{
    static std::vector<std::string> lines;
    return lines;
}

VxRecordingComponent::~VxRecordingComponent()
{
    // The base part still exists while this body runs, so model() can be asked for the name.
    note("destroyed");
}

void VxRecordingComponent::note(const std::string& line)
{
    record().push_back(nameOf(model().get()) + " " + line);
}

// The line is written before the reaction runs, so signals sent by the reaction are listed after
// the one that caused them. The value comes before the port: true on port "In" of model "B" gives
// "B receiveBool 1 In".
void VxRecordingComponent::received(VxComponent* sender, VxBaseAttribute* port, const std::string& what)
{
    lastSender = sender;
    note(what + " " + (port != nullptr ? port->name() : "-"));
    // Calling an empty std::function throws, so a component without a reaction must skip this.
    if (reaction) {
        reaction(*this, port);
    }
}

void VxRecordingComponent::setModel(std::shared_ptr<VxModelComponent> model)
{
    // The base call comes first, so that note finds the new model when it asks for the name.
    VxComponent::setModel(std::move(model));
    note("setModel");
}

void VxRecordingComponent::update(float dt)
{
    note("update " + number(dt));
}

void VxRecordingComponent::init()
{
    note("init");
}

void VxRecordingComponent::start()
{
    note("start");
}

void VxRecordingComponent::setEnabled(bool enabled)
{
    VxComponent::setEnabled(enabled);
    note(std::string("setEnabled ") + (enabled ? "1" : "0"));
}

// Adds no line to the record. The stored depth shows in globalDepth only while draws is set.
float VxRecordingComponent::setGlobalDepth(float value)
{
    depth = value;
    return value;
}

float VxRecordingComponent::globalDepth() const
{
    return draws ? depth : VxComponent::globalDepth();
}

void VxRecordingComponent::receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value)
{
    received(sender, port, std::string("receiveBool ") + (value ? "1" : "0"));
}

void VxRecordingComponent::receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value)
{
    received(sender, port, "receiveFloat " + number(value));
}

void VxRecordingComponent::receiveVec2(VxComponent* sender, VxBaseAttribute* port, engine::Vec2 value)
{
    received(sender, port, "receiveVec2 " + number(value.x) + "," + number(value.y));
}

void VxRecordingComponent::receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value)
{
    received(sender, port, "receiveVec3 " + number(value.x) + "," + number(value.y) + "," + number(value.z));
}

void VxRecordingComponent::receiveString(VxComponent* sender, VxBaseAttribute* port, const std::string& value)
{
    received(sender, port, "receiveString " + value);
}

void VxRecordingComponent::receiveComponent(VxComponent* sender, VxBaseAttribute* port, VxComponent* value)
{
    // A null component and a component without a model both read as "-".
    received(sender, port, "receiveComponent " + nameOf(value != nullptr ? value->model().get() : nullptr));
}

void VxRecordingComponent::receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value)
{
    received(sender, port, std::string("receiveEntity ") + (value != nullptr ? "entity" : "null"));
}

void VxRecordingComponent::onAnimationModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model)
{
    // Set before received, so that a reaction can already use it; the shared pointer also keeps
    // the model alive after the call.
    lastModel = model;
    received(sender, port, "onAnimationModel " + nameOf(model.get()));
}

void VxRecordingComponent::onAssetModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model)
{
    lastModel = model;
    received(sender, port, "onAssetModel " + nameOf(model.get()));
}

void VxRecordingComponent::onMeshModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model)
{
    lastModel = model;
    received(sender, port, "onMeshModel " + nameOf(model.get()));
}
