/*
 * Ties a named attribute to its owning model and to its peers in other models, and saves and
 * restores those links. Ownership changes go through setModel, which keeps the attribute's pointer
 * and the model's list in step. Connections are mirrored: each side holds a raw pointer to the
 * other, so making or breaking one must update both lists. Only outputs write links, as model id
 * and attribute name; reading resolves them through the model controller, so target models must be
 * registered there first.
 */
#include "core/attributes/VxBaseAttribute.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxLog.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxNameTable.h"
#include "core/VxPackContext.h"
#include "core/VxTypeHash.h"
#include "core/attributes/VxAnimationCurve.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

#include <algorithm>
#include <stdexcept>

VxBaseAttribute::VxBaseAttribute(const std::string& name, VxModel* model, int variable)
    : m_name(&VxNameTable::intern(name)), m_variable(variable)
{
    // Attaching comes last because the model receives this pointer and may read the name. Derived
    // parts are not built yet, so virtual calls made from here resolve to this class.
    setModel(model);
}

VxBaseAttribute::VxBaseAttribute(const std::string& name, VxModel* model, const VxBaseAttribute& source)
    : VxBaseAttribute(name, model, source.m_variable)
{
    // The role must be set before the loop below, since acceptsConnection refuses everything while
    // it is kConnectionNone.
    setConnectionType(source.m_connectionType, true);
    m_allowsMultipleConnections = source.m_allowsMultipleConnections;
    m_overridable = source.m_overridable;
    if (m_overridable) {
        const bool overridden = source.m_overridable && source.m_overridden;
        // The delegated constructor left the flag false, so a notice goes out only when the source
        // is really overridden.
        if (overridden != m_overridden) {
            m_overridden = overridden;
            notifyChanged(kOverriddenChanged);
        }
    }
    // A copy never takes a single-target peer away from the source.
    for (VxBaseAttribute* peer : source.m_connections) {
        if (!peer->m_allowsMultipleConnections || !acceptsConnection(peer)) {
            continue;
        }
        // A copy limited to one connection drops the peer taken in the previous round, so it ends
        // with the last acceptable one.
        if (!m_allowsMultipleConnections) {
            disconnectAll(true);
        }
        // The peer is listed before the call back: peer->connect(this) in turn calls connect here,
        // which stops because the peer is already connected.
        m_connections.push_back(peer);
        peer->connect(this, true);
    }
}

VxBaseAttribute::~VxBaseAttribute()
{
    // Links are cut while the owner is still set, so it can be told, and peers lose their pointers
    // to this object before it goes away.
    disconnectAll(false);
    setModel(nullptr);
}

std::string VxBaseAttribute::className() const
{
    return "VxBaseAttribute";
}

std::uint32_t VxBaseAttribute::staticTypeHash()
{
    return typeHashOf<VxBaseAttribute>();
}

std::uint32_t VxBaseAttribute::typeHash() const
{
    return staticTypeHash();
}

VxBaseAttribute* VxBaseAttribute::cloneForModel(VxModel* model) const
{
    return clone(*m_name, model);
}

VxBaseAttribute* VxBaseAttribute::cloneWithName(const std::string& name) const
{
    // The copy joins the same owner, so the name must still be free there or attaching throws.
    return clone(name, m_model);
}

VxModel* VxBaseAttribute::model() const
{
    return m_model;
}

std::vector<VxAnimationCurve*> VxBaseAttribute::animations(std::int32_t) const
{
    return {};
}

void VxBaseAttribute::setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t)
{
    // Nothing keeps them: the curves handed over are released.
    for (VxAnimationCurve* curve : curves) {
        delete curve;
    }
}

void VxBaseAttribute::collectHeldModels(std::vector<VxModel*>&) const {}

void VxBaseAttribute::releaseHeldModels() {}

std::shared_ptr<VxModel> VxBaseAttribute::linkedModel() const
{
    if (m_name->compare(0, 3, "vx_") != 0) {
        return nullptr;
    }
    // The id runs from the prefix to the next "_"; text that is no number
    // (or does not fit) reads as 0.
    std::uint64_t id = 0;
    const std::string& name = *m_name;
    // The limit is tested after every digit, so the 64-bit sum cannot overflow. "vx_12_speed"
    // gives 12, "vx_4294967296_speed" exceeds 32 bits and gives 0.
    for (std::size_t i = 3; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        id = id * 10 + static_cast<std::uint64_t>(name[i] - '0');
        if (id > 0xFFFFFFFFu) {
            id = 0;
            break;
        }
    }
    return VxModelController::getInstance()->getModel(static_cast<std::uint32_t>(id));
}

void VxBaseAttribute::notifyChanged(VxAttributeChange kind)
{
    if (m_model) {
        m_model->attributeChanged(this, kind);
    }
}

