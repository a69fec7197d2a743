#include "core/VxModel.h"

#include "core/VxAttributeKeyIds.h"
#include "core/VxDetachedBuild.h"
#include "core/VxDictionaryForm.h"
#include "core/VxFieldKeys.h"
#include "core/VxKeyTable.h"
#include "core/VxLog.h"
#include "core/VxModelConsumer.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxTypeHash.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

namespace {

const std::string kEmptyName;

// Room for the attributes of most models at the first one's arrival.
constexpr std::size_t kReservedAttributes = 16;

// True for the names of the fields a connections record holds besides its
// attributes' records.
bool namesRecordField(const std::string& name)
{
    // Called for every attribute a model is made with: the length decides
    // most names.
    return (name.size() == 2 && name == "id") || (name.size() == 8 && name == "children");
}

// Up to this many children a scan of the child list answers membership;
// beyond it the child set does, without an allocation per child before.
constexpr std::size_t kChildScanLimit = 32;

// The models whose copy this thread is making, innermost last.
thread_local std::unordered_set<const VxModel*> t_modelsBeingCloned;

// The children released by the models dying on this thread, while the
// outermost of those destructions runs; null otherwise.
thread_local std::vector<std::shared_ptr<VxModel>>* t_releasedChildren = nullptr;

// Marks a model as being cloned for the scope; a model marked already (a
// subclass's copy step nested in the base's) stays marked until its outer
// scope ends.
class CloningScope {
public:
    explicit CloningScope(const VxModel* model) : m_model(model), m_marked(t_modelsBeingCloned.insert(model).second) {}
    ~CloningScope()
    {
        if (m_marked) {
            t_modelsBeingCloned.erase(m_model);
        }
    }
    CloningScope(const CloningScope&) = delete;
    CloningScope& operator=(const CloningScope&) = delete;

private:
    const VxModel* m_model;
    bool m_marked;
};

} // namespace

bool VxModel::isBeingCloned(const VxModel* model)
{
    return t_modelsBeingCloned.count(model) != 0;
}

VxModel::VxModel(const std::string& name)
{
    m_id = VxModelController::getInstance()->takeNextId();
    m_nameAttribute = new VxAttributeString("Name", this);
    m_nameAttribute->setValue(name, true);
}

VxModel::VxModel(const VxModel& source) : VxMessagePackInterface()
{
    m_id = VxModelController::getInstance()->takeNextId();
    CloningScope cloning(&source);
    try {
        for (VxBaseAttribute* attribute : source.m_attributeList) {
            if (attribute->model() == &source) {
                attribute->cloneForModel(this);
            }
        }
    } catch (...) {
        AttributeList cloned;
        cloned.swap(m_attributeList);
        for (VxBaseAttribute* attribute : cloned) {
            delete attribute;
        }
        throw;
    }
    VxBaseAttribute* nameAttribute = attribute("Name");
    if (nameAttribute && nameAttribute->typeHash() == VxAttributeString::staticTypeHash()) {
        m_nameAttribute = static_cast<VxAttributeString*>(nameAttribute);
    }
}

VxModel::~VxModel()
{
    // The children this model held are released by the outermost model
    // destruction running on this thread, one after the other: released here,
    // a long chain of children would die nested as deep as it is long.
    std::vector<std::shared_ptr<VxModel>> released;
    const bool outermost = t_releasedChildren == nullptr;
    if (outermost) {
        t_releasedChildren = &released;
    }
    AttributeList attributes;
    attributes.swap(m_attributeList);
    for (VxBaseAttribute* attribute : attributes) {
        delete attribute;
    }
    for (std::shared_ptr<VxModel>& child : m_childList) {
        t_releasedChildren->push_back(std::move(child));
    }
    m_childList.clear();
    m_childSet.clear();
    if (!outermost) {
        return;
    }
    while (!released.empty()) {
        std::shared_ptr<VxModel> child = std::move(released.back());
        released.pop_back();
        if (child.use_count() > 1) {
            // It lives on with a parent fewer.
            child->depthChanged();
        }
        child.reset(); // its own children join the list
    }
    t_releasedChildren = nullptr;
}

std::string VxModel::className() const
{
    return "VxModel";
}

std::uint32_t VxModel::staticTypeHash()
{
    return typeHashOf<VxModel>();
}

std::uint32_t VxModel::typeHash() const
{
    return staticTypeHash();
}

