#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// The base of the light entity models.
class VxBaseModelEntityLight : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxBaseModelEntityLight)

public:
    explicit VxBaseModelEntityLight(const std::string& name) : VxModelEntity(name) {}
};
