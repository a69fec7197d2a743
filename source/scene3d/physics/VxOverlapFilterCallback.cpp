#include "scene3d/physics/VxOverlapFilterCallback.h"

bool VxOverlapFilterCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    if (proxy0 == nullptr || proxy1 == nullptr) {
        return false;
    }
    return (proxy1->m_collisionFilterMask & proxy0->m_collisionFilterGroup) != 0 &&
           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
}
