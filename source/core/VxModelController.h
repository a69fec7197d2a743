#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class VxBaseAttribute;
class VxModel;

// The single model store: owns every registered model through shared
// pointers, finds models by id and by exact class, and hands out the ids that
// new models take. It takes no lock: one thread changes it at a time.
class VxModelController {
public:
    static VxModelController* getInstance();
    virtual ~VxModelController();
    VxModelController(const VxModelController&) = delete;
    VxModelController& operator=(const VxModelController&) = delete;

    // Forgets every model and restarts the id counter.
    void clearAllModels();
    // Registers a model (and, through onModelAdded, its children). Index -1
    // or any index not below its class list's length appends to that list.
    // A model whose id is registered already is not added.
    void addModel(const std::shared_ptr<VxModel>& model, int index);
    void removeModel(const std::shared_ptr<VxModel>& model);
    // The registered model of the id, or empty.
    std::shared_ptr<VxModel> getModel(std::uint32_t id) const;
    // The models registered under exactly that type hash, in registration order.
    std::vector<std::shared_ptr<VxModel>> getModelsOfType(std::uint32_t typeHash) const;
    void notifyModelChanged(const std::shared_ptr<VxModel>& model);
    void notifyAttributeChanged(VxBaseAttribute* attribute, int kind);
    // Moves a registered model from its old id to its current one.
    void reindexModel(const std::shared_ptr<VxModel>& model, std::uint32_t oldId);
    // Called by VxModel::setId: when the old id holds this very model, moves it.
    void onModelIdChanged(VxModel* model, std::uint32_t oldId);

    // The id counter: each model constructor increases it and takes the new
    // value, so ids start at 1 after a clear.
    std::uint32_t lastId = 0;
    // When set, VxModel::setId moves registered models to their new ids;
    // when clear, new ids go to the secondary id map instead.
    bool replaceOnLoad = true;

protected:
    VxModelController() = default;
    virtual void onModelAdded(const std::shared_ptr<VxModel>& model);
    virtual void onModelRemoved(const std::shared_ptr<VxModel>& model);
    virtual void onModelChanged(const std::shared_ptr<VxModel>& model);
    virtual void onAttributeChanged(VxBaseAttribute* attribute, int kind);

private:
    friend class VxModel;
    // VxModel::setId with replaceOnLoad clear: the model becomes findable
    // under the new id (an existing entry stays).
    void addSecondaryId(std::uint32_t id, const std::shared_ptr<VxModel>& model);

    std::map<std::uint32_t, std::vector<std::shared_ptr<VxModel>>> m_typeIndex;
    std::unordered_map<std::uint32_t, std::shared_ptr<VxModel>> m_idMap;
    std::unordered_map<std::uint32_t, std::shared_ptr<VxModel>> m_secondaryIdMap;
};
