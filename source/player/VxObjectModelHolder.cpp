/*
 * Ties a share in a button model to an autoreleased engine object.
 */
#include "player/VxObjectModelHolder.h"

#include "models/VxModelObjectButton.h"

VxObjectModelHolder::VxObjectModelHolder(const std::shared_ptr<VxModelObjectButton>& model) : m_model(model)
{
    // Whoever keeps the holder must retain it before the pool drains.
    autorelease();
}

VxObjectModelHolder::~VxObjectModelHolder() = default;
