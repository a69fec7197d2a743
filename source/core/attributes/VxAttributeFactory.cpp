#include "core/attributes/VxAttributeFactory.h"

#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeAnimation.h"
#include "core/attributes/VxAttributeAsset.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeDouble.h"
#include "core/attributes/VxAttributeEntity.h"
#include "core/attributes/VxAttributeEntityAsset.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeGradient.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeMesh.h"
#include "core/attributes/VxAttributeObject.h"
#include "core/attributes/VxAttributeObjectAsset.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeShape.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeSound.h"
#include "core/attributes/VxAttributeSprite.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeUInt.h"
#include "core/attributes/VxAttributeVector3D.h"

namespace {

struct VxAttributeMaker {
    const char* className;
    VxBaseAttribute* (*make)(const std::string& name, VxModel* owner);
};

#define VX_ATTRIBUTE_MAKER(Class)                                                                                      \
    {                                                                                                                  \
#Class, [](const std::string& name, VxModel* owner) -> VxBaseAttribute* { return new Class(name, owner); }     \
    }

// The classes a model file may declare, in the order they are compared.
const VxAttributeMaker kAttributeMakers[] = {
    VX_ATTRIBUTE_MAKER(VxAttributeAnimation),   VX_ATTRIBUTE_MAKER(VxAttributeAsset),
    VX_ATTRIBUTE_MAKER(VxAttributeColor),       VX_ATTRIBUTE_MAKER(VxAttributeEntity),
    VX_ATTRIBUTE_MAKER(VxAttributeEntityAsset), VX_ATTRIBUTE_MAKER(VxAttributeInt),
    VX_ATTRIBUTE_MAKER(VxAttributeUInt),        VX_ATTRIBUTE_MAKER(VxAttributeBool),
    VX_ATTRIBUTE_MAKER(VxAttributeFloat),       VX_ATTRIBUTE_MAKER(VxAttributeDouble),
    VX_ATTRIBUTE_MAKER(VxAttributeGradient),    VX_ATTRIBUTE_MAKER(VxAttributeMesh),
    VX_ATTRIBUTE_MAKER(VxAttributeObject),      VX_ATTRIBUTE_MAKER(VxAttributeObjectAsset),
    VX_ATTRIBUTE_MAKER(VxAttributePoint),       VX_ATTRIBUTE_MAKER(VxAttributeRect),
    VX_ATTRIBUTE_MAKER(VxAttributeShape),       VX_ATTRIBUTE_MAKER(VxAttributeSize),
    VX_ATTRIBUTE_MAKER(VxAttributeSound),       VX_ATTRIBUTE_MAKER(VxAttributeSprite),
    VX_ATTRIBUTE_MAKER(VxAttributeString),      VX_ATTRIBUTE_MAKER(VxAttributeStringList),
    VX_ATTRIBUTE_MAKER(VxAttributeVector3D),    VX_ATTRIBUTE_MAKER(VxAttribute),
};

#undef VX_ATTRIBUTE_MAKER

} // namespace

VxBaseAttribute* createAttribute(const std::string& className, const std::string& name, VxModel* owner)
{
    if (className.empty()) {
        return nullptr;
    }
    for (const VxAttributeMaker& maker : kAttributeMakers) {
        if (className == maker.className) {
            return maker.make(name, owner);
        }
    }
    return nullptr;
}
