/*
 * Creates the single bridge on the first call and never deletes it.
 */
#include "player/services/VxAdsBridge.h"

VxAdsBridge* VxAdsBridge::getInstance()
{
    static VxAdsBridge* instance = new VxAdsBridge();
    return instance;
}
