/*
 * Buys with, presses and rebuilds the store's buttons, then reads the effect back from state
 * shared by the whole process: the settings, the score table, the lock flags, the switch states
 * and the purchase bridge. A test sets attributes on a button model and gets its button either
 * straight from the factory or from a menu or world screen it runs. Buttons from the factory suit
 * calls such as buy, while a press that needs the screen's handler is made on the button the
 * screen registered. The shared state outlives each button, so it must be set before the button
 * that reads it is built, and cleared between tests.
 */
#include "VxStoreFixture.h"

#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/UserDefault.h"
#include "models/buttons/VxModelObjectButtonFacebook.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/buttons/VxModelObjectButtonRevokeConsent.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/buttons/VxModelObjectButtonUrl.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxPObjectButtonFacebook.h"
#include "player/interface/VxPObjectButtonPowerup.h"
#include "player/interface/VxPObjectButtonPurchase.h"
#include "player/interface/VxPObjectButtonRevokeConsent.h"
#include "player/interface/VxPObjectButtonSwitch.h"
#include "player/interface/VxPObjectButtonUrl.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"

#include <gtest/gtest.h>

namespace {

using playertest::StoreMenuScreen;
using playertest::StoreWorldScreen;

// Something that listens to the purchase bridge.
class PurchaseListener : public engine::Ref {
public:
    // Handed to the bridge as a member-function callback, which is why the class derives from
    // engine::Ref. Products are kept in order of arrival, repeats included.
    void bought(const std::string& product) { products.push_back(product); }
    std::vector<std::string> products;
};

class VxStoreButtonsTest : public playertest::VxStoreFixture {
protected:
    void SetUp() override
    {
        VxStoreFixture::SetUp();
        // Made after the fixture's own set-up; the tests point to it by id in "Powerup Selection".
        shield = powerupAsset("Shield");
    }
    void TearDown() override
    {
        // The switch table is global and keyed by model, so entries left here would carry over
        // into the next test.
        switchStates.clear();
        // The opener of the link test captures that test's local variables by reference, so it
        // must not stay installed after the test.
        VxServices::setUrlOpener({});
        VxStoreFixture::TearDown();
    }

    // A purchase button model on the store screen.
    std::shared_ptr<VxModelObjectButtonPurchase> purchaseModel(const std::string& name, const std::string& type,
                                                               const std::string& method)
    {
        auto model = addNewModel<VxModelObjectButtonPurchase>(name);
        set<VxAttributeStringList>(model, "Type", type);
        set<VxAttributeStringList>(model, "Purchase Method", method);
        // As a child of the screen model the button is also built by any screen run afterwards,
        // which is how tests find it in registeredObjects.
        screenModel->addChild(model, true);
        return model;
    }

    // A coin purchase of one power-up, repeatable.
    std::shared_ptr<VxModelObjectButtonPurchase> coinPurchase(const std::string& name, float price)
    {
        // Quantity keeps its default, with which each purchase adds one shield. Tests that are not
        // about paying pass a price of 0, so they need no coins first.
        auto model = purchaseModel(name, "kPurchasePowerup", "kInGameCurrency");
        set<VxAttributeFloat>(model, "Price", price);
        set<VxAttributeStringList>(model, "One Time Purchase", "kDefault");
        // The selection holds the asset's id as decimal text, not its name.
        set<VxAttributeStringList>(model, "Powerup Selection", std::to_string(shield->id()));
        return model;
    }

    template <typename B>
    B* build(const std::shared_ptr<VxModelObjectButton>& model, engine::Ref* target = nullptr)
    {
        // The factory picks the button class from the model, and the cast checks that pick: a
        // wrong class gives null and a failed check. It cannot be an ASSERT, because those need a
        // function that returns void.
        auto* button = dynamic_cast<B*>(VxPObjectButton::createFromModel(model, target));
        EXPECT_NE(button, nullptr);
        return button;
    }

    VxPSettingsController* settings() { return VxPSettingsController::getInstance(); }

