#pragma once

#include "engine/math/Vec2.h"
#include "player/input/VxMouseHandler.h"
#include "player/interface/VxPObjectTouchHandler.h"

#include <set>

// The record of the pointer: whether a touch is down, where it began and
// where it is, where the mouse is and which mouse buttons are held, for game
// scripts and components to poll at any time. Positions are in window units
// with y growing downwards from the top edge. One instance at a time, made
// on first use with its listeners at priority 1; the launch replaces it with
// a fresh one. Main thread only.
class VxInputHandler : public VxPObjectTouchHandler, public VxMouseHandler {
public:
    static VxInputHandler* getInstance();
    // Deletes the instance (its listeners leave the dispatcher) and forgets it.
    static void destroyInstance();

    ~VxInputHandler() override;

    bool hasTouch() const { return m_hasTouch; }
    const engine::Vec2& startTouchPosition() const { return m_startTouchPosition; }
    const engine::Vec2& currentTouchPosition() const { return m_currentTouchPosition; }
    const engine::Vec2& mousePosition() const { return m_mousePosition; }
    std::set<int> pressedMouseButtons() const { return m_pressedMouseButtons; }
    bool isMouseButtonPressed(int button) const { return m_pressedMouseButtons.count(button) != 0; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseDown(engine::EventMouse* event) override;
    void onMouseUp(engine::EventMouse* event) override;
    void onMouseMove(engine::EventMouse* event) override;

private:
    VxInputHandler() = default;

    bool m_hasTouch = false;
    engine::Vec2 m_startTouchPosition;
    engine::Vec2 m_currentTouchPosition;
    std::set<int> m_pressedMouseButtons;
    engine::Vec2 m_mousePosition;
};