bool VxModel::isKindOf(std::uint32_t typeHash) const
{
    return typeHash == staticTypeHash();
}

void VxModel::setId(std::uint32_t id)
{
    if (id == m_id) {
        return;
    }
    if (VxDetachedBuild::current()) {
        // Made apart from the store, which only the loading thread may look
        // at: registered nowhere, the model just takes the id.
        m_id = id;
        return;
    }
    VxModelController* store = VxModelController::getInstance();
    if (store->replaceOnLoad) {
        std::uint32_t oldId = m_id;
        m_id = id;
        store->onModelIdChanged(this, oldId);
    } else {
        store->addSecondaryId(id, sharedFromThis());
    }
}

const std::string& VxModel::name() const
{
    return m_nameAttribute ? m_nameAttribute->value() : kEmptyName;
}

void VxModel::setName(const std::string& name)
{
    if (m_nameAttribute) {
        m_nameAttribute->setValue(name, false);
    }
}

// ---------------------------------------------------------------------------
// Attributes

void VxModel::addAttribute(VxBaseAttribute* attribute, int index)
{
    if (!attribute) {
        return;
    }
    // One look at each attribute: the same one is not added twice, and no
    // other may have its name. Attributes keep their names in the name
    // table, so two of the same name hold the same text: its address is
    // compared, not its characters.
    const std::string* name = &attribute->name();
    bool sameName = false;
    for (const VxBaseAttribute* present : m_attributeList) {
        if (present == attribute) {
            return;
        }
        sameName = sameName || &present->name() == name;
    }
    if (sameName) {
        throw std::logic_error("VxModel::addAttribute - an attribute with the same name is already added");
    }
    if (m_attributeList.empty()) {
        m_attributeList.reserve(kReservedAttributes);
    }
    if (index >= 0 && static_cast<std::size_t>(index) < m_attributeList.size()) {
        m_attributeList.insert(m_attributeList.begin() + index, attribute);
    } else {
        m_attributeList.push_back(attribute);
    }
    if (namesRecordField(*name)) {
        ++m_fieldNamedAttributes;
    }
    attribute->setModel(this);
}

void VxModel::removeAttribute(VxBaseAttribute* attribute)
{
    auto found = std::find(m_attributeList.begin(), m_attributeList.end(), attribute);
    if (found == m_attributeList.end()) {
        return;
    }
    m_attributeList.erase(found);
    if (namesRecordField(attribute->name())) {
        --m_fieldNamedAttributes;
    }
    if (attribute == m_nameAttribute) {
        m_nameAttribute = nullptr;
    }
    attribute->setModel(nullptr);
}

void VxModel::attributeRenamed(const std::string& from, const std::string& to)
{
    m_fieldNamedAttributes += namesRecordField(to) ? 1 : 0;
    m_fieldNamedAttributes -= namesRecordField(from) ? 1 : 0;
}

VxBaseAttribute* VxModel::attribute(const std::string& name) const
{
    for (VxBaseAttribute* attribute : m_attributeList) {
        if (attribute->name() == name) {
            return attribute;
        }
    }
    return nullptr;
}

VxBaseAttribute* VxModel::attributeAt(std::size_t index) const
{
    return index < m_attributeList.size() ? m_attributeList[index] : nullptr;
}

int VxModel::attributeIndex(const VxBaseAttribute* attribute) const
{
    auto found = std::find(m_attributeList.begin(), m_attributeList.end(), attribute);
    return found == m_attributeList.end() ? -1 : static_cast<int>(found - m_attributeList.begin());
}

bool VxModel::hasAttribute(const std::string& name) const
{
    return attribute(name) != nullptr;
}

std::vector<VxBaseAttribute*> VxModel::attributes() const
{
    return {m_attributeList.begin(), m_attributeList.end()};
}

std::size_t VxModel::attributeCount() const
{
    return m_attributeList.size();
}

void VxModel::addReferencingAttribute(VxBaseAttribute* attribute)
{
    m_referringAttributes.add(attribute);
}

void VxModel::removeReferencingAttribute(VxBaseAttribute* attribute)
{
    m_referringAttributes.remove(attribute);
}

// ---------------------------------------------------------------------------
// Children and parents

