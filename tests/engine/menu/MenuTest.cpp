/*
 * Drives menus with synthetic SDL mouse events and checks which items and touch listeners react,
 * and in what order. An event passes through SDLInput and the view to the director's event
 * dispatcher, which offers the touch to the menu and to the extra listeners a test adds. Handlers
 * write to a shared log, so one comparison covers both what ran and its sequence. The touch tests
 * build the menu under root and then call root->onEnter() before pressing.
 */
#include "engine/menu/Menu.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SDLInput.h"
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A target with a menu handler, as screens bind their buttons.
class Target : public Ref {
public:
    // Keeps the sender, so a test can check both the number of calls and which item made them.
    void onPress(Ref* sender) { presses.push_back(sender); }
    std::vector<Ref*> presses;
};

// A 100 × 50 image.
Node* image()
{
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    return node;
}

// A design area of 1136 × 640 shown at one frame unit per design unit, so
// window x equals design x and window y is 640 minus design y.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new GLView();
        view->setFrameSize(1136, 640);
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
        root = Node::create();
        // Holds a reference of the fixture's own, given back in TearDown, so root does not depend
        // on the autorelease pool.
        root->retain();
    }

    void TearDown() override
    {
        // The tree has to leave the running state before its last reference may go. Tests that
        // never enter it skip this.
        if (root->isRunning())
            root->onExit();
        root->release();
        // Fixed-priority listeners belong to no node, so they do not go away with the tree. The
        // dispatcher outlives the fixture, and the callbacks capture this, so they must be removed
        // here.
        for (EventListener* listener : fixedListeners)
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        // Cleared before the view is released, so pooled objects are let go while the view still
        // exists.
        pool.clear();
        view->release();
    }

    // A menu with one item centred at (200, 300): it covers x 150 to 250, y 275 to 325.
    MenuItemSprite* addMenu(bool blockTouch)
    {
        menu = Menu::create(blockTouch);
        normal = image();
        selectedImage = image();
        disabled = image();
        MenuItemSprite* item = MenuItemSprite::create(normal, selectedImage, disabled);
        item->setPosition(200, 300);
        // Logs through the fixture, which lets activation be ordered against the extra listeners.
        item->setCallback([this](Ref*) { log.push_back("activated"); });
        menu->addChild(item);
        root->addChild(menu);
        return item;
    }

    void addFixedListener(const std::string& name, int priority)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch; without that the listener would not receive the
        // matching end.
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name + " began");
            return true;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        // Lower numbers run first, and the menu falls between -1 and 1.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
        fixedListeners.push_back(listener);
    }

    // Flips y back to window coordinates: design y 300 is sent as window y 340.
    void press(int x, int y) { send(testsupport::mouseButtonEvent(SDL_BUTTON_LEFT, true, x, 640 - y)); }
    void move(int x, int y) { send(testsupport::mouseMotionEvent(x, 640 - y)); }
    void release(int x, int y) { send(testsupport::mouseButtonEvent(SDL_BUTTON_LEFT, false, x, 640 - y)); }
    void send(const SDL_Event& event)
    {
        input.handleEvent(event, *view, *Director::getInstance()->getEventDispatcher());
    }

    AutoreleasePool pool;
    GLView* view = nullptr;
    SDLInput input;
    Node* root = nullptr;
    Menu* menu = nullptr;
    // Plain pointers without a reference; the item keeps the images alive while it uses them.
    Node* normal = nullptr;
    Node* selectedImage = nullptr;
    Node* disabled = nullptr;
    std::vector<EventListener*> fixedListeners;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(MenuTest, ItemFollowsTheTouchAndActivatesWhenItEndsOverIt)
{
    MenuItemSprite* item = addMenu(false);
    root->onEnter();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selectedImage->isVisible());

    press(200, 300);
    // Pressing selects the item but does not activate it; that waits for the release.
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(selectedImage->isVisible());
    EXPECT_FALSE(normal->isVisible());
    move(300, 300); // leaves the item
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    // The touch stays with the item after leaving it, so coming back selects it again. (240, 320)
    // is just inside its top right corner.
    move(240, 320); // back over it
    EXPECT_TRUE(item->isSelected());
    release(240, 320);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(log, Log{"activated"});

    log.clear();
    // Starts inside, near the lower left corner, and ends outside, so the press is cancelled
    // without a callback.
    press(160, 280);
    move(100, 100);
    release(100, 100);
    EXPECT_EQ(log, Log{});
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, DisabledItemNeverCallsItsTarget)
{
    MenuItemSprite* item = addMenu(false);
    Target target;
    // Replaces the logging callback from addMenu, so activations are counted in target.presses.
    item->setTarget(&target, CC_MENU_SELECTOR(Target::onPress));
    root->onEnter();

    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    press(200, 300);
    EXPECT_FALSE(item->isSelected());
    release(200, 300);
    // Calling activate() directly must respect the disabled state as well, not just the touch
    // path.
    item->activate();
    EXPECT_TRUE(target.presses.empty());

    item->setEnabled(true);
    press(200, 300);
    release(200, 300);
    // Exactly one entry, and the sender passed on is the item itself.
    EXPECT_EQ(target.presses, std::vector<Ref*>{item});
}

