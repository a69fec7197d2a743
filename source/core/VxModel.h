#pragma once

#include "core/VxMessagePackInterface.h"
#include "core/VxModelAllocator.h"
#include "core/VxModelMemory.h"
#include "core/VxPointerList.h"
#include "core/attributes/VxBaseAttribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class __Dictionary;
} // namespace engine

class VxAttributeString;
class VxModel;
class VxModelComponent;
class VxModelConsumer;
class VxModelEntityAsset;
class VxModelSdk;
class VxModelSkeleton;

// A list of models that models keep, such as their children: in the model
// memory, as the models are. A game's lists are made all at once while it
// loads; from the general heap they would mostly land on fresh pages.
using VxModelList = std::vector<std::shared_ptr<VxModel>, VxModelAllocator<std::shared_ptr<VxModel>>>;

// The cast a typed query uses: exactly the class, or the class and its
// subclasses (the kind tree).
enum VxModelCastMode { kExactCast, kKindCast };

// The base of every model: an id unique in the model store, a "Name", an
// ordered list of owned attributes, shared children, weak parents, listeners
// and a weak reference to itself (models always live in shared pointers).
// Every concrete class provides the identity operations and clone.
class VxModel : public VxMessagePackInterface {
public:
    // Every model lives in the model memory.
    VX_MODEL_MEMORY_OPERATORS

    // A model with the next id of the store's counter and the attribute
    // "Name" holding the name.
    explicit VxModel(const std::string& name);
    // A copy with a new id and a clone of every attribute the source owns.
    // Children, parents, listeners and referring attributes are not copied.
    VxModel(const VxModel& source);
    ~VxModel() override;
    VxModel& operator=(const VxModel&) = delete;

    // Adds "id", "Class Name", "children" (with children) and every
    // attribute's keys and name to the collected key names.
    void collectKeys() override;
    // Writes "id", "Class Name" and one nested record per attribute.
    void packAttributes(VxPackContext& context) override;
    // Reads "id" (4294967295 when absent) and every attribute's record.
    void unpackAttributes(const VxPackContext& context) override;
    // Writes "id", the attributes' connection records and "children".
    void packConnections(VxPackContext& context) override;
    // Reads the attributes' connection records and adds the "children"
    // found in the store, silently.
    void unpackConnections(const VxPackContext& context) override;

    virtual std::string className() const;
    virtual std::uint32_t typeHash() const;

    // The older text-keyed dictionary form (plain names as keys, values as
    // texts, arrays and nested dictionaries). Readers tolerate a null
    // dictionary, missing keys and values of the wrong kind: the field keeps
    // its value. Writers return a new autoreleased dictionary.
    //
    // Sets the id from "id" ("%u"; kept when absent or not a number), then
    // passes each attribute the dictionary under its name.
    virtual void initWithDictionary(const engine::__Dictionary* dictionary);
    // Passes each attribute the dictionary under its name, then adds the
    // models of "children" (ids as texts) found in the store, silently.
    virtual void initConnectionsWithDictionary(const engine::__Dictionary* dictionary);
    // "id", "className" and each attribute's non-empty dictionary under its
    // name.
    virtual engine::__Dictionary* toDictionary() const;
    // "id", each attribute's non-empty connections dictionary under its name
    // and, with children, "children": their ids as texts.
    virtual engine::__Dictionary* connectionsToDictionary() const;