bool VxModel::isSelfOrAncestor(const VxModel* model) const
{
    if (model == this) {
        return true;
    }
    // A model without children is nobody's ancestor; a model without
    // parents has no ancestors.
    if (model->m_childList.empty() || m_parentList.empty()) {
        return false;
    }
    // Searched from both ends at once: upwards from this model and downwards
    // from the other. Either search alone answers; whichever runs out first
    // ends both, so a long chain linked from either end costs little.
    std::vector<const VxModel*> up{this};
    std::vector<const VxModel*> down{model};
    std::unordered_set<const VxModel*> seenUp{this};
    std::unordered_set<const VxModel*> seenDown{model};
    while (!up.empty() && !down.empty()) {
        const VxModel* lower = up.back();
        up.pop_back();
        for (const std::weak_ptr<VxModel>& entry : lower->m_parentList) {
            const std::shared_ptr<VxModel> parent = entry.lock();
            if (!parent) {
                continue;
            }
            if (parent.get() == model) {
                return true;
            }
            if (seenUp.insert(parent.get()).second) {
                up.push_back(parent.get());
            }
        }
        const VxModel* upper = down.back();
        down.pop_back();
        for (const std::shared_ptr<VxModel>& child : upper->m_childList) {
            if (child.get() == this) {
                return true;
            }
            if (seenDown.insert(child.get()).second) {
                down.push_back(child.get());
            }
        }
    }
    return false;
}

std::uint32_t VxModel::depth()
{
    if (!m_depthStale) {
        return m_depth;
    }
    // The stale ancestors are settled first, without recursion.
    std::vector<VxModel*> pending{this};
    while (!pending.empty()) {
        VxModel* model = pending.back();
        if (!model->m_depthStale) {
            pending.pop_back();
            continue;
        }
        bool settled = true;
        std::uint32_t deepest = 0;
        for (const std::weak_ptr<VxModel>& entry : model->m_parentList) {
            if (const std::shared_ptr<VxModel> parent = entry.lock()) {
                if (parent->m_depthStale) {
                    pending.push_back(parent.get());
                    settled = false;
                } else {
                    deepest = std::max(deepest, parent->m_depth);
                }
            }
        }
        if (settled) {
            model->m_depth = deepest + 1;
            model->m_depthStale = false;
            pending.pop_back();
        }
    }
    return m_depth;
}

std::uint32_t VxModel::height()
{
    if (!m_heightStale) {
        return m_height;
    }
    // The stale descendants are settled first, without recursion.
    std::vector<VxModel*> pending{this};
    while (!pending.empty()) {
        VxModel* model = pending.back();
        if (!model->m_heightStale) {
            pending.pop_back();
            continue;
        }
        bool settled = true;
        std::uint32_t highest = 0;
        for (const std::shared_ptr<VxModel>& child : model->m_childList) {
            if (child->m_heightStale) {
                pending.push_back(child.get());
                settled = false;
            } else {
                highest = std::max(highest, child->m_height);
            }
        }
        if (settled) {
            model->m_height = highest + 1;
            model->m_heightStale = false;
            pending.pop_back();
        }
    }
    return m_height;
}

void VxModel::heightChanged()
{
    // A model whose height is stale already has stale ancestors.
    if (m_heightStale) {
        return;
    }
    if (m_parentList.empty()) {
        m_heightStale = true;
        return;
    }
    std::vector<VxModel*> pending{this};
    while (!pending.empty()) {
        VxModel* model = pending.back();
        pending.pop_back();
        if (model->m_heightStale) {
            continue;
        }
        model->m_heightStale = true;
        for (const std::weak_ptr<VxModel>& entry : model->m_parentList) {
            if (const std::shared_ptr<VxModel> parent = entry.lock()) {
                pending.push_back(parent.get());
            }
        }
    }
}

void VxModel::depthChanged()
{
    // A model whose depth is stale already has stale descendants.
    if (m_depthStale) {
        return;
    }
    if (m_childList.empty()) {
        m_depthStale = true;
        return;
    }
    std::vector<VxModel*> pending{this};
    while (!pending.empty()) {
        VxModel* model = pending.back();
        pending.pop_back();
        if (model->m_depthStale) {
            continue;
        }
        model->m_depthStale = true;
        for (const std::shared_ptr<VxModel>& child : model->m_childList) {
            pending.push_back(child.get());
        }
    }
}

void VxModel::linkChanged(VxModel* child)
{
    heightChanged();
    child->depthChanged();
}