TEST_F(MenuTest, TheLaterBindingWins)
{
    MenuItem* item = MenuItem::create();
    Target target;
    int callbacks = 0;
    item->setTarget(&target, CC_MENU_SELECTOR(Target::onPress));
    item->setCallback([&](Ref*) { ++callbacks; });
    // No menu or touch is needed here, since activate() runs the current binding directly.
    item->activate();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(target.presses.empty());

    item->setTarget(&target, CC_MENU_SELECTOR(Target::onPress));
    item->activate();
    // Still 1, so the callback was dropped when the target was bound again; the two bindings do
    // not add up.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(target.presses.size(), 1u);
}

TEST_F(MenuTest, BlockTouchMenuSwallowsOnlyTheTouchesItClaims)
{
    addMenu(true);
    addFixedListener("first", 1);
    addFixedListener("second", 2);
    addFixedListener("early", -1);
    root->onEnter();

    press(200, 300); // on the item: the menu claims and swallows
    release(200, 300);
    // The listener at -1 runs before the menu and keeps its claim. The menu then swallows the
    // touch, so the listeners at 1 and 2 hear nothing.
    EXPECT_EQ(log, (Log{"early began", "early ended", "activated"}));

    log.clear();
    press(600, 600); // off the item: the menu lets it through
    release(600, 600);
    // The listeners run in priority order, not in the order they were added, and the begin phase
    // finishes before the end phase starts.
    EXPECT_EQ(log, (Log{"early began", "first began", "second began", "early ended", "first ended", "second ended"}));
}

TEST_F(MenuTest, MenuWithoutBlockTouchSharesTheTouch)
{
    addMenu(false);
    addFixedListener("first", 1);
    addFixedListener("second", 2);
    root->onEnter();

    press(200, 300);
    release(200, 300);
    // The menu still claims the touch and activates, ahead of the positive priorities, but passes
    // the touch on.
    EXPECT_EQ(log, (Log{"first began", "second began", "activated", "first ended", "second ended"}));
}

TEST_F(MenuTest, HiddenMenusAndItemsClaimNothing)
{
    MenuItemSprite* item = addMenu(true);
    addFixedListener("behind", 1);
    root->onEnter();

    // Clears the log first, so the result covers a single press and release.
    auto tap = [this] {
        log.clear();
        press(200, 300);
        release(200, 300);
        return log;
    };
    // Each switch is restored before the next is tried, so a result can be traced to one cause.
    // Hiding root shows that an invisible ancestor counts too.
    item->setVisible(false);
    EXPECT_EQ(tap(), (Log{"behind began", "behind ended"}));
    item->setVisible(true);
    menu->setVisible(false);
    EXPECT_EQ(tap(), (Log{"behind began", "behind ended"}));
    menu->setVisible(true);
    root->setVisible(false);
    EXPECT_EQ(tap(), (Log{"behind began", "behind ended"}));
    root->setVisible(true);
    menu->setEnabled(false);
    EXPECT_EQ(tap(), (Log{"behind began", "behind ended"}));
    menu->setEnabled(true);
    // With everything restored the menu takes the touch again, which shows that the switches
    // caused the results above.
    EXPECT_EQ(tap(), Log{"activated"});
}

TEST_F(MenuTest, InitWithNormalSpriteAgainReplacesTheImages)
{
    MenuItemSprite* item = addMenu(false);
    Node* newNormal = image();
    // Differs from the 100 by 50 default, so the change in the item's size can be seen.
    newNormal->setContentSize(Size(40, 40));
    Node* newSelected = image();
    // The item gives up its old images below, and this reference keeps the node valid for the
    // getParent() check.
    normal->retain();
    ASSERT_TRUE(item->initWithNormalSprite(newNormal, newSelected, nullptr));

    EXPECT_EQ(item->getNormalImage(), newNormal);
    EXPECT_EQ(item->getSelectedImage(), newSelected);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // The three old images are gone, and the null disabled image adds no child.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize().width, 40);
    normal->release();

    // The callback bound before stays; the disabled state falls back to the normal image.
    item->setEnabled(false);
    EXPECT_TRUE(newNormal->isVisible());
    item->setEnabled(true);
    root->onEnter();
    // The centre still lies within the smaller 40 by 40 item.
    press(200, 300);
    release(200, 300);
    EXPECT_EQ(log, Log{"activated"});
}

} // namespace
