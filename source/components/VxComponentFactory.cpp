/*
 * Turns a component model into its running component by looking up a creator under the model's
 * type hash. Creators come from three places: rows set at run time, the fixed table, and the kinds
 * registered at start-up, which are asked when the table's row has no creator of its own.
 * createComponent() goes through them in that order, calls the creator and gives the result its
 * model. The lists are unguarded function-local statics, so they can be filled during start-up
 * from other files, but not from several threads at once.
 */
#include "components/VxComponentFactory.h"

#include "components/VxComponent.h"
#include "components/logic/VxComponentAnimationCurve.h"
#include "components/logic/VxComponentConverter.h"
#include "components/logic/VxComponentDelay.h"
#include "components/logic/VxComponentMath.h"
#include "components/logic/VxComponentState.h"
#include "components/logic/VxComponentTimer.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentAnimationCurve.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/components/VxModelComponentConverter.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentDistance.h"
#include "models/components/VxModelComponentEvent.h"
#include "models/components/VxModelComponentFollow.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentJoystick.h"
#include "models/components/VxModelComponentKeyButton.h"
#include "models/components/VxModelComponentKeyMove.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/components/VxModelComponentLevelPath.h"
#include "models/components/VxModelComponentLinker.h"
#include "models/components/VxModelComponentMath.h"
#include "models/components/VxModelComponentMotor.h"
#include "models/components/VxModelComponentMouseButton.h"
#include "models/components/VxModelComponentMouseMove.h"
#include "models/components/VxModelComponentMouseScroll.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentMove3D.h"
#include "models/components/VxModelComponentParticles.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/components/VxModelComponentPhysics3DMove.h"
#include "models/components/VxModelComponentPostEffects.h"
#include "models/components/VxModelComponentRemove.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "models/components/VxModelComponentScript.h"
#include "models/components/VxModelComponentSlide.h"
#include "models/components/VxModelComponentSound.h"
#include "models/components/VxModelComponentSpawner.h"
#include "models/components/VxModelComponentState.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/components/VxModelComponentTouch.h"
#include "models/components/VxModelComponentTrail.h"
#include "models/components/VxModelComponentUIButton.h"

#include <array>
#include <vector>

namespace {

// Pairs a model class with the function that makes its component. In the fixed table a null
// creator means that the class is known and its creator is to be found among the registered kinds.
struct Row {
    std::uint32_t modelTypeHash;
    VxComponentCreator creator;
};

// The rows in test order; the type hashes are read once. The kinds of the
// framework have their creators here; the behaviour kinds and the script
// component register theirs when the program starts.
const std::array<Row, 42>& rows()
{
    // Built on the first call. The size is part of the type: a row beyond 42 does not compile
    // until the number is raised, while a missing one would leave a zeroed row at the end. A new
    // kind needs its row here even when it registers its own creator, because createComponent()
    // asks the registered kinds only after it has found the class in this table.
    static const std::array<Row, 42> table = {{
        {VxModelComponentMotor::staticTypeHash(), nullptr},
        {VxModelComponentIsoJump::staticTypeHash(), nullptr},
        {VxModelComponentSlide::staticTypeHash(), nullptr},
        {VxModelComponentMove::staticTypeHash(), nullptr},
        {VxModelComponentRotationMapper::staticTypeHash(), nullptr},
        {VxModelComponentHealth::staticTypeHash(), nullptr},
        {VxModelComponentAnimation3D::staticTypeHash(), nullptr},
        {VxModelComponentPhysics3D::staticTypeHash(), nullptr},
        {VxModelComponentPhysics3DMove::staticTypeHash(), nullptr},
        {VxModelComponentMove3D::staticTypeHash(), nullptr},
        {VxModelComponentAnimationCurve::staticTypeHash(), createComponentOfKind<VxComponentAnimationCurve>},
        {VxModelComponentMath::staticTypeHash(), createComponentOfKind<VxComponentMath>},
        {VxModelComponentLevelPath::staticTypeHash(), nullptr},
        {VxModelComponentDistance::staticTypeHash(), nullptr},
        {VxModelComponentFollow::staticTypeHash(), nullptr},
        {VxModelComponentTrail::staticTypeHash(), nullptr},
        {VxModelComponentSpawner::staticTypeHash(), nullptr},
        {VxModelComponentTouch::staticTypeHash(), nullptr},
        {VxModelComponentKeyButton::staticTypeHash(), nullptr},
        {VxModelComponentKeyMove::staticTypeHash(), nullptr},
        {VxModelComponentLabel::staticTypeHash(), nullptr},
        {VxModelComponentCollision::staticTypeHash(), nullptr},
        {VxModelComponentParticles::staticTypeHash(), nullptr},
        {VxModelComponentScript::staticTypeHash(), nullptr},
        {VxModelComponentAnimation::staticTypeHash(), nullptr},
        {VxModelComponentLinker::staticTypeHash(), nullptr},
        {VxModelComponentState::staticTypeHash(), createComponentOfKind<VxComponentState>},
        {VxModelComponentDelay::staticTypeHash(), createComponentOfKind<VxComponentDelay>},
        {VxModelComponentEvent::staticTypeHash(), nullptr},
        {VxModelComponentRemove::staticTypeHash(), nullptr},
        {VxModelComponentAttraction::staticTypeHash(), nullptr},
        {VxModelComponentSound::staticTypeHash(), nullptr},
        {VxModelComponentJoystick::staticTypeHash(), nullptr},
        {VxModelComponentConverter::staticTypeHash(), createComponentOfKind<VxComponentConverter>},
        {VxModelComponentTimer::staticTypeHash(), createComponentOfKind<VxComponentTimer>},
        {VxModelComponentUIButton::staticTypeHash(), nullptr},
        {VxModelComponentMouseButton::staticTypeHash(), nullptr},
        {VxModelComponentMouseMove::staticTypeHash(), nullptr},
        {VxModelComponentMouseScroll::staticTypeHash(), nullptr},
        {VxModelComponentPostEffects::staticTypeHash(), nullptr},
        {VxModelComponentSubScene::staticTypeHash(), nullptr},
        {VxModelComponentKeyframeAnimation::staticTypeHash(), nullptr},
    }};
    return table;
}

// The creators the kinds registered, by model class.
std::vector<Row>& registeredKinds()
{
    // Made on first use, so a kind can register while other files' statics are still being set up.
    static std::vector<Row> registered;
    return registered;
}

// The creator a kind registered for the model class, or null.
VxComponentCreator registeredKind(std::uint32_t modelTypeHash)
{
    // A plain search from the front, so the earliest row for a class decides. It runs when a
    // component is made, and again on each registration to detect a repeat.
    for (const Row& row : registeredKinds()) {
        if (row.modelTypeHash == modelTypeHash) {
            return row.creator;
        }
    }
    return nullptr;
}

// Rows added at run time, tried before the table.
std::vector<Row>& addedRows()
{
    // Holds at most one row per class, and none with a null creator; setComponentCreator() keeps
    // both rules.
    static std::vector<Row> added;
    return added;
}

} // namespace

