#include "components/VxComponentFactory.h"

#include "components/VxComponent.h"
#include "components/action/VxComponentAttraction.h"
#include "components/action/VxComponentEvent.h"
#include "components/action/VxComponentLinker.h"
#include "components/action/VxComponentRemove.h"
#include "components/action/VxComponentSound.h"
#include "components/action/VxComponentSpawner.h"
#include "components/input/VxComponentJoystick.h"
#include "components/input/VxComponentKeyButton.h"
#include "components/input/VxComponentKeyMove.h"
#include "components/input/VxComponentMouseButton.h"
#include "components/input/VxComponentMouseMove.h"
#include "components/input/VxComponentMouseScroll.h"
#include "components/input/VxComponentTouch.h"
#include "components/input/VxComponentUIButton.h"
#include "components/logic/VxComponentAnimationCurve.h"
#include "components/logic/VxComponentConverter.h"
#include "components/logic/VxComponentDelay.h"
#include "components/logic/VxComponentMath.h"
#include "components/logic/VxComponentState.h"
#include "components/logic/VxComponentTimer.h"
#include "components/world2d/VxComponentHealth.h"
#include "components/world2d/VxComponentIsoJump.h"
#include "components/world2d/VxComponentMotor.h"
#include "components/world2d/VxComponentMove.h"
#include "components/world2d/VxComponentRotationMapper.h"
#include "components/world2d/VxComponentSlide.h"
#include "components/world3d/VxComponentAnimation.h"
#include "components/world3d/VxComponentAnimation3D.h"
#include "components/world3d/VxComponentCollision.h"
#include "components/world3d/VxComponentDistance.h"
#include "components/world3d/VxComponentFollow.h"
#include "components/world3d/VxComponentKeyframeAnimation.h"
#include "components/world3d/VxComponentLabel.h"
#include "components/world3d/VxComponentLevelPath.h"
#include "components/world3d/VxComponentMove3D.h"
#include "components/world3d/VxComponentParticles.h"
#include "components/world3d/VxComponentPhysics3D.h"
#include "components/world3d/VxComponentPhysics3DMove.h"
#include "components/world3d/VxComponentPostEffects.h"
#include "components/world3d/VxComponentSubScene.h"
#include "components/world3d/VxComponentTrail.h"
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
#include "script/VxScriptController.h"
#include "script/api/VxComponentScript.h"

#include <array>
#include <vector>