    virtual std::vector<VxBaseAttribute*> attributes() const;
    // The attributes the model owns, in order: what is written and read,
    // whatever list attributes() presents.
    using AttributeList = std::vector<VxBaseAttribute*, VxModelAllocator<VxBaseAttribute*>>;
    const AttributeList& storedAttributes() const { return m_attributeList; }
    // Ask the processor to begin fetching the attribute list's memory, or
    // that of the attributes it lists (once the list has arrived); change
    // nothing.
    void prefetchAttributeList() const;
    void prefetchAttributes() const;
    virtual std::size_t attributeCount() const;
    // Called by an attribute of this model when it changes: tells the
    // listeners, then the store.
    virtual void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind);
    // Adds the source's children, cloned (deep) or shared.
    virtual void copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent);
    virtual std::shared_ptr<VxModel> clone(bool deep, bool registerCopy) = 0;
    // True for the type hash of the class or of one of its bases.
    virtual bool isKindOf(std::uint32_t typeHash) const;
    virtual void childAdded(const std::shared_ptr<VxModel>& child);
    virtual void childRemoved(const std::shared_ptr<VxModel>& child);
    virtual void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren);
    // Adds the models it holds besides its children and its attributes'
    // models (a screen's list of its objects, which are among its children
    // too): the store counts them when it frees models that only hold each
    // other. None by default.
    virtual void collectFurtherHeldModels(std::vector<VxModel*>& models) const;

    static std::uint32_t staticTypeHash();

    // The most levels a tree of children may have, its top model included.
    static constexpr std::uint32_t kMaxNestingLevels = 4096;

    // Identity and ownership.
    void setSelfReference(const std::weak_ptr<VxModel>& self) { m_selfReference = self; }
    std::shared_ptr<VxModel> sharedFromThis() const { return m_selfReference.lock(); }
    // How many shared pointers own the model.
    long ownerCount() const { return m_selfReference.use_count(); }
    std::uint32_t id() const { return m_id; }
    void setId(std::uint32_t id);
    // The "Name" text; empty when the model has no "Name".
    const std::string& name() const;
    void setName(const std::string& name);

    // Attributes. A negative index or one past the end appends.
    void addAttribute(VxBaseAttribute* attribute, int index = -1);
    // Takes the attribute out of the list and detaches it; the caller then
    // owns it.
    void removeAttribute(VxBaseAttribute* attribute);
    VxBaseAttribute* attribute(const std::string& name) const;
    VxBaseAttribute* attributeAt(std::size_t index) const;
    int attributeIndex(const VxBaseAttribute* attribute) const;
    bool hasAttribute(const std::string& name) const;
    // Told by an attribute of this model that its name changed.
    void attributeRenamed(const std::string& from, const std::string& to);
    // The attributes that refer to this model, in the order they began to;
    // adding and removing one takes the same time however many there are.
    void addReferencingAttribute(VxBaseAttribute* attribute);
    void removeReferencingAttribute(VxBaseAttribute* attribute);
    std::vector<VxBaseAttribute*> referringAttributes() const { return m_referringAttributes.items(); }

    // Children and parents. Silent suppresses this model's change
    // notification, not the child callbacks. A child that would make a cycle
    // (the model itself or one of its ancestors), or that would make the
    // children nest deeper than kMaxNestingLevels, is refused with a log line.
    void insertChild(const std::shared_ptr<VxModel>& child, std::uint32_t index, bool silent);
    void addChild(const std::shared_ptr<VxModel>& child, bool silent);
    void removeChild(const std::shared_ptr<VxModel>& child, bool silent);
    void removeAllChildren(bool silent);
    void addParent(const std::shared_ptr<VxModel>& parent, bool silent);
    void removeParent(const std::shared_ptr<VxModel>& parent, bool silent);
    bool hasChild(const VxModel* child, bool recursive) const;
    bool hasChild(const std::shared_ptr<VxModel>& child, bool recursive) const
    {
        return hasChild(child.get(), recursive);
    }
    // Its position, or the number of children when it is not a child.
    std::uint32_t childIndex(const std::shared_ptr<VxModel>& child) const;
    const VxModelList& children() const { return m_childList; }
    bool hasParent(const VxModel* model) const;
    std::shared_ptr<VxModel> parent() const;
    std::vector<std::shared_ptr<VxModel>> parents() const;

    // Listeners and notification. Listeners are told in the order they
    // were added; adding and removing one takes the same time however many
    // listen (every entity built on the model does).
    void addListener(VxModelConsumer* listener);
    void removeListener(VxModelConsumer* listener);
    void notifyChanged();

    // Registers a copy with the store when the model it was copied from is
    // registered.
    static void registerCloneOf(const std::shared_ptr<VxModel>& copy, const VxModel& source);
    // A deep copy, registered when this model is: clone(true, true).
    std::shared_ptr<VxModel> cloneShared() { return clone(true, true); }
    // True while a copy of the model is being made on this thread (its
    // attributes or its children are being copied). A copy that meets such a
    // model again, through a reference or a child, shares it instead of
    // cloning it once more: a cycle of models would never end.
    static bool isBeingCloned(const VxModel* model);

    // Typed queries over a model class T (core/VxModelCast.h): the first
    // live parent, the children, the first child and the first parent that
    // the cast to T accepts.
    template <typename T, VxModelCastMode Mode = kExactCast>
    std::shared_ptr<T> findParentOfClass() const;
    template <typename T, VxModelCastMode Mode = kExactCast>
    std::vector<std::shared_ptr<T>> childrenOfClass() const;
    template <typename T, VxModelCastMode Mode = kExactCast>
    std::shared_ptr<T> firstChildOfClass() const;
    template <typename T, VxModelCastMode Mode = kExactCast>
    std::shared_ptr<T> parentAs() const;
    // The screen's object list (below), each cast; the ones accepted, in
    // list order.
    template <typename T, VxModelCastMode Mode = kExactCast>
    std::vector<std::shared_ptr<T>> objectsOfClass() const;
    // The object children of a screen model in the order they were added;
    // empty for any other model (defined with VxBaseModelScreen).
    std::vector<std::shared_ptr<VxModel>> screenObjectList() const;

    // The children that are exactly asset entities, the first of them (a
    // sub-scene's root entity) and the first child that is exactly a
    // skeleton (defined with VxModelSubScene).
    std::vector<std::shared_ptr<VxModelEntityAsset>> entityAssetChildren() const;
    std::shared_ptr<VxModelEntityAsset> firstEntityAssetChild() const;
    std::shared_ptr<VxModelSkeleton> firstSkeletonChild() const;
    // The children that are component models (of any component class), in
    // child order (defined with VxModelComponent).
    std::vector<std::shared_ptr<VxModelComponent>> childComponents() const;
    // The first SDK child whose "Platform", "GroupId" and "SdkId" equal the
    // three texts exactly, or empty (defined with VxModelSdk).
    std::shared_ptr<VxModelSdk> findSdkChild(const std::string& platform, const std::string& groupId,
                                             const std::string& sdkId) const;

