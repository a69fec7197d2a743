/*
 * Keeps one model under two pointer types, the button one possibly empty.
 */
#include "player/interface/VxObjectModelHolder.h"

#include "core/VxModelCast.h"
#include "models/buttons/VxModelObjectButton.h"

VxObjectModelHolder::VxObjectModelHolder(const std::shared_ptr<VxModelObjectButton>& model)
    : m_model(model), m_objectModel(model)
{
    // Whoever makes the holder owns no reference; it lives on only if something retains it.
    autorelease();
}

VxObjectModelHolder::VxObjectModelHolder(const std::shared_ptr<VxModelObject>& model)
    : m_model(modelKindCast<VxModelObjectButton>(model)), m_objectModel(model)
{
    autorelease();
}

VxObjectModelHolder::~VxObjectModelHolder() = default;
