#include "core/VxLog.h"

int main()
{
    log("[main] vxplayer starting");
    return 0;
}