    std::shared_ptr<VxModelAssetPowerup> shield;
};

// --- In-app purchase bridge ----------------------------------------------

TEST_F(VxStoreButtonsTest, BridgeReportsEveryPurchaseToTheListenerUntilItClearsItself)
{
    VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
    PurchaseListener listener;
    // The cast turns the pointer to a member of the derived class into the bridge's general
    // callback type.
    bridge->setListener(&listener, static_cast<VxPurchaseBridge::ListenerCallback>(&PurchaseListener::bought));
    bridge->purchase("gold.pack", nullptr);
    EXPECT_EQ(listener.products, std::vector<std::string>{"gold.pack"});
    // The listener stays for the next purchase; the completion runs after it.
    std::vector<std::string> order;
    // The completion looks up the last product at the moment it runs, so "completion gold.pack.2"
    // can only come out if the listener was told first.
    bridge->purchase("gold.pack.2", [&] { order.push_back("completion " + listener.products.back()); });
    EXPECT_EQ(listener.products, (std::vector<std::string>{"gold.pack", "gold.pack.2"}));
    EXPECT_EQ(order, std::vector<std::string>{"completion gold.pack.2"});

    // Only the listener itself clears it; without one only the completion runs.
    bridge->clearListener(nullptr);
    EXPECT_EQ(bridge->listener(), &listener);
    bridge->clearListener(&listener);
    int completions = 0;
    bridge->purchase("gold.pack.3", [&] { ++completions; });
    EXPECT_EQ(listener.products.size(), 2u);
    EXPECT_EQ(completions, 1);
}

TEST_F(VxStoreButtonsTest, DestroyedPurchaseButtonIsNeverCalledByTheBridge)
{
    auto model = purchaseModel("Gems", "kPurchasePowerup", "kInAppPurchase");
    set<VxAttributeString>(model, "Store Identifier", "gems");
    auto* button = build<VxPObjectButtonPurchase>(model);
    // The autorelease pool holds the factory's button. The extra reference carries it through the
    // clearing of the pool, so the release below is what destroys it, at a known point.
    button->retain();
    VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
    bridge->setListener(button,
                        static_cast<VxPurchaseBridge::ListenerCallback>(&VxPObjectButtonPurchase::purchaseCompleted));
    engine::AutoreleasePool::getCurrent()->clear();
    button->release();
    // The pointer may no longer be used here. The button has taken itself off the bridge, so the
    // purchase below reaches only its completion.
    EXPECT_EQ(bridge->listener(), nullptr);
    int completions = 0;
    bridge->purchase("gems", [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

// --- Purchase button -----------------------------------------------------

TEST_F(VxStoreButtonsTest, CoinPurchaseNeedsTheWholeFloatPriceAndPaysItTruncated)
{
    struct Case {
        std::int32_t balance;
        float price;
        bool bought;
        std::int32_t balanceAfter;
    };
    // The balance is compared with the float price, but only the whole part is paid: 30 coins do
    // not buy at 30.9, while 31 do, and 31 - 30 leaves 1. A balance equal to the price is enough.
    const Case cases[] = {{30, 30.0f, true, 0}, {29, 30.0f, false, 29}, {30, 30.9f, false, 30}, {31, 30.9f, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "balance " << c.balance << " price " << c.price);
        // Inventory and coins are shared by all cases, so both are set anew; a shield bought in
        // the first case would otherwise be counted in the second. The empty name selects the
        // game-wide scores.
        settings()->setInventoryCount(shield, 0);
        scoresFor("").coins.total = c.balance;
        auto* button = build<VxPObjectButtonPurchase>(coinPurchase("Shield x1", c.price));
        button->buy();
        EXPECT_EQ(scoresFor("").coins.total, c.balanceAfter);
        EXPECT_EQ(settings()->inventoryCount(shield), c.bought ? 1 : 0);
        // Repeatable: still on offer.
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(VxStoreButtonsTest, CoinPurchaseLowersTheCurrentCoinsAndTheirSnapshotToTheBalance)
{
    VxScoreEntry& global = scoresFor("");
    // Paying 50 of the 70 coins leaves a total of 20. The current count of 50 would then exceed
    // what is owned, so it is lowered to 20 too; it is not reduced by the price, which would give
    // 0.
    global.coins.current = 50;
    global.coins.total = 70;
    auto* button = build<VxPObjectButtonPurchase>(coinPurchase("Shield x1", 50.0f));
    button->buy();
    EXPECT_EQ(global.coins.total, 20);
    EXPECT_EQ(global.coins.current, 20);
    // The snapshot is optional and must hold a value before it may be read.
    ASSERT_TRUE(global.coins.snapshot.has_value());
    EXPECT_EQ(global.coins.snapshot->current, 20);
}

TEST_F(VxStoreButtonsTest, QuantityIsAddedToTheInventoryBeforeTruncation)
{
    auto model = coinPurchase("Shield x2.5", 0.0f);
    set<VxAttributeFloat>(model, "Quantity", 2.5f);
    // 3 + 2.5 is 5.5, which is stored as 5; rounding to the nearest number would give 6.
    settings()->setInventoryCount(shield, 3);
    build<VxPObjectButtonPurchase>(model)->buy();
    EXPECT_EQ(settings()->inventoryCount(shield), 5);
}

TEST_F(VxStoreButtonsTest, OneTimePurchaseStaysBoughtAcrossBuildsAndProgramRuns)
{
    auto model = coinPurchase("Forever Shield", 0.0f);
    set<VxAttributeStringList>(model, "One Time Purchase", "kOneTimePurchase");
    auto* first = build<VxPObjectButtonPurchase>(model);
    // The pointer is null for a button that is not tied to a flag, so it is checked before it is
    // read. The flag is 1 while the offer stands and 0 once bought.
    ASSERT_NE(first->boughtFlag(), nullptr);
    EXPECT_EQ(*first->boughtFlag(), 1);
    first->buy();
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(first->requestedVisible());
    EXPECT_EQ(unlockFlags["Forever Shield"], 0);
    // The purchase writes the flag to the store itself, as the button's name and 0; no save is
    // called here. The restart below depends on this.
    EXPECT_NE(store()->getStringForKey("VXP_LockStates").find("Forever Shield:0"), std::string::npos);

    // Nothing is passed on from the first button: the new one starts disabled and hidden because
    // of the flag kept under the model's name.
    auto* again = build<VxPObjectButtonPurchase>(model);
    EXPECT_FALSE(again->isEnabled());
    EXPECT_FALSE(again->requestedVisible());

    // A new run of the program reads the table back from the store.
    restart()->load();
    // The restart emptied the lock flags in memory, so the 0 this button finds can only come from
    // the loaded store.
    auto* afterRestart = build<VxPObjectButtonPurchase>(model);
    EXPECT_FALSE(afterRestart->isEnabled());
    EXPECT_FALSE(afterRestart->requestedVisible());
}

TEST_F(VxStoreButtonsTest, PerGamePurchaseIsOfferedAgainAfterTheRestartRearmsIt)
{
    auto perGame = coinPurchase("Shield Per Play", 0.0f);
    set<VxAttributeStringList>(perGame, "One Time Purchase", "kPerGamePurchase");
    auto forever = coinPurchase("Forever Shield", 0.0f);
    set<VxAttributeStringList>(forever, "One Time Purchase", "kOneTimePurchase");
    build<VxPObjectButtonPurchase>(perGame)->buy();
    build<VxPObjectButtonPurchase>(forever)->buy();
    EXPECT_FALSE(build<VxPObjectButtonPurchase>(perGame)->isEnabled());

    VxPObjectButtonPurchase::rearmPerGamePurchases();
    // Checked on a new button, which takes its enabled and visible state from the flag when it is
    // built.
    auto* offered = build<VxPObjectButtonPurchase>(perGame);
    EXPECT_TRUE(offered->isEnabled());
    EXPECT_TRUE(offered->requestedVisible());
    // Bought in the same way but for good, this one is the counter-check: rearming must leave its
    // flag at 0.
    EXPECT_FALSE(build<VxPObjectButtonPurchase>(forever)->isEnabled());
}

TEST_F(VxStoreButtonsTest, WorldRestartsPutPerPlayPurchasesOnOfferAgain)
{
    auto perGame = coinPurchase("Shield Per Play", 0.0f);
    set<VxAttributeStringList>(perGame, "One Time Purchase", "kPerGamePurchase");
    auto toggle = addNewModel<VxModelObjectButtonSwitch>("Switch");
    StoreWorldScreen* world = runScreen<StoreWorldScreen>();
    // at throws when the name has no flag, so a missing entry cannot pass for a bought one, as the
    // 0 made by operator[] would.
    const auto bought = [&] { return unlockFlags.at("Shield Per Play") == 0; };

    build<VxPObjectButtonPurchase>(perGame)->buy();
    // The argument selects the kind of restart. Of those tried, 0 and 4 leave the purchase bought
    // and 2 puts it on offer again.
    world->restart(0);
    world->restart(4);
    EXPECT_TRUE(bought());
    world->restart(2);
    EXPECT_FALSE(bought());

    build<VxPObjectButtonPurchase>(perGame)->buy();
    // An entry for the restart button to remove. Its value does not matter, only that the table is
    // empty afterwards.
    switchStates[toggle] = false;
    world->onRestartButton(nullptr);
    EXPECT_FALSE(bought());
    EXPECT_TRUE(switchStates.empty());
}

TEST_F(VxStoreButtonsTest, OneTimeStateIsCheckedOnlyForIntervalsUpToOne)
{
    auto model = coinPurchase("Shield Offer", 0.0f);
    set<VxAttributeStringList>(model, "One Time Purchase", "kOneTimePurchase");
    set<VxAttributeFloat>(model, "Interval", 3.0f);
    // The flag already says bought, so a button that looked at it would start disabled. The
    // interval of 3 is above 1, and the button stays enabled.
    unlockedFlagFor("Shield Offer") = 0;
    model->resetInterval();
    auto* button = build<VxPObjectButtonPurchase>(model);
    EXPECT_TRUE(button->isEnabled());
    // Null shows that the button has no flag at all, rather than one that happens to read 1.
    EXPECT_EQ(button->boughtFlag(), nullptr);
}

TEST_F(VxStoreButtonsTest, RemoveAdsButtonIsHiddenWhenRemoveAdsIsOwned)
{
    auto model = purchaseModel("No Ads", "kPurchaseRemoveAds", "kInGameCurrency");
    EXPECT_TRUE(build<VxPObjectButtonPurchase>(model)->isEnabled());
    settings()->setRemoveAdsPurchased(true);
    // Ownership is picked up when a button is built; no purchase through a button is needed for
    // it.
    auto* button = build<VxPObjectButtonPurchase>(model);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->requestedVisible());
}

TEST_F(VxStoreButtonsTest, BuyingRemoveAdsHidesEveryRemoveAdsButtonOfTheScreenAndItsOverlays)
{
    auto noAds = purchaseModel("No Ads", "kPurchaseRemoveAds", "kInGameCurrency");
    set<VxAttributeBool>(noAds, "Buy And Use", true);
    set<VxAttributeStringList>(noAds, "One Time Purchase", "kDefault");
    // The same type with another payment method, to show that hiding goes by type. The shield
    // offer made next is the counter-check and has to stay visible.
    auto alsoNoAds = purchaseModel("No Ads Either", "kPurchaseRemoveAds", "kInAppPurchase");
    auto shieldOffer = coinPurchase("Shield x1", 0.0f);
    StoreMenuScreen* menu = runScreen<StoreMenuScreen>();

    auto overlayModel = addNewModel<VxModelScreen>("Pause");
    auto overlayNoAds = addNewModel<VxModelObjectButtonPurchase>("Pause No Ads");
    set<VxAttributeStringList>(overlayNoAds, "Type", "kPurchaseRemoveAds");
    overlayModel->addChild(overlayNoAds, true);
    // The overlay has a model of its own and is prepared by hand in order: constructed, built from
    // the model, initialised, and only then shown over the menu.
    auto* overlay = new StoreMenuScreen(overlayModel);
    screens.push_back(overlay);
    overlay->buildFromModel("", true);
    overlay->init();
    menu->showOverlay(overlay);

    // Returns the button the screen itself holds, not a new build, so the checks see whether
    // existing buttons were hidden. at throws if the screen registered nothing for the model.
    const auto nodeOf = [](VxPScreen* screen, const std::shared_ptr<VxModelObject>& model) {
        return dynamic_cast<VxPObjectButton*>(screen->registeredObjects().at(model));
    };
    // Pressing reaches the screen's purchase handler, which buys with coins.
    nodeOf(menu, noAds)->activate();
    EXPECT_TRUE(settings()->isRemoveAdsPurchased());
    EXPECT_FALSE(nodeOf(menu, noAds)->requestedVisible());
    EXPECT_FALSE(nodeOf(menu, alsoNoAds)->requestedVisible());
    EXPECT_FALSE(nodeOf(overlay, overlayNoAds)->requestedVisible());
    EXPECT_TRUE(nodeOf(menu, shieldOffer)->requestedVisible());
}

TEST_F(VxStoreButtonsTest, InAppPurchaseAddsToTheInventoryOnlyForItsOwnProduct)
{
    auto model = purchaseModel("Shield Pack", "kPurchasePowerup", "kInAppPurchase");
    set<VxAttributeString>(model, "Store Identifier", "shield.pack");
    set<VxAttributeStringList>(model, "Powerup Selection", std::to_string(shield->id()));
    set<VxAttributeFloat>(model, "Quantity", 3.0f);
    // Ties the button to a flag, so that the first completion has something to remember even
    // though it adds no shield.
    set<VxAttributeStringList>(model, "One Time Purchase", "kOneTimePurchase");
    StoreMenuScreen* menu = runScreen<StoreMenuScreen>();
    auto* button = dynamic_cast<VxPObjectButtonPurchase*>(menu->registeredObjects().at(model));
    ASSERT_NE(button, nullptr);

    // Another product: nothing added, but the purchase is remembered and saved.
    testing::internal::CaptureStderr();
    button->purchaseCompleted("another.pack");
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("[VxPObjectButtonPurchase] purchase did comlete: another.pack\n"),
        std::string::npos);
    EXPECT_EQ(settings()->inventoryCount(shield), 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_NE(store()->getStringForKey("VXP_LockStates").find("Shield Pack:0"), std::string::npos);

    // The press goes through the bridge and completes at once.
    button->setEnabled(true);
    // It was enabled by hand because the earlier completion had left it disabled. The press runs
    // through the menu's handler and the bridge back to purchaseCompleted, this time with the
    // button's own product, and 0 + 3 gives 3.
    button->activate();
    EXPECT_EQ(settings()->inventoryCount(shield), 3);
    // The bridge keeps its listener after a purchase, so the button stays registered until it
    // clears itself or is destroyed.
    EXPECT_EQ(VxPurchaseBridge::getInstance()->listener(), button);

    // An empty store identifier starts no purchase.
    set<VxAttributeString>(model, "Store Identifier", "");
    button->setEnabled(true);
    button->activate();
    // Still 3 and not 6, so the press reported no purchase.
    EXPECT_EQ(settings()->inventoryCount(shield), 3);
}

TEST_F(VxStoreButtonsTest, RewardedVideoButtonStaysHiddenAndIsNeverRewardedHere)
{
    auto model = purchaseModel("Free Shield", "kPurchasePowerup", "kRewardedVideos");
    set<VxAttributeStringList>(model, "Powerup Selection", std::to_string(shield->id()));
    // A count above 0, so that the reset to 0 by the rewarded purchase can be seen.
    screenModel->setInterstitialShowCount(2);
    StoreMenuScreen* menu = runScreen<StoreMenuScreen>();
    auto* button = dynamic_cast<VxPObjectButtonPurchase*>(menu->registeredObjects().at(model));
    button->update(0.0f);
    EXPECT_FALSE(button->requestedVisible());
    // The video ends unwatched and unrewarded: nothing is bought.
    const std::int32_t shows = screenModel->interstitialShowCount();
    // Read back after the menu has run instead of assuming the 2 set above. If it were 0 already,
    // the last check would prove nothing.
    ASSERT_GT(shows, 0);
    // The handler is called directly because the button is hidden.
    menu->onPurchaseButton(button);
    EXPECT_EQ(settings()->inventoryCount(shield), 0);
    EXPECT_EQ(screenModel->interstitialShowCount(), shows);
    // A rewarded purchase keeps the next interstitial away.
    button->buy();
    // buy does not ask whether a video was watched; it was the screen's handler that held the
    // purchase back before.
    EXPECT_EQ(settings()->inventoryCount(shield), 1);
    EXPECT_EQ(screenModel->interstitialShowCount(), 0);
}

TEST_F(VxStoreButtonsTest, VisibilityThresholdHidesThePurchaseOnlyInAWorld)
{
    auto model = coinPurchase("Shield x1", 0.0f);
    set<VxAttributeFloat>(model, "Visibility Threshold", 500.0f);
    // 600 is past the threshold of 500, so the button would disappear if a menu took the threshold
    // into account.
    currentScores().distance.current = 600.0f;
    StoreMenuScreen* menu = runScreen<StoreMenuScreen>();
    auto* inMenu = dynamic_cast<VxPObjectButtonPurchase*>(menu->registeredObjects().at(model));
    inMenu->update(0.0f);
    EXPECT_TRUE(inMenu->requestedVisible());

    StoreWorldScreen* world = runScreen<StoreWorldScreen>();
    auto* button = dynamic_cast<VxPObjectButtonPurchase*>(world->registeredObjects().at(model));
    currentScores().distance.current = 499.0f;
    button->update(0.0f);
    EXPECT_TRUE(button->requestedVisible());
    // Reaching the threshold is enough to hide the button: it shows at 499 and is gone at 500.
    currentScores().distance.current = 500.0f;
    button->update(0.0f);
    EXPECT_FALSE(button->requestedVisible());
}

TEST_F(VxStoreButtonsTest, BuyAndUseUsesThePowerupAtOnceInAWorld)
{
    auto model = coinPurchase("Shield Now", 0.0f);
    set<VxAttributeBool>(model, "Buy And Use", true);
    StoreWorldScreen* world = runScreen<StoreWorldScreen>();
    build<VxPObjectButtonPurchase>(model)->buy();
    ASSERT_EQ(world->used.size(), 1u);
    EXPECT_EQ(world->used[0].first, shield);
    // The test's world records each use as the asset and a flag. The flag is true for a use that
    // comes from a purchase, while a power-up button gives false unless it is layered above the
    // character.
    EXPECT_TRUE(world->used[0].second);
    // The shield is used instead of stored, so none is left over for a later press.
    EXPECT_EQ(settings()->inventoryCount(shield), 0);

    // A store completion of it in the world uses it too.
    set<VxAttributeString>(model, "Store Identifier", "shield.now");
    // The completion is called directly, so the coin payment set on this model plays no part.
    build<VxPObjectButtonPurchase>(model)->purchaseCompleted("shield.now");
    EXPECT_EQ(world->used.size(), 2u);
}

TEST_F(VxStoreButtonsTest, StoreBoughtCoinPowerupOutsideAWorldPaysItsRewards)
{
    set<VxAttributeStringList>(shield, "Powerup Type", "kPowerupCoin");
    set<VxAttributeFloat>(shield, "Reward Coins", 25.0f);
    set<VxAttributeFloat>(shield, "Reward Points", 7.0f);
    auto model = coinPurchase("Coin Bag", 0.0f);
    set<VxAttributeBool>(model, "Buy And Use", true);
    set<VxAttributeString>(model, "Store Identifier", "coin.bag");
    // No world is running, so there is nothing to use the power-up in. Its rewards go straight to
    // the game-wide totals, which start empty: 25 coins and 7 points.
    build<VxPObjectButtonPurchase>(model)->purchaseCompleted("coin.bag");
    EXPECT_EQ(scoresFor("").coins.total, 25);
    EXPECT_EQ(scoresFor("").points.total, 7);
}

// --- Power-up handler ----------------------------------------------------

TEST_F(VxStoreButtonsTest, PowerupHandlerUsesAPowerupOnlyInAWorld)
{
    auto model = addNewModel<VxModelObjectButtonPowerup>("Use Shield");
    set<VxAttributeStringList>(model, "Powerup Selection", std::to_string(shield->id()));
    set<VxAttributeFloat>(model, "Refill Timeout", 5.0f);
    // Two shields are held against a maximum of 1. The first use leaves 1, which is not below the
    // maximum; the second leaves 0, which is.
    set<VxAttributeFloat>(model, "Max Refill", 1.0f);
    screenModel->addChild(model, true);
    settings()->setInventoryCount(shield, 2);

    StoreMenuScreen* menu = runScreen<StoreMenuScreen>();
    auto* inMenu = dynamic_cast<VxPObjectButtonPowerup*>(menu->registeredObjects().at(model));
    ASSERT_NE(inMenu, nullptr);
    EXPECT_EQ(inMenu->countLabel(), nullptr); // the game has no font
    inMenu->activate();
    EXPECT_EQ(settings()->inventoryCount(shield), 2);

    StoreWorldScreen* world = runScreen<StoreWorldScreen>();
    // The same model has a separate button in each screen, and this one belongs to the world.
    auto* button = dynamic_cast<VxPObjectButtonPowerup*>(world->registeredObjects().at(model));
    button->activate();
    button->activate();
    EXPECT_EQ(settings()->inventoryCount(shield), 0);
    ASSERT_EQ(world->used.size(), 2u);
    EXPECT_EQ(world->used[0].first, shield);
    EXPECT_FALSE(world->used[0].second);
    // Below its maximum the refill starts after the use.
    EXPECT_EQ(settings()->refills().count(shield->id()), 1u);
    // None left: nothing more is used.
    world->onPowerupButton(button);
    EXPECT_EQ(world->used.size(), 2u);

    // The button is not rebuilt after these changes, so both attributes are read at the time of
    // use. With none held the use still happens, and the count stays at 0 instead of going below
    // it.
    set<VxAttributeBool>(model, "Unlimited Use", true);
    set<VxAttributeStringList>(model, "Layering", "kAboveCharacter");
    world->onPowerupButton(button);
    ASSERT_EQ(world->used.size(), 3u);
    EXPECT_TRUE(world->used[2].second);
    EXPECT_EQ(settings()->inventoryCount(shield), 0);
}

TEST_F(VxStoreButtonsTest, ForceActionOnPressUsesThePowerupOnTouchDownOnly)
{
    auto model = addNewModel<VxModelObjectButtonPowerup>("Use Shield");
    set<VxAttributeStringList>(model, "Powerup Selection", std::to_string(shield->id()));
    set<VxAttributeBool>(model, "Force Action on Press", true);
    screenModel->addChild(model, true);
    settings()->setInventoryCount(shield, 5);
    StoreWorldScreen* world = runScreen<StoreWorldScreen>();
    auto* button = dynamic_cast<VxPObjectButtonPowerup*>(world->registeredObjects().at(model));
    // Touch down alone already uses the power-up.
    button->selected();
    EXPECT_EQ(world->used.size(), 1u);
    // The rest of the press must not use it a second time: 5 - 1 leaves 4.
    button->unselected();
    button->activate();
    EXPECT_EQ(world->used.size(), 1u);
    EXPECT_EQ(settings()->inventoryCount(shield), 4);
}

// --- Switch, link and consent buttons -------------------------------------

TEST_F(VxStoreButtonsTest, SwitchStartsOnTogglesOnTouchDownAndKeepsItsStateByModel)
{
    auto model = addNewModel<VxModelObjectButtonSwitch>("Music Switch");
    auto* button = build<VxPObjectButtonSwitch>(model);
    std::vector<int> reports;
    VxPInputController* input = VxPInputController::getInstance();
    // The switch reports each change to the input controller as a key code: 12 when it goes off
    // and 11 when it goes on. Starting from on, two touches therefore give 12, 11.
    for (int code : {11, 12}) {
        input->bindKey(code, this, [&reports, code, button](engine::Node* source) {
            EXPECT_EQ(source, button);
            reports.push_back(code);
        });
    }
    EXPECT_TRUE(button->isSwitchedOn());
    button->selected();
    EXPECT_FALSE(button->isSwitchedOn());
    // Lifting and activating complete the press without another change; only touch down toggles.
    button->unselected();
    button->activate();
    EXPECT_FALSE(button->isSwitchedOn());
    button->selected();
    EXPECT_TRUE(button->isSwitchedOn());
    EXPECT_EQ(reports, (std::vector<int>{12, 11}));
    // The bindings refer to local variables of this test, so the controller holding them is
    // dropped. The next touch shows that the switch still toggles and stores its state without
    // them.
    VxPInputController::destroyInstance();
    button->selected();
    EXPECT_EQ(switchStates.at(model), false);

    // A rebuilt screen shows the last state.
    EXPECT_FALSE(build<VxPObjectButtonSwitch>(model)->isSwitchedOn());
    // A move component flips every stored state.
    auto other = addNewModel<VxModelObjectButtonSwitch>("Light Switch");
    // The two entries start opposite, one off and one on, so a flip swaps them. Setting every
    // entry to the same value would fail the checks.
    switchStates[other] = true;
    VxPObjectButtonSwitch::toggleSwitchStates();
    EXPECT_EQ(switchStates.at(model), true);
    EXPECT_EQ(switchStates.at(other), false);
    // A new world empties the table: every switch is on again.
    switchStates.clear();
    set<VxAttributeBool>(other, "Hidden", false);
    EXPECT_TRUE(build<VxPObjectButtonSwitch>(other)->isSwitchedOn());
}

TEST_F(VxStoreButtonsTest, LinkButtonsOpenTheirAddressOncePerPressAndNothingElse)
{
    std::vector<std::string> opened;
    // Collects the addresses in order instead of passing them on to the system.
    VxServices::setUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    int actions = 0;
    auto url = addNewModel<VxModelObjectButtonUrl>("Site");
    // With an interval the button has something to hide by, so a press that counted as a use would
    // show in the checks of requestedVisible and used.
    set<VxAttributeFloat>(url, "Interval", 1.0f);
    url->resetInterval();
    auto* link = build<VxPObjectButtonUrl>(url);
    // The callback is a button's ordinary action. Link buttons open their address instead, so the
    // count has to stay at 0.
    link->setCallback([&](engine::Ref*) { ++actions; });
    testing::internal::CaptureStderr();
    link->activate();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Button URL is empty\n"), std::string::npos);
    EXPECT_TRUE(opened.empty());
    // No interval hiding and no action.
    EXPECT_TRUE(link->requestedVisible());
    EXPECT_FALSE(url->used());
    // The address is read at each press: the button was built before it was set and opens it all
    // the same.
    set<VxAttributeString>(url, "URL", "https://example.com/game");
    link->activate();
    link->activate();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/game", "https://example.com/game"}));
    EXPECT_EQ(actions, 0);

    opened.clear();
    auto page = addNewModel<VxModelObjectButtonFacebook>("Page");
    auto* social = build<VxPObjectButtonFacebook>(page);
    set<VxAttributeString>(page, "Facebook URL", "https://example.com/page");
    testing::internal::CaptureStderr();
    social->activate();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Facebook button URL and ID is empty\n"), std::string::npos);
    EXPECT_TRUE(opened.empty());
    // Both attributes are needed before anything opens: the address alone gave only the log line.
    // Once the id is there too, it is the address that is opened.
    set<VxAttributeString>(page, "Facebook ID", "1234");
    social->activate();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/page"});
}

TEST_F(VxStoreButtonsTest, FactoryBuildsEachKindOfItsExactModelClass)
{
    // These model classes share a base, so a factory that settled for the base would return a
    // plain button, and the cast in build would give null.
    EXPECT_NE(build<VxPObjectButtonRevokeConsent>(addNewModel<VxModelObjectButtonRevokeConsent>("Consent")), nullptr);
    EXPECT_NE(build<VxPObjectButtonUrl>(addNewModel<VxModelObjectButtonUrl>("Site")), nullptr);
    EXPECT_NE(build<VxPObjectButtonFacebook>(addNewModel<VxModelObjectButtonFacebook>("Page")), nullptr);
    EXPECT_NE(build<VxPObjectButtonSwitch>(addNewModel<VxModelObjectButtonSwitch>("Switch")), nullptr);
    EXPECT_NE(build<VxPObjectButtonPowerup>(addNewModel<VxModelObjectButtonPowerup>("Use")), nullptr);
    EXPECT_NE(build<VxPObjectButtonPurchase>(addNewModel<VxModelObjectButtonPurchase>("Buy")), nullptr);
    // The consent button only tells the ads manager: no action.
    auto* consent = build<VxPObjectButtonRevokeConsent>(addNewModel<VxModelObjectButtonRevokeConsent>("Consent 2"));
    int actions = 0;
    // Set only to show that the press never calls it.
    consent->setCallback([&](engine::Ref*) { ++actions; });
    consent->activate();
    EXPECT_EQ(actions, 0);
}

} // namespace
