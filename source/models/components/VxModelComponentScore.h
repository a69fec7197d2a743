#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;

// Which score values are reset.
class VxModelComponentScore : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentScore)

public:
    explicit VxModelComponentScore(const std::string& name);
    VxModelComponentScore(const VxModelComponentScore& source);

    bool resetCoins() const;
    bool resetPoints() const;
    bool resetDistance() const;

private:
    VxAttributeBool* m_resetCoins = nullptr;
    VxAttributeBool* m_resetPoints = nullptr;
    VxAttributeBool* m_resetDistance = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentScore();