void VxBaseAttribute::setModel(VxModel* model)
{
    if (model == m_model) {
        return;
    }
    // The detach notice is sent before removal, while the model still lists this attribute.
    if (m_model && m_model->sharedFromThis()) {
        notifyChanged(kDetached);
    }
    VxModel* previous = m_model;
    // Cleared before removeAttribute, so a nested setModel(nullptr) would return at once instead
    // of removing twice.
    m_model = nullptr;
    if (previous) {
        previous->removeAttribute(this);
    }
    if (!model) {
        return;
    }
    m_model = model;
    try {
        model->addAttribute(this);
    } catch (...) {
        // When the model refuses the attribute, for instance over a duplicate name, it ends up
        // with no owner; it does not return to the previous one.
        m_model = nullptr;
        throw;
    }
    if (model->sharedFromThis()) {
        notifyChanged(kAttached);
    }
}

void VxBaseAttribute::setName(const std::string& name, bool silent)
{
    if (name == *m_name) {
        return;
    }
    if (m_model && m_model->attribute(name)) {
        throw std::logic_error(
            "VxBaseAttribute::setName - an attribute with the same name is already added to the model");
    }
    if (m_model) {
        // The model is told while m_name still points to the old text, because it needs both
        // names.
        m_model->attributeRenamed(*m_name, name);
    }
    m_name = &VxNameTable::intern(name);
    if (!silent) {
        notifyChanged(kValueChanged);
    }
}

// ---------------------------------------------------------------------------
// Connections

bool VxBaseAttribute::acceptsConnection(const VxBaseAttribute* other) const
{
    // Two inputs or two outputs never join. Refusing an existing peer also ends the mutual
    // recursion of connect.
    return other && m_connectionType != kConnectionNone && other->m_connectionType != kConnectionNone &&
           m_connectionType != other->m_connectionType && !isConnectedTo(other);
}

bool VxBaseAttribute::isConnectedTo(const VxBaseAttribute* other) const
{
    return std::find(m_connections.begin(), m_connections.end(), other) != m_connections.end();
}

void VxBaseAttribute::setConnectionType(VxAttributeConnectionType type, bool silent)
{
    if (type != m_connectionType) {
        // Existing peers were accepted under the old role, so they must go before it changes. The
        // silent flag covers only these removals; the new role itself sends no notice.
        disconnectAll(silent);
        m_connectionType = type;
    }
}

void VxBaseAttribute::connect(VxBaseAttribute* other, bool silent)
{
    if (!acceptsConnection(other)) {
        return;
    }
    if (!m_allowsMultipleConnections) {
        // Replacing the former peer is always silent; only the new connection is reported.
        disconnectAll(true);
    }
    m_connections.push_back(other);
    // Mirrors the link. For A.connect(B), A lists B, B lists A, and B's call back to A is refused
    // as already connected. Pushing after this call would let the recursion run on.
    other->connect(this, silent);
    if (!silent) {
        notifyChanged(kConnectionsChanged);
    }
}

void VxBaseAttribute::disconnect(VxBaseAttribute* other, bool silent)
{
    auto found = std::find(m_connections.begin(), m_connections.end(), other);
    if (found == m_connections.end()) {
        return;
    }
    // Erased before the peer is called, so its call back finds nothing and returns.
    m_connections.erase(found);
    other->disconnect(this, silent);
    if (!silent) {
        notifyChanged(kConnectionsChanged);
    }
}

void VxBaseAttribute::disconnectAll(bool silent)
{
    std::vector<VxBaseAttribute*> former;
    // The list is emptied first, so notices sent from the loop see this attribute as unconnected
    // and cannot disturb the iteration. With three peers, each peer reports once and this
    // attribute reports once at the end.
    former.swap(m_connections);
    for (VxBaseAttribute* peer : former) {
        auto found = std::find(peer->m_connections.begin(), peer->m_connections.end(), this);
        if (found != peer->m_connections.end()) {
            peer->m_connections.erase(found);
        }
        if (!silent) {
            peer->notifyChanged(kConnectionsChanged);
        }
    }
    if (!former.empty() && !silent) {
        notifyChanged(kConnectionsChanged);
    }
}

