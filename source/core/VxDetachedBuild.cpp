/*
 * Nests builds per thread by saving the outer build and log capture, then restoring both on
 * destruction.
 */
#include "core/VxDetachedBuild.h"

#include "core/VxLog.h"

VxDetachedBuild::VxDetachedBuild() : m_outer(s_current), m_outerCapture(captureLogLines(&m_logLines))
{
    s_current = this;
}

VxDetachedBuild::~VxDetachedBuild()
{
    captureLogLines(m_outerCapture);
    s_current = m_outer;
}

std::uint32_t VxDetachedBuild::takeId()
{
    // The second call makes this 2 and refuses the build.
    if (++m_idsTaken > 1) {
        m_refused = true;
    }
    return 0;
}