bool VxModel::refusesChild(VxModel* child)
{
    if (isSelfOrAncestor(child)) {
        log("[VxModel] child %u refused by %u: it would be its own ancestor", child->id(), m_id);
        return true;
    }
    if (depth() + child->height() > kMaxNestingLevels) {
        log("[VxModel] child %u refused by %u: children would nest deeper than %u levels", child->id(), m_id,
            kMaxNestingLevels);
        return true;
    }
    return false;
}

bool VxModel::holdsChild(const VxModel* child) const
{
    if (!m_childSet.empty()) {
        return m_childSet.count(child) != 0;
    }
    for (const std::shared_ptr<VxModel>& held : m_childList) {
        if (held.get() == child) {
            return true;
        }
    }
    return false;
}

void VxModel::insertChild(const std::shared_ptr<VxModel>& child, std::uint32_t index, bool silent)
{
    if (!child || holdsChild(child.get())) {
        return;
    }
    if (refusesChild(child.get())) {
        return;
    }
    if (index < m_childList.size()) {
        m_childList.insert(m_childList.begin() + index, child);
    } else {
        m_childList.push_back(child);
    }
    if (!m_childSet.empty()) {
        m_childSet.insert(child.get());
    } else if (m_childList.size() > kChildScanLimit) {
        for (const std::shared_ptr<VxModel>& held : m_childList) {
            m_childSet.insert(held.get());
        }
    }
    linkChanged(child.get());
    child->addParent(sharedFromThis(), silent);
    childAdded(child);
    if (!silent) {
        notifyChanged();
    }
}

void VxModel::addChild(const std::shared_ptr<VxModel>& child, bool silent)
{
    insertChild(child, 0xFFFFFFFFu, silent);
}

void VxModel::purgeParents()
{
    m_parentList.erase(std::remove_if(m_parentList.begin(), m_parentList.end(),
                                      [](const std::weak_ptr<VxModel>& parent) { return parent.expired(); }),
                       m_parentList.end());
}

void VxModel::addParent(const std::shared_ptr<VxModel>& parent, bool silent)
{
    if (!parent) {
        return;
    }
    purgeParents();
    if (hasParent(parent.get())) {
        return;
    }
    // The same refusal as insertChild, before this side is linked.
    if (!parent->hasChild(this, false) && parent->refusesChild(this)) {
        return;
    }
    m_parentList.push_back(parent);
    parent->addChild(sharedFromThis(), silent);
}

void VxModel::removeChild(const std::shared_ptr<VxModel>& child, bool silent)
{
    if (!holdsChild(child.get())) {
        return;
    }
    auto found = std::find(m_childList.begin(), m_childList.end(), child);
    std::shared_ptr<VxModel> removed = child; // the caller's pointer may be the list's entry
    m_childList.erase(found);
    m_childSet.erase(removed.get());
    linkChanged(removed.get());
    removed->removeParent(sharedFromThis(), silent);
    childRemoved(removed);
    if (!silent) {
        notifyChanged();
    }
}

void VxModel::removeParent(const std::shared_ptr<VxModel>& parent, bool silent)
{
    purgeParents();
    auto found = std::find_if(m_parentList.begin(), m_parentList.end(),
                              [&](const std::weak_ptr<VxModel>& entry) { return entry.lock() == parent; });
    if (found == m_parentList.end()) {
        return;
    }
    m_parentList.erase(found);
    if (parent) {
        parent->removeChild(sharedFromThis(), silent);
    }
}

void VxModel::removeAllChildren(bool silent)
{
    if (m_childList.empty()) {
        return;
    }
    std::vector<std::shared_ptr<VxModel>> removed(std::make_move_iterator(m_childList.begin()),
                                                  std::make_move_iterator(m_childList.end()));
    VxModelList().swap(m_childList);
    m_childSet.clear();
    std::shared_ptr<VxModel> self = sharedFromThis();
    for (const std::shared_ptr<VxModel>& child : removed) {
        linkChanged(child.get());
        child->removeParent(self, silent);
    }
    childrenCleared(removed);
    if (!silent) {
        notifyChanged();
    }
}