private:
    void purgeParents();
    template <typename Call>
    void tellListeners(Call call);
    // True when the child must not join this model (itself or an ancestor,
    // or a link that nests the children too deep).
    bool refusesChild(VxModel* child);
    // True when the model is this one or one of its ancestors.
    bool isSelfOrAncestor(const VxModel* model) const;
    // True when the model is in the child list.
    bool holdsChild(const VxModel* child) const;
    // The levels above and the model (1 for a model without parents), and
    // the model and the levels below (1 for a model without children). Both
    // are kept as caches that a change of links marks stale: a stale height
    // makes every ancestor's stale, a stale depth every descendant's.
    std::uint32_t depth();
    std::uint32_t height();
    void heightChanged();
    void depthChanged();
    // Called after a link between this model and the child is made or undone.
    void linkChanged(VxModel* child);

    std::weak_ptr<VxModel> m_selfReference;
    VxAttributeString* m_nameAttribute = nullptr;
    std::uint32_t m_id = 0;
    AttributeList m_attributeList;
    // The attributes named like a record's own fields ("id", "children"):
    // while there are none, a record that holds only those fields has
    // nothing for any attribute.
    std::uint32_t m_fieldNamedAttributes = 0;
    // Made while the models are linked, one per linked model, in model
    // memory like the model: from the general heap they would mostly land
    // on fresh pages.
    std::vector<std::weak_ptr<VxModel>, VxModelAllocator<std::weak_ptr<VxModel>>> m_parentList;
    VxPointerList<VxBaseAttribute> m_referringAttributes;
    VxModelList m_childList;
    // The children of m_childList, for membership tests, once the list has
    // grown longer than a quick scan (kChildScanLimit); empty until then.
    std::unordered_set<const VxModel*, std::hash<const VxModel*>, std::equal_to<const VxModel*>,
                       VxModelAllocator<const VxModel*>>
        m_childSet;
    VxPointerList<VxModelConsumer> m_listenerList;
    std::uint32_t m_depth = 1;
    std::uint32_t m_height = 1;
    bool m_depthStale = false;
    bool m_heightStale = false;
};

#include "core/VxModelCast.h"
