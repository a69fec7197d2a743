#include "core/VxPlayerHooks.h"

VxPlayerHooks& VxPlayerHooks::instance()
{
    static VxPlayerHooks hooks;
    return hooks;
}