bool VxModel::hasChild(const VxModel* child, bool recursive) const
{
    if (holdsChild(child)) {
        return true;
    }
    if (!recursive) {
        return false;
    }
    // Depth first in child order; a model shared by several parents is
    // searched once.
    std::unordered_set<const VxModel*> visited;
    std::vector<const VxModel*> pending;
    for (auto entry = m_childList.rbegin(); entry != m_childList.rend(); ++entry) {
        pending.push_back(entry->get());
    }
    while (!pending.empty()) {
        const VxModel* model = pending.back();
        pending.pop_back();
        if (!visited.insert(model).second) {
            continue;
        }
        for (auto entry = model->m_childList.rbegin(); entry != model->m_childList.rend(); ++entry) {
            if (entry->get() == child) {
                return true;
            }
            pending.push_back(entry->get());
        }
    }
    return false;
}

std::uint32_t VxModel::childIndex(const std::shared_ptr<VxModel>& child) const
{
    auto found = std::find(m_childList.begin(), m_childList.end(), child);
    return static_cast<std::uint32_t>(found - m_childList.begin());
}

bool VxModel::hasParent(const VxModel* model) const
{
    for (const std::weak_ptr<VxModel>& entry : m_parentList) {
        std::shared_ptr<VxModel> parent = entry.lock();
        if (parent && parent.get() == model) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<VxModel> VxModel::parent() const
{
    for (const std::weak_ptr<VxModel>& entry : m_parentList) {
        if (std::shared_ptr<VxModel> parent = entry.lock()) {
            return parent;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<VxModel>> VxModel::parents() const
{
    std::vector<std::shared_ptr<VxModel>> live;
    for (const std::weak_ptr<VxModel>& entry : m_parentList) {
        if (std::shared_ptr<VxModel> parent = entry.lock()) {
            live.push_back(parent);
        }
    }
    return live;
}

void VxModel::copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent)
{
    if (!source) {
        return;
    }
    CloningScope cloning(source.get());
    const VxModelList children = source->m_childList;
    for (const std::shared_ptr<VxModel>& child : children) {
        const bool cloneChild = deep && !isBeingCloned(child.get());
        addChild(cloneChild ? child->clone(deep, registerCopy) : child, silent);
    }
}

void VxModel::registerCloneOf(const std::shared_ptr<VxModel>& copy, const VxModel& source)
{
    VxModelController* store = VxModelController::getInstance();
    std::shared_ptr<VxModel> registered = store->getModel(source.id());
    if (registered && registered.get() == &source) {
        store->addModel(copy, -1);
    }
}

// ---------------------------------------------------------------------------
// Listeners and notification

void VxModel::addListener(VxModelConsumer* listener)
{
    m_listenerList.add(listener);
}

void VxModel::removeListener(VxModelConsumer* listener)
{
    m_listenerList.remove(listener);
}

template <typename Call>
void VxModel::tellListeners(Call call)
{
    if (m_listenerList.empty()) {
        return;
    }
    // A copy: a listener may add or remove listeners while it is called.
    const std::vector<VxModelConsumer*> listeners = m_listenerList.items();
    for (VxModelConsumer* listener : listeners) {
        call(listener);
    }
}

void VxModel::notifyChanged()
{
    std::shared_ptr<VxModel> self = sharedFromThis();
    tellListeners([&](VxModelConsumer* listener) { listener->modelChanged(self); });
    VxModelController::getInstance()->notifyModelChanged(self);
}

void VxModel::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    tellListeners([&](VxModelConsumer* listener) { listener->attributeChanged(attribute, kind); });
    VxModelController::getInstance()->notifyAttributeChanged(attribute, kind);
}

void VxModel::childAdded(const std::shared_ptr<VxModel>& child)
{
    std::shared_ptr<VxModel> self = sharedFromThis();
    tellListeners([&](VxModelConsumer* listener) { listener->childAdded(self, child); });
}

void VxModel::childRemoved(const std::shared_ptr<VxModel>& child)
{
    std::shared_ptr<VxModel> self = sharedFromThis();
    tellListeners([&](VxModelConsumer* listener) { listener->childRemoved(self, child); });
}

void VxModel::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    std::shared_ptr<VxModel> self = sharedFromThis();
    tellListeners([&](VxModelConsumer* listener) { listener->childrenCleared(self, removedChildren); });
}

// ---------------------------------------------------------------------------
// Serialisation

namespace {

// The record stored under the name of the attribute at that position of a
// model of the class, or null.
const msgpack::object* attributeRecord(const VxPackContext& context, VxAttributeKeyIds::Class& names,
                                       std::size_t position, const std::string& name)
{
    const std::int32_t id = names.idOf(position, name);
    return id == -1 ? nullptr : findIntKey(context, id);
}

// True when the record holds an entry besides the id and the children: one
// an attribute may be stored under.
bool holdsAttributeRecords(const VxPackContext& context)
{
    const std::int32_t id = vxfield::id.id();
    const std::int32_t children = vxfield::children.id();
    for (const VxPackContext::Entry& entry : context.entries()) {
        if (entry.first != id && entry.first != children) {
            return true;
        }
    }
    return false;
}

// Throws again a type error met while the attribute read its record, saying
// which attribute it was and, where known, what it takes and what it held.
[[noreturn]] void throwNamingAttribute(const VxBaseAttribute& attribute, const msgpack::object& record,
                                       const msgpack::type_error& error)
{
    const std::string place = "attribute \"" + attribute.name() + "\"";
    if (const auto* typed = dynamic_cast<const VxPackTypeError*>(&error)) {
        throw VxPackTypeError(place, *typed);
    }
    if (record.type != msgpack::type::MAP) {
        throw VxPackTypeError(place, VxPackTypeError("a map of its stored fields", record));
    }
    throw VxPackTypeError(place + " holds a value of another kind than a " + attribute.className() + " stores");
}

// Calls read(attribute, record) for each attribute, in the list's order,
// whose record the model's record holds; a type error met on the way names
// the attribute.
template <typename List, typename Read>
void forEachAttributeRecord(const List& attributes, const VxPackContext& context, std::uint32_t typeHash, Read read)
{
    VxAttributeKeyIds::Class names = VxAttributeKeyIds::forClass(typeHash);
    std::size_t position = 0;
    const VxBaseAttribute* reading = nullptr;
    const msgpack::object* readingRecord = nullptr;
    try {
        for (VxBaseAttribute* attribute : attributes) {
            if (const msgpack::object* record = attributeRecord(context, names, position++, attribute->name())) {
                reading = attribute;
                readingRecord = record;
                read(*attribute, VxPackContext::fromObject(*record));
            }
        }
    } catch (const msgpack::type_error& error) {
        if (reading == nullptr) {
            throw;
        }
        throwNamingAttribute(*reading, *readingRecord, error);
    }
}

} // namespace

void VxModel::collectFurtherHeldModels(std::vector<VxModel*>&) const {}

void VxModel::collectKeys()
{
    addCollectedKeyName("id");
    addCollectedKeyName("Class Name");
    if (!m_childList.empty()) {
        addCollectedKeyName("children");
    }
    for (VxBaseAttribute* attribute : m_attributeList) {
        attribute->collectKeys();
        addCollectedKeyName(attribute->name());
    }
}

void VxModel::packAttributes(VxPackContext& context)
{
    context.put("id", m_id);
    context.put("Class Name", className());
    for (VxBaseAttribute* attribute : m_attributeList) {
        VxPackContext record(&context.zone());
        attribute->packAttributes(record);
        if (!record.isEmpty() || isCollectingKeys()) {
            context.put(attribute->name(), record);
        }
    }
}

void VxModel::unpackAttributes(const VxPackContext& context)
{
    std::uint32_t id = 0xFFFFFFFFu;
    context.get(vxfield::id, id);
    setId(id);
    forEachAttributeRecord(
        m_attributeList, context, typeHash(),
        [](VxBaseAttribute& attribute, const VxPackContext& record) { attribute.unpackAttributes(record); });
    // The list was made with room to spare; a read model seldom gains more.
    m_attributeList.shrink_to_fit();
}

void VxModel::packConnections(VxPackContext& context)
{
    context.put("id", m_id);
    for (VxBaseAttribute* attribute : m_attributeList) {
        VxPackContext record(&context.zone());
        attribute->packConnections(record);
        if (!record.isEmpty()) {
            context.put(attribute->name(), record);
        }
    }
    if (!m_childList.empty()) {
        std::vector<std::uint32_t> ids;
        for (const std::shared_ptr<VxModel>& child : m_childList) {
            ids.push_back(child->id());
        }
        context.put("children", ids);
    }
}

void VxModel::prefetchAttributeList() const
{
    constexpr std::size_t kLineBytes = 64;
    const char* start = reinterpret_cast<const char*>(m_attributeList.data());
    const std::size_t bytes = m_attributeList.size() * sizeof(VxBaseAttribute*);
    for (std::size_t at = 0; at < bytes; at += kLineBytes) {
        __builtin_prefetch(start + at);
    }
}

void VxModel::prefetchAttributes() const
{
    for (VxBaseAttribute* attribute : m_attributeList) {
        __builtin_prefetch(attribute);
    }
}

void VxModel::unpackConnections(const VxPackContext& context)
{
    // Most models connect nothing: their record holds the id and at most the
    // children, and no attribute need be looked at.
    if (m_fieldNamedAttributes != 0 || holdsAttributeRecords(context)) {
        // Each attribute's name is looked at, in memory that has mostly left
        // the caches since the model was read: all are asked for at once.
        prefetchAttributes();
        forEachAttributeRecord(
            m_attributeList, context, typeHash(),
            [](VxBaseAttribute& attribute, const VxPackContext& record) { attribute.unpackConnections(record); });
    }
    std::vector<std::uint32_t> ids;
    if (context.get(vxfield::children, ids)) {
        // Room for them all at once: a long list grown one doubling at a
        // time is copied each time, into fresh pages.
        const std::size_t total = m_childList.size() + ids.size();
        m_childList.reserve(total);
        // And the set a long list is looked up in, which would otherwise be
        // spread over more buckets again and again as it grows.
        if (total > kChildScanLimit) {
            m_childSet.reserve(total);
        }
        VxModelController* store = VxModelController::getInstance();
        // Each child's memory is asked for a few children ahead: linking a
        // long list of children otherwise waits on every one of them.
        constexpr std::size_t kFetchAhead = 6;
        for (std::size_t i = 0; i < std::min(kFetchAhead, ids.size()); ++i) {
            store->prefetchModel(ids[i]);
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i + kFetchAhead < ids.size()) {
                store->prefetchModel(ids[i + kFetchAhead]);
            }
            if (std::shared_ptr<VxModel> child = store->getModel(ids[i])) {
                addChild(child, true);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Dictionary form

void VxModel::initWithDictionary(const engine::__Dictionary* dictionary)
{
    if (dictionary == nullptr) {
        return;
    }
    std::string idText;
    std::uint32_t id = 0;
    if (dictionaryNonEmptyText(dictionary, "id", idText) && engine::uintFromText(idText, id)) {
        setId(id);
    }
    for (VxBaseAttribute* attribute : m_attributeList) {
        if (engine::__Dictionary* record = dictionaryForKey(dictionary, attribute->name())) {
            attribute->initWithDictionary(record);
        }
    }
}

void VxModel::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    if (dictionary == nullptr) {
        return;
    }
    for (VxBaseAttribute* attribute : m_attributeList) {
        if (engine::__Dictionary* record = dictionaryForKey(dictionary, attribute->name())) {
            attribute->initConnectionsWithDictionary(record);
        }
    }
    if (engine::__Array* children = arrayForKey(dictionary, "children")) {
        VxModelController* store = VxModelController::getInstance();
        for (engine::Ref* element : children->objects()) {
            auto* text = dynamic_cast<engine::__String*>(element);
            std::uint32_t id = 0;
            if (text == nullptr || !engine::uintFromText(text->getString(), id)) {
                continue;
            }
            if (std::shared_ptr<VxModel> child = store->getModel(id)) {
                addChild(child, true);
            }
        }
    }
}

engine::__Dictionary* VxModel::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryFormat(dictionary, "id", "%u", m_id);
    putDictionaryText(dictionary, "className", className());
    for (VxBaseAttribute* attribute : m_attributeList) {
        engine::__Dictionary* record = attribute->toDictionary();
        if (record != nullptr && record->count() > 0) {
            dictionary->setObject(record, attribute->name());
        }
    }
    return dictionary;
}

engine::__Dictionary* VxModel::connectionsToDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryFormat(dictionary, "id", "%u", m_id);
    for (VxBaseAttribute* attribute : m_attributeList) {
        engine::__Dictionary* record = attribute->connectionsToDictionary();
        if (record != nullptr && record->count() > 0) {
            dictionary->setObject(record, attribute->name());
        }
    }
    if (!m_childList.empty()) {
        engine::__Array* children = engine::__Array::create();
        for (const std::shared_ptr<VxModel>& child : m_childList) {
            children->addObject(engine::__String::createWithFormat("%u", child->id()));
        }
        dictionary->setObject(children, "children");
    }
    return dictionary;
}