namespace {

struct Row {
    std::uint32_t modelTypeHash;
    VxComponentCreator creator;
};

// A new component of the row's kind.
template <typename Kind>
VxComponent* createKind(const std::shared_ptr<VxModelComponent>&)
{
    return new Kind();
}

// The script host compiles and runs the model's script and hands over the
// component the script made (null after a logged failure).
VxComponent* createScriptComponent(const std::shared_ptr<VxModelComponent>& model)
{
    std::shared_ptr<VxModelComponentScript> script = modelCast<VxModelComponentScript>(model);
    if (!script) {
        return nullptr;
    }
    return VxScriptController::getInstance()->createComponentScript(script);
}

// The rows in test order; the type hashes are read once.
const std::array<Row, 42>& rows()
{
    static const std::array<Row, 42> table = {{
        {VxModelComponentMotor::staticTypeHash(), createKind<VxComponentMotor>},
        {VxModelComponentIsoJump::staticTypeHash(), createKind<VxComponentIsoJump>},
        {VxModelComponentSlide::staticTypeHash(), createKind<VxComponentSlide>},
        {VxModelComponentMove::staticTypeHash(), createKind<VxComponentMove>},
        {VxModelComponentRotationMapper::staticTypeHash(), createKind<VxComponentRotationMapper>},
        {VxModelComponentHealth::staticTypeHash(), createKind<VxComponentHealth>},
        {VxModelComponentAnimation3D::staticTypeHash(), createKind<VxComponentAnimation3D>},
        {VxModelComponentPhysics3D::staticTypeHash(), createKind<VxComponentPhysics3D>},
        {VxModelComponentPhysics3DMove::staticTypeHash(), createKind<VxComponentPhysics3DMove>},
        {VxModelComponentMove3D::staticTypeHash(), createKind<VxComponentMove3D>},
        {VxModelComponentAnimationCurve::staticTypeHash(), createKind<VxComponentAnimationCurve>},
        {VxModelComponentMath::staticTypeHash(), createKind<VxComponentMath>},
        {VxModelComponentLevelPath::staticTypeHash(), createKind<VxComponentLevelPath>},
        {VxModelComponentDistance::staticTypeHash(), createKind<VxComponentDistance>},
        {VxModelComponentFollow::staticTypeHash(), createKind<VxComponentFollow>},
        {VxModelComponentTrail::staticTypeHash(), createKind<VxComponentTrail>},
        {VxModelComponentSpawner::staticTypeHash(), createKind<VxComponentSpawner>},
        {VxModelComponentTouch::staticTypeHash(), createKind<VxComponentTouch>},
        {VxModelComponentKeyButton::staticTypeHash(), createKind<VxComponentKeyButton>},
        {VxModelComponentKeyMove::staticTypeHash(), createKind<VxComponentKeyMove>},
        {VxModelComponentLabel::staticTypeHash(), createKind<VxComponentLabel>},
        {VxModelComponentCollision::staticTypeHash(), createKind<VxComponentCollision>},
        {VxModelComponentParticles::staticTypeHash(), createKind<VxComponentParticles>},
        {VxModelComponentScript::staticTypeHash(), createScriptComponent},
        {VxModelComponentAnimation::staticTypeHash(), createKind<VxComponentAnimation>},
        {VxModelComponentLinker::staticTypeHash(), createKind<VxComponentLinker>},
        {VxModelComponentState::staticTypeHash(), createKind<VxComponentState>},
        {VxModelComponentDelay::staticTypeHash(), createKind<VxComponentDelay>},
        {VxModelComponentEvent::staticTypeHash(), createKind<VxComponentEvent>},
        {VxModelComponentRemove::staticTypeHash(), createKind<VxComponentRemove>},
        {VxModelComponentAttraction::staticTypeHash(), createKind<VxComponentAttraction>},
        {VxModelComponentSound::staticTypeHash(), createKind<VxComponentSound>},
        {VxModelComponentJoystick::staticTypeHash(), createKind<VxComponentJoystick>},
        {VxModelComponentConverter::staticTypeHash(), createKind<VxComponentConverter>},
        {VxModelComponentTimer::staticTypeHash(), createKind<VxComponentTimer>},
        {VxModelComponentUIButton::staticTypeHash(), createKind<VxComponentUIButton>},
        {VxModelComponentMouseButton::staticTypeHash(), createKind<VxComponentMouseButton>},
        {VxModelComponentMouseMove::staticTypeHash(), createKind<VxComponentMouseMove>},
        {VxModelComponentMouseScroll::staticTypeHash(), createKind<VxComponentMouseScroll>},
        {VxModelComponentPostEffects::staticTypeHash(), createKind<VxComponentPostEffects>},
        {VxModelComponentSubScene::staticTypeHash(), createKind<VxComponentSubScene>},
        {VxModelComponentKeyframeAnimation::staticTypeHash(), createKind<VxComponentKeyframeAnimation>},
    }};
    return table;
}

// Rows added at run time, tried before the table.
std::vector<Row>& addedRows()
{
    static std::vector<Row> added;
    return added;
}

} // namespace

VxComponent* createComponent(const std::shared_ptr<VxModelComponent>& model)
{
    if (!model) {
        return nullptr;
    }
    const std::uint32_t hash = model->typeHash();
    VxComponentCreator creator = nullptr;
    for (const Row& row : addedRows()) {
        if (row.modelTypeHash == hash) {
            creator = row.creator;
            break;
        }
    }
    if (creator == nullptr) {
        for (const Row& row : rows()) {
            if (row.modelTypeHash == hash) {
                creator = row.creator;
                break;
            }
        }
    }
    VxComponent* component = creator != nullptr ? creator(model) : nullptr;
    if (component != nullptr) {
        component->setModel(model);
    }
    return component;
}

void setComponentCreator(std::uint32_t modelTypeHash, VxComponentCreator creator)
{
    std::vector<Row>& added = addedRows();
    for (auto row = added.begin(); row != added.end(); ++row) {
        if (row->modelTypeHash == modelTypeHash) {
            added.erase(row);
            break;
        }
    }
    if (creator != nullptr) {
        added.push_back(Row{modelTypeHash, creator});
    }
}
