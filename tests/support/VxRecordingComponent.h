#pragma once

#include "components/VxComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A component kind for container tests that writes every call it gets as one
// line of the shared record, e.g. "B receiveBool In 1" or "A start" (its model's
// name first). A reaction may run after each receiver; a drawing depth may be
// switched on.
class VxRecordingComponent : public VxComponent {
public:
    using Reaction = std::function<void(VxRecordingComponent& self, VxBaseAttribute* port)>;

    // The creator of a factory row.
    static VxComponent* create(const std::shared_ptr<VxModelComponent>& model);
    static std::vector<std::string>& record();

    ~VxRecordingComponent() override;

    void setModel(std::shared_ptr<VxModelComponent> model) override;
    void update(float dt) override;
    void init() override;
    void start() override;
    void setEnabled(bool enabled) override;
    float setGlobalDepth(float depth) override;
    float globalDepth() const override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value) override;
    void receiveVec2(VxComponent* sender, VxBaseAttribute* port, engine::Vec2 value) override;
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;
    void receiveString(VxComponent* sender, VxBaseAttribute* port, const std::string& value) override;
    void receiveComponent(VxComponent* sender, VxBaseAttribute* port, VxComponent* value) override;
    void receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value) override;
    void onAnimationModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model) override;
    void onAssetModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model) override;
    void onMeshModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model) override;

    // Runs after every receiver.
    Reaction reaction;
    // The sender of the last signal received.
    VxComponent* lastSender = nullptr;
    // The last model a model receiver got.
    std::shared_ptr<VxModel> lastModel;
    // When set, globalDepth answers the stored depth (a drawing kind).
    bool draws = false;
    float depth = 0.0f;

private:
    void note(const std::string& line);
    void received(VxComponent* sender, VxBaseAttribute* port, const std::string& what);
};