// Returns null for a null model, for a class without a row, for a row whose creator has not been
// registered, and when the creator itself returns null. The component comes back as a plain
// pointer, not yet attached to a container, and the caller takes it over.
VxComponent* createComponent(const std::shared_ptr<VxModelComponent>& model)
{
    if (!model) {
        return nullptr;
    }
    // The hash has to be equal to a row's: a model class derived from a listed one, with a hash of
    // its own, needs its own row.
    const std::uint32_t hash = model->typeHash();
    VxComponentCreator creator = nullptr;
    for (const Row& row : addedRows()) {
        if (row.modelTypeHash == hash) {
            creator = row.creator;
            break;
        }
    }
    // Added rows never hold null, so null here means that none of them matched.
    if (creator == nullptr) {
        for (const Row& row : rows()) {
            if (row.modelTypeHash == hash) {
                // The table's own creator comes first. The row of VxModelComponentMath has one and
                // uses it, even if another was registered for that class; the row of
                // VxModelComponentMotor has null, so registeredKind() is asked. The search ends at
                // the class's row even when both give null.
                creator = row.creator != nullptr ? row.creator : registeredKind(hash);
                break;
            }
        }
    }
    VxComponent* component = creator != nullptr ? creator(model) : nullptr;
    if (component != nullptr) {
        // Done here for all kinds, so that the model is in place before the caller attaches the
        // component: setCompound() reads it to register the inputs and to fill the attribute map.
        // The call is virtual and comes after construction, so a kind's own setModel() runs.
        component->setModel(model);
    }
    return component;
}

// Sets, replaces or takes back the creator that goes before the table. With A set for a class,
// setting B drops A's row and adds B's; setting null then drops B's, and the class is made by the
// table or its registered kind again. Components already made stay as they are.
void setComponentCreator(std::uint32_t modelTypeHash, VxComponentCreator creator)
{
    std::vector<Row>& added = addedRows();
    for (auto row = added.begin(); row != added.end(); ++row) {
        if (row->modelTypeHash == modelTypeHash) {
            // Erasing invalidates the iterator, so the loop has to end here; one row per class
            // makes that enough.
            added.erase(row);
            break;
        }
    }
    if (creator != nullptr) {
        added.push_back(Row{modelTypeHash, creator});
    }
}

// The first creator registered for a class stays and a later one is ignored, which lets the
// start-up registration run again without piling up rows. To replace a creator, use
// setComponentCreator(). The hash is not checked against the table: a class without a row there is
// accepted but never made through this entry.
void registerComponentKind(std::uint32_t modelTypeHash, VxComponentCreator creator)
{
    if (registeredKind(modelTypeHash) == nullptr) {
        registeredKinds().push_back(Row{modelTypeHash, creator});
    }
}
