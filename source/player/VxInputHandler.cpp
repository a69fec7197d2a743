/*
 * Keeps one input handler, made on first use and again after being destroyed.
 */
#include "player/VxInputHandler.h"

namespace {

VxInputHandler* s_instance = nullptr;

} // namespace

VxInputHandler* VxInputHandler::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new VxInputHandler();
    }
    return s_instance;
}

void VxInputHandler::destroyInstance()
{
    VxInputHandler* instance = s_instance;
    // Cleared before the delete, so the destructor's check no longer matches.
    s_instance = nullptr;
    delete instance;
}

VxInputHandler::~VxInputHandler()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}
