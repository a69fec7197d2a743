#pragma once

#include "core/VxMessagePackInterface.h"
#include "core/VxModelMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class __Dictionary;
} // namespace engine

class VxAnimationCurve;
class VxModel;

// The connection role of an attribute. A connection always joins one input
// and one output; only the output stores it in the model files.
enum VxAttributeConnectionType : std::int32_t {
    kConnectionNone = 0,   // a plain setting, never connected
    kConnectionInput = 1,  // an input port, the target of connections
    kConnectionOutput = 2, // an output port
};

// What an attribute reports to its owner. No attribute sends 2.
enum VxAttributeChange : std::int32_t {
    kValueChanged = 0,       // the value or the name changed
    kConnectionsChanged = 1, // a connection was made or removed
    kOverriddenChanged = 3,  // the overridden flag was set while copying
    kAttached = 4,           // attached to a model held by a shared pointer
    kDetached = 5,           // detached from a model held by a shared pointer
};

// The root of every attribute: a named value owned by one model, with its
// connection role, its connections to attributes of other models and change
// notification towards its owner. Every created attribute is a VxAttribute
// or one of its subclasses.
class VxBaseAttribute : public VxMessagePackInterface {
public:
    // Every attribute lives in the model memory.
    VX_MODEL_MEMORY_OPERATORS

    // Attaches to the model (when given) at the end of its attribute list; a
    // name the model already uses throws the model's std::logic_error.
    VxBaseAttribute(const std::string& name, VxModel* model, int variable);
    ~VxBaseAttribute() override;
    VxBaseAttribute(const VxBaseAttribute&) = delete;
    VxBaseAttribute& operator=(const VxBaseAttribute&) = delete;

    // Adds "overridden"; an output with a connection also adds the keys of
    // its connections.
    void collectKeys() override;
    // Writes "overridden".
    void packAttributes(VxPackContext& context) override;
    // Reads "overridden" (a Boolean) when present.
    void unpackAttributes(const VxPackContext& context) override;
    // Outputs write "connectedModels" and "connectedAttributes".
    void packConnections(VxPackContext& context) override;
    // Outputs read their connections and make them silently.
    void unpackConnections(const VxPackContext& context) override;

    virtual std::string className() const;
    virtual std::uint32_t typeHash() const;
    // A copy of this attribute with a new name for the given owner (attached
    // to it when given).
    virtual VxBaseAttribute* clone(const std::string& name, VxModel* model) const = 0;
    // A copy under the same name for another owner.
    virtual VxBaseAttribute* cloneForModel(VxModel* model) const;
    // A copy under a new name for the same owner.
    virtual VxBaseAttribute* cloneWithName(const std::string& name) const;
    // The dictionary form (see VxModel): the value (nothing in the base).
    // Readers tolerate a null dictionary, missing keys and malformed texts;
    // writers return a new autoreleased dictionary.
    virtual void initWithDictionary(const engine::__Dictionary* dictionary);
    // Outputs connect silently to the input named by "connectedModelId" and
    // "attributeName", then to those of "connectedModels" and
    // "connectedAttributes".
    virtual void initConnectionsWithDictionary(const engine::__Dictionary* dictionary);
    // An empty dictionary in the base.
    virtual engine::__Dictionary* toDictionary() const;
    // Outputs write their first connection as "connectedModelId" ("%d") and
    // "attributeName", and every connection in "connectedModels" ("%u"
    // texts) and "connectedAttributes".
    virtual engine::__Dictionary* connectionsToDictionary() const;
    // The owner, or null while detached.
    virtual VxModel* model() const;
    // The curves of a state (none in the base).
    virtual std::vector<VxAnimationCurve*> animations(std::int32_t state) const;
    // Replaces the curves of a state, taking ownership (nothing in the base).
    virtual void setAnimations(const std::vector<VxAnimationCurve*>& curves, std::int32_t state);
    // The model named by a linked name "vx_<id>_<name>", or empty.
    virtual std::shared_ptr<VxModel> linkedModel() const;
    // The models this attribute keeps alive (a model reference's value);
    // none in the base.
    virtual void collectHeldModels(std::vector<VxModel*>& models) const;
    // Lets go of the models this attribute keeps alive, silently. The store
    // does so for models that only a cycle of references keeps alive once
    // it forgets them.
    virtual void releaseHeldModels();
    // Passes (this, kind) to the owner's attributeChanged when there is one.
    virtual void notifyChanged(VxAttributeChange kind);

    static std::uint32_t staticTypeHash();

    // Attaches to another owner, or detaches with null.
    void setModel(VxModel* model);
    const std::string& name() const { return *m_name; }
    // Renames; a name the owner already uses throws std::logic_error.
    void setName(const std::string& name, bool silent);
    int variable() const { return m_variable; }
    // The flag as declared by a model file (no notice).
    void setVariable(int variable) { m_variable = variable; }

    VxAttributeConnectionType connectionType() const { return m_connectionType; }
    // A new role drops every connection first.
    void setConnectionType(VxAttributeConnectionType type, bool silent);
    const std::vector<VxBaseAttribute*>& connections() const { return m_connections; }
    void connect(VxBaseAttribute* other, bool silent);
    void disconnect(VxBaseAttribute* other, bool silent);
    void disconnectAll(bool silent);
    bool isConnectedTo(const VxBaseAttribute* other) const;

    bool allowsMultipleConnections() const { return m_allowsMultipleConnections; }
    void setAllowsMultipleConnections(bool allows) { m_allowsMultipleConnections = allows; }
    bool overridable() const { return m_overridable; }
    void setOverridable(bool overridable) { m_overridable = overridable; }
    bool overridden() const { return m_overridden; }
    void setOverridden(bool overridden) { m_overridden = overridden; }

protected:
    // The copy construction every clone starts with: role, flags and the
    // source's connections that this copy may share.
    VxBaseAttribute(const std::string& name, VxModel* model, const VxBaseAttribute& source);

private:
    bool acceptsConnection(const VxBaseAttribute* other) const;
    void connectFromData(VxModel* target, const std::string& attributeName);

    // Kept in the program's name table: equal names share one text.
    const std::string* m_name;
    VxModel* m_model = nullptr;
    int m_variable = 0;
    VxAttributeConnectionType m_connectionType = kConnectionNone;
    std::vector<VxBaseAttribute*> m_connections;
    bool m_allowsMultipleConnections = true;
    bool m_overridable = false;
    bool m_overridden = false;
};

// "vx_" + the model's id in decimal + "_" + name: the name of a per-instance
// attribute that overrides the attribute of that name of that model.
std::string makeLinkedAttributeName(const VxModel* model, const std::string& name);
