#include "core/VxModelController.h"

#include "core/VxModel.h"

#include <algorithm>
#include <utility>

VxModelController* VxModelController::getInstance()
{
    static VxModelController* instance = new VxModelController();
    return instance;
}

VxModelController::~VxModelController()
{
    clearAllModels();
}

void VxModelController::clearAllModels()
{
    m_typeIndex.clear();
    m_secondaryIdMap.clear();
    std::unordered_map<std::uint32_t, std::shared_ptr<VxModel>> models;
    models.swap(m_idMap);
    lastId = 0;
    // Models nobody else holds die here, with the store already empty.
    models.clear();
}

void VxModelController::addModel(const std::shared_ptr<VxModel>& model, int index)
{
    if (!model || m_idMap.count(model->id()) != 0) {
        return;
    }
    m_idMap.emplace(model->id(), model);
    std::vector<std::shared_ptr<VxModel>>& list = m_typeIndex[model->typeHash()];
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        list.insert(list.begin() + index, model);
    } else {
        list.push_back(model);
    }
    onModelAdded(model);
}

void VxModelController::removeModel(const std::shared_ptr<VxModel>& model)
{
    if (!model || m_idMap.count(model->id()) == 0) {
        return;
    }
    m_idMap.erase(model->id());
    auto list = m_typeIndex.find(model->typeHash());
    if (list != m_typeIndex.end()) {
        auto entry = std::find(list->second.begin(), list->second.end(), model);
        if (entry != list->second.end()) {
            list->second.erase(entry);
        }
    }
    onModelRemoved(model);
}

std::shared_ptr<VxModel> VxModelController::getModel(std::uint32_t id) const
{
    if (!replaceOnLoad) {
        auto secondary = m_secondaryIdMap.find(id);
        if (secondary != m_secondaryIdMap.end()) {
            return secondary->second;
        }
    }
    auto found = m_idMap.find(id);
    return found == m_idMap.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<VxModel>> VxModelController::getModelsOfType(std::uint32_t typeHash) const
{
    auto found = m_typeIndex.find(typeHash);
    return found == m_typeIndex.end() ? std::vector<std::shared_ptr<VxModel>>() : found->second;
}

void VxModelController::notifyModelChanged(const std::shared_ptr<VxModel>& model)
{
    if (model && m_idMap.count(model->id()) != 0) {
        onModelChanged(model);
    }
}

void VxModelController::notifyAttributeChanged(VxBaseAttribute* attribute, int kind)
{
    if (attribute && kind != 2 && attribute->model() && m_idMap.count(attribute->model()->id()) != 0) {
        onAttributeChanged(attribute, kind);
    }
}

void VxModelController::reindexModel(const std::shared_ptr<VxModel>& model, std::uint32_t oldId)
{
    auto found = m_idMap.find(oldId);
    if (!model || found == m_idMap.end() || found->second != model) {
        return;
    }
    std::shared_ptr<VxModel> moved = model;  // the caller's pointer may be the erased entry
    m_idMap.erase(found);
    m_idMap.emplace(moved->id(), moved);
    onModelChanged(moved);
}

void VxModelController::onModelIdChanged(VxModel* model, std::uint32_t oldId)
{
    auto found = m_idMap.find(oldId);
    if (found != m_idMap.end() && found->second.get() == model) {
        std::shared_ptr<VxModel> moved = found->second;  // the entry is erased on the way
        reindexModel(moved, oldId);
    }
}

void VxModelController::addSecondaryId(std::uint32_t id, const std::shared_ptr<VxModel>& model)
{
    if (model) {
        m_secondaryIdMap.emplace(id, model);
    }
}

void VxModelController::onModelAdded(const std::shared_ptr<VxModel>& model)
{
    for (const std::shared_ptr<VxModel>& child : model->children()) {
        addModel(child, -1);
    }
}

void VxModelController::onModelRemoved(const std::shared_ptr<VxModel>& model)
{
    // Copy: removing a child may change nothing here, but the list must not
    // be walked while a model's children change under it.
    const std::vector<std::shared_ptr<VxModel>> children = model->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        bool heldElsewhere = false;
        for (const std::shared_ptr<VxModel>& parent : child->parents()) {
            if (parent != model && m_idMap.count(parent->id()) != 0) {
                heldElsewhere = true;
                break;
            }
        }
        if (!heldElsewhere) {
            removeModel(child);
        }
    }
}

void VxModelController::onModelChanged(const std::shared_ptr<VxModel>&) {}

void VxModelController::onAttributeChanged(VxBaseAttribute*, int) {}
