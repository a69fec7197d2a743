#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

class VxAttributeEntityAsset;
class VxAttributeStringList;
class VxModelEntityAsset;

// A physical joint between two asset entities ("Entity A", "Entity B"):
// "Type" ("kPoint", "kHinge" or "kFixed"; no joint for any other text) and,
// for a hinge, "Hinge Axis" ("kX", "kY" or "kZ").
class VxModelEntityLinker : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityLinker)

public:
    explicit VxModelEntityLinker(const std::string& name);
    VxModelEntityLinker(const VxModelEntityLinker& source);

    // The connections ("Entity A" and "Entity B" through their "value"),
    // then the older "entityA" and "entityB" ids, which win when present: the
    // model of the id when it is exactly an asset entity, else none (a
    // change notified). They are never written. An id that is not a whole
    // number of 32 bits throws msgpack::type_error.
    void unpackConnections(const VxPackContext& context) override;

    std::shared_ptr<VxModelEntityAsset> entityA() const;
    std::shared_ptr<VxModelEntityAsset> entityB() const;
    // Refers to the two entities; each change is notified, no change nothing.
    void setEntities(const std::shared_ptr<VxModelEntityAsset>& entityA,
                     const std::shared_ptr<VxModelEntityAsset>& entityB);
    std::string type() const;
    std::string hingeAxis() const;

private:
    VxAttributeEntityAsset* m_entityA = nullptr;
    VxAttributeEntityAsset* m_entityB = nullptr;
    VxAttributeStringList* m_type = nullptr;
    VxAttributeStringList* m_hingeAxis = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityLinker();
