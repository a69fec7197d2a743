#pragma once

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

namespace playertest {

// The fixture Base with a window of the given size (1136 × 640 unless told)
// whose design resolution fits it exactly, set on the director for the
// test. Derived fixtures set up after it and tear down before it.
template <typename Base = testing::Test>
class VxWindowFixture : public Base {
protected:
    explicit VxWindowFixture(float width = 1136.0f, float height = 640.0f) : m_width(width), m_height(height) {}

    void SetUp() override
    {
        Base::SetUp();
        m_view = new engine::GLView();
        m_view->setFrameSize(m_width, m_height);
        m_view->setDesignResolutionSize(m_width, m_height, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(m_view);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
        Base::TearDown();
    }

    engine::GLView* m_view = nullptr;

private:
    float m_width;
    float m_height;
};

} // namespace playertest
