#pragma once

#include "components/VxGraphComponent.h"
#include "script/VxScriptValue.h"

#include <js/TypeDecls.h>

#include <memory>
#include <vector>

// Sends what arrives on "In" again on "Out" after "Delay" seconds (read when
// the signal arrives; one that is no finite number would never be due and is
// mended to 0.5 with one line); a true "Reset" drops everything waiting at the next
// update. Each waiting value is a script value held (VxScriptValue) until it
// is sent or dropped, so the script engine neither collects nor moves it
// away; the roots go with the component. A value is sent on as work of the
// script that gave it: what reads it then runs inside that script's watch,
// and a value that script can no longer give (stopped, or what gave it ran
// too long) is dropped.
class VxComponentDelay : public VxGraphComponent {
public:
    ~VxComponentDelay() override;

    void onSignal(VxComponent* sender, VxBaseAttribute* port, JS::HandleValue value) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    // Sends, in arrival order, the records present when the update began
    // whose time has run out; a record added meanwhile waits for the next.
    void update(float dt) override;

    // How many values wait.
    std::size_t waiting() const { return queue_.size(); }

private:
    static constexpr float kDefaultDelay = 0.5f;
    struct Record {
        float remaining = 0.0f;
        std::unique_ptr<VxScriptValue> value;
    };
    void hold(JS::HandleValue value);

    std::vector<Record> queue_;
    bool resetRequested_ = false;
};
