#pragma once

#include "core/VxDictionaryForm.h"
#include "core/VxFieldKeys.h"
#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Dictionary.h"

#include <cstdint>
#include <memory>
#include <string>

// The id of a model reference's dictionary form: true when "value" holds a
// non-empty number text.
inline bool referencedIdFromDictionary(const engine::__Dictionary* dictionary, std::uint32_t& id)
{
    std::string text;
    return dictionaryNonEmptyText(dictionary, "value", text) && engine::uintFromText(text, id);
}

// An attribute whose value is another model, of class M or of its kind. It
// keeps the model alive, is listed among the model's referencing attributes
// while it refers to it, and is stored as the model's id under "value" in
// its owner's connections record, which is resolved once every model exists.
template <typename M>
class VxBaseAttributeModel : public VxAttribute {
public:
    ~VxBaseAttributeModel() override
    {
        if (m_value) {
            m_value->removeReferencingAttribute(this);
        }
    }

    // The base keys and, with a model referred to, "value".
    void collectKeys() override
    {
        VxAttribute::collectKeys();
        if (m_value) {
            addCollectedKeyName("value");
        }
    }
    // The base connections and, with a model referred to, its id as "value".
    void packConnections(VxPackContext& context) override
    {
        VxAttribute::packConnections(context);
        if (m_value) {
            context.put("value", m_value->id());
        }
    }
    // The base connections, then the model of the id under "value" (0 when
    // absent) when it is of M's kind; anything else empties the reference.
    void unpackConnections(const VxPackContext& context) override
    {
        VxAttribute::unpackConnections(context);
        std::uint32_t id = 0;
        context.get(vxfield::value, id);
        changeReference(modelKindCast<M>(VxModelController::getInstance()->getModel(id)));
    }

    // The base connections, then, when "value" holds a number, the model of
    // that id when it is of M's kind (anything else empties the reference).
    // A missing, empty or malformed "value" keeps the reference.
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override
    {
        VxAttribute::initConnectionsWithDictionary(dictionary);
        std::uint32_t id = 0;
        if (referencedIdFromDictionary(dictionary, id)) {
            changeReference(modelKindCast<M>(VxModelController::getInstance()->getModel(id)));
        }
    }
    // The base connections and, with a model referred to, "value": its id
    // as "%u".
    engine::__Dictionary* connectionsToDictionary() const override
    {
        engine::__Dictionary* dictionary = VxAttribute::connectionsToDictionary();
        if (m_value) {
            putDictionaryFormat(dictionary, "value", "%u", m_value->id());
        }
        return dictionary;
    }
    void collectHeldModels(std::vector<VxModel*>& models) const override
    {
        if (m_value) {
            models.push_back(m_value.get());
        }
    }
    void releaseHeldModels() override { changeReference(nullptr); }

    std::shared_ptr<M> value() const { return m_value; }
    // Refers to another model (or to none); notifies unless silent, and only
    // when the reference changes.
    void setValue(const std::shared_ptr<M>& model, bool silent)
    {
        if (changeReference(model) && !silent) {
            notifyChanged(kValueChanged);
        }
    }

protected:
    VxBaseAttributeModel(const std::string& name, VxModel* model) : VxAttribute(name, model, 0) {}
    // A copy refers to the source's model.
    VxBaseAttributeModel(const std::string& name, VxModel* model, const VxBaseAttributeModel& source)
        : VxAttribute(name, model, source)
    {
        changeReference(source.m_value);
    }

    // Leaves the old model's referencing attributes and joins the new one's.
    // False when the model is the one referred to already.
    bool changeReference(const std::shared_ptr<M>& model)
    {
        if (model == m_value) {
            return false;
        }
        if (m_value) {
            m_value->removeReferencingAttribute(this);
        }
        m_value = model;
        if (m_value) {
            m_value->addReferencingAttribute(this);
        }
        return true;
    }
    // Refers to a deep copy of the model instead, registered when the model
    // is (the copies of animation and shape references). A model whose copy
    // is being made already (a cycle back to it) stays shared.
    void referToClone()
    {
        if (m_value && !VxModel::isBeingCloned(m_value.get())) {
            changeReference(std::static_pointer_cast<M>(m_value->cloneShared()));
        }
    }

private:
    std::shared_ptr<M> m_value;
};