void VxBaseAttribute::connectFromData(VxModel* target, const std::string& attributeName)
{
    for (VxBaseAttribute* attribute : target->attributes()) {
        // Only inputs qualify, and the first match wins; without a match the stored link is
        // dropped quietly.
        if (attribute->m_connectionType == kConnectionInput && *attribute->m_name == attributeName) {
            connect(attribute, true);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Serialisation

void VxBaseAttribute::collectKeys()
{
    addCollectedKeyName("overridden");
    if (m_connectionType == kConnectionOutput && !m_connections.empty()) {
        addCollectedKeyName("connectedModelId");
        addCollectedKeyName("attributeName");
        addCollectedKeyName("connectedModels");
        addCollectedKeyName("connectedAttributes");
    }
}

void VxBaseAttribute::packAttributes(VxPackContext& context)
{
    context.put("overridden", m_overridden);
}

void VxBaseAttribute::unpackAttributes(const VxPackContext& context)
{
    context.get(vxfield::overridden, m_overridden);
}

void VxBaseAttribute::packConnections(VxPackContext& context)
{
    if (m_connectionType != kConnectionOutput) {
        return;
    }
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
    for (VxBaseAttribute* peer : m_connections) {
        // A peer without an owner has no id to store. It is left out of both lists, so they stay
        // matched by index: peers "speed" in model 7 and "scale" in model 9 give [7, 9] and
        // ["speed", "scale"].
        if (peer->m_model) {
            ids.push_back(peer->m_model->id());
            names.push_back(*peer->m_name);
        }
    }
    if (!ids.empty()) {
        context.put("connectedModels", ids);
        context.put("connectedAttributes", names);
    }
}

void VxBaseAttribute::unpackConnections(const VxPackContext& context)
{
    if (m_connectionType != kConnectionOutput) {
        return;
    }
    VxModelController* store = VxModelController::getInstance();

    // The single link of older files.
    std::uint32_t legacyId = 0;
    if (context.get(vxfield::connectedModelId, legacyId)) {
        std::shared_ptr<VxModel> target = store->getModel(legacyId);
        std::string attributeName;
        if (target && context.get(vxfield::attributeName, attributeName) && !attributeName.empty()) {
            // If the arrays below name the same link again, connect refuses the duplicate.
            connectFromData(target.get(), attributeName);
        }
    }

    std::vector<std::uint32_t> ids;
    context.get(vxfield::connectedModels, ids);
    std::vector<std::string> names;
    if (const msgpack::object* entry = context.find(vxfield::connectedAttributes)) {
        names = unpackStringVector(*entry);
    }
    if (names.size() < ids.size()) {
        log("[VxBaseAttribute] %s: %zu connected models but %zu attribute names, the rest are skipped", m_name->c_str(),
            ids.size(), names.size());
    }
    // Stops at the shorter list. An output limited to one connection keeps the last link that
    // resolves, since each new one replaces the former.
    for (std::size_t i = 0; i < ids.size() && i < names.size(); ++i) {
        std::shared_ptr<VxModel> target = store->getModel(ids[i]);
        if (target && !names[i].empty()) {
            connectFromData(target.get(), names[i]);
        }
    }
}

std::string makeLinkedAttributeName(const VxModel* model, const std::string& name)
{
    // For model 12 and "speed" this gives "vx_12_speed", the form linkedModel takes the id from.
    // The model must not be null.
    return "vx_" + std::to_string(model->id()) + "_" + name;
}

// ---------------------------------------------------------------------------
// Dictionary form

void VxBaseAttribute::initWithDictionary(const engine::__Dictionary* /*dictionary*/) {}

void VxBaseAttribute::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    if (dictionary == nullptr || m_connectionType != kConnectionOutput) {
        return;
    }
    VxModelController* store = VxModelController::getInstance();

    // The single link; 0 means none.
    std::uint32_t legacyId = 0;
    if (const engine::__String* idText = dictionaryText(dictionary, "connectedModelId")) {
        legacyId = idText->uintValue();
    }
    std::string attributeName;
    if (legacyId != 0 && dictionaryNonEmptyText(dictionary, "attributeName", attributeName)) {
        if (std::shared_ptr<VxModel> target = store->getModel(legacyId)) {
            connectFromData(target.get(), attributeName);
        }
    }

    // Every connection, index for index; elements that are no texts or no
    // numbers are skipped.
    engine::__Array* ids = arrayForKey(dictionary, "connectedModels");
    engine::__Array* names = arrayForKey(dictionary, "connectedAttributes");
    // Ids and names only make sense in pairs, so one array without the other is ignored; a single
    // link made above stays.
    if (ids == nullptr || names == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < ids->count() && i < names->count(); ++i) {
        auto* idText = dynamic_cast<engine::__String*>(ids->getObjectAtIndex(i));
        auto* name = dynamic_cast<engine::__String*>(names->getObjectAtIndex(i));
        std::uint32_t id = 0;
        if (idText == nullptr || name == nullptr || name->length() == 0 ||
            !engine::uintFromText(idText->getString(), id)) {
            continue;
        }
        if (std::shared_ptr<VxModel> target = store->getModel(id)) {
            connectFromData(target.get(), name->getString());
        }
    }
}

engine::__Dictionary* VxBaseAttribute::toDictionary() const
{
    return engine::__Dictionary::create();
}

engine::__Dictionary* VxBaseAttribute::connectionsToDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    if (m_connectionType != kConnectionOutput) {
        return dictionary;
    }
    engine::__Array* ids = engine::__Array::create();
    engine::__Array* names = engine::__Array::create();
    for (const VxBaseAttribute* peer : m_connections) {
        const VxModel* owner = peer->model();
        if (owner == nullptr) {
            continue;
        }
        // An empty id list marks the first peer that has an owner, which need not be the first
        // connection. That peer fills the single-link keys and also goes into the arrays.
        if (ids->count() == 0) {
            putDictionaryFormat(dictionary, "connectedModelId", "%d", static_cast<int>(owner->id()));
            putDictionaryText(dictionary, "attributeName", peer->name());
        }
        ids->addObject(engine::__String::createWithFormat("%u", owner->id()));
        names->addObject(engine::__String::create(peer->name()));
    }
    // With no owned peer the dictionary stays empty, so readers find no connection keys at all.
    if (ids->count() > 0) {
        dictionary->setObject(ids, "connectedModels");
        dictionary->setObject(names, "connectedAttributes");
    }
    return dictionary;
}
