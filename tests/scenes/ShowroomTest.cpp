#include "MenuFixture.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "menus/CarSelectionScript.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/UiRect.h"
#include "scenes/TaxiFleet.h"
#include "world/CameraFollowPlayer.h"

#include <limits>

namespace {

class ShowroomTest : public MenuTest {
protected:
    CarSelectionScript& OpenShowroom() {
        OpenMenu();
        Click("btn.CarSelection");
        Frames(1);  // the showroom's first frame
        return *Node("selectionPannel").GetComponent<CarSelectionScript>();
    }
    // The one car on show, by number; 0 when none or several are.
    int ShownCar() {
        SceneNode& cars = Node("allCars");
        int shown = 0;
        for (std::size_t i = 0; i < cars.childCount(); ++i) {
            if (!cars.child(i).activeSelf()) continue;
            if (shown) return 0;
            shown = static_cast<int>(i) + 1;
        }
        return shown;
    }
    void Page(const char* arrow, int times) {
        for (int k = 0; k < times; ++k) {
            Click(arrow);
            Seconds(1);
        }
    }
};

TEST_F(ShowroomTest, FreshInstallShowsTheFirstCarOwned) {
    engine.prefs().SetInt(PrefKeys::SelectedCar, 3);  // the showroom opens on car 1 all the same
    OpenShowroom();
    EXPECT_EQ(ShownCar(), 1);
    EXPECT_EQ(Pref(PrefKeys::UnlockedCar(1)), 1);
    EXPECT_TRUE(Active("btn.SelectCar"));
    EXPECT_FALSE(Active("btn.PurchaseCar"));
    EXPECT_FALSE(Active("priceBar"));
    EXPECT_FALSE(Active("_MMobject"));
}

TEST_F(ShowroomTest, PagingWrapsAroundBothWaysAndShowsPrices) {
    OpenShowroom();
    Page("btn.NextCar", 1);
    EXPECT_EQ(ShownCar(), 2);
    EXPECT_TRUE(Active("btn.PurchaseCar"));
    EXPECT_EQ(TextOf("priceBar/#0"), "500");
    Page("btn.NextCar", 3);
    EXPECT_EQ(ShownCar(), 5);
    EXPECT_EQ(TextOf("priceBar/#0"), "3500");
    Page("btn.NextCar", 1);
    EXPECT_EQ(ShownCar(), 1);
    Page("btn.PreviousCar", 1);
    EXPECT_EQ(ShownCar(), 5);
    Page("btn.PreviousCar", 2);
    EXPECT_EQ(ShownCar(), 3);
    EXPECT_EQ(TextOf("priceBar/#0"), "1000");
    EXPECT_EQ(TextOf("carName").rfind("Express", 0), 0u);  // the plate names the car on show
}

// The car on show turns on its turntable, 18 degrees a second of game time, from the main menu
// on (it shows between the menu's buttons); a hidden car stands, and goes on from where it stood
// when it shows again; the pause holds it.
TEST_F(ShowroomTest, TheCarOnShowTurnsOnItsTurntableAndAHiddenOneStands) {
    auto heading = [this](int car) { return Node("allCars/Car." + std::to_string(car)).localEulerAngles().y; };
    OpenMenu();
    float before = heading(1);
    Seconds(1);
    EXPECT_NEAR(heading(1) - before, 18, 0.5) << "in the main menu";
    OpenShowroom();
    Page("btn.NextCar", 1);
    float hidden = heading(1);
    before = heading(2);
    Seconds(2);
    EXPECT_EQ(heading(1), hidden);
    EXPECT_NEAR(heading(2) - before, 18 * 2, 0.5);
    engine.time().SetTimeScale(0);
    before = heading(2);
    Seconds(1);
    EXPECT_EQ(heading(2), before);
    engine.time().SetTimeScale(1);
    Page("btn.PreviousCar", 1);
    EXPECT_NEAR(heading(1) - hidden, 18 * 0.95, 0.5) << "car 1 goes on from where it stood";
}

// The name plate follows the car on show in the very frame the car changes, paging either way.
TEST_F(ShowroomTest, ThePlateNamesTheCarOnShowFromTheFrameItShows) {
    OpenShowroom();
    EXPECT_EQ(TextOf("carName"), CarDescription(1));
    for (const char* arrow : {"btn.NextCar", "btn.NextCar", "btn.PreviousCar", "btn.PreviousCar", "btn.PreviousCar"}) {
        SCOPED_TRACE(arrow);
        Click(arrow);
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            ASSERT_EQ(TextOf("carName"), CarDescription(ShownCar())) << "frame " << frame;
        }
    }
    EXPECT_EQ(ShownCar(), 5);
}

// Forward, the price and the arrows come back together 0.15 s after the press; back, the price
// comes at 0.05 s and the arrows 0.8 s after that.
TEST_F(ShowroomTest, PageTurnsLockTheArrowsForTheirOwnTimes) {
    OpenShowroom();
    Click("btn.NextCar");
    EXPECT_FALSE(Interactable("btn.NextCar"));
    EXPECT_FALSE(Interactable("btn.PreviousCar"));
    EXPECT_FALSE(Active("btn.SelectCar"));
    Seconds(0.12);
    EXPECT_EQ(ShownCar(), 2);
    EXPECT_FALSE(Active("btn.PurchaseCar"));
    EXPECT_FALSE(Interactable("btn.NextCar"));
    Seconds(0.08);
    EXPECT_TRUE(Active("btn.PurchaseCar"));
    EXPECT_TRUE(Interactable("btn.NextCar"));

    Click("btn.PreviousCar");
    Seconds(0.1);
    EXPECT_EQ(ShownCar(), 1);
    EXPECT_TRUE(Active("btn.SelectCar"));
    EXPECT_FALSE(Interactable("btn.NextCar"));
    Seconds(0.6);
    EXPECT_FALSE(Interactable("btn.PreviousCar"));
    Seconds(0.2);
    EXPECT_TRUE(Interactable("btn.PreviousCar"));
}

TEST_F(ShowroomTest, CameraGlidesToTheNextViewpointAndWraps) {
    CarSelectionScript& s = OpenShowroom();
    SceneNode& camera = Node("ShowroomCamera");
    Page("btn.NextCar", 1);
    EXPECT_EQ(s.i, 1);
    EXPECT_NEAR(camera.position().x, Node("viewpoint.2").position().x, 0.5);  // a tenth of the way each frame
    Page("btn.PreviousCar", 2);
    EXPECT_EQ(s.i, 4);
    EXPECT_NEAR(camera.position().x, Node("viewpoint.5").position().x, 0.5);  // a tenth of the way each frame
}

struct PurchaseCase {
    int coins;
    bool bought;
    int coinsAfter;
};

class CarPurchaseTest : public ShowroomTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(CarPurchaseTest, CarThreeCostsAThousand) {
    const PurchaseCase& c = GetParam();
    engine.prefs().SetInt(PrefKeys::TotalCoins, c.coins);
    OpenShowroom();
    Page("btn.NextCar", 2);
    Click("btn.PurchaseCar");
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), c.coinsAfter);
    EXPECT_EQ(Pref(PrefKeys::UnlockedCar(3), 0), c.bought ? 1 : 0);
    EXPECT_TRUE(Active("purchasePannel"));
    EXPECT_EQ(Active("purchasePannel/#0"), c.bought);
    EXPECT_EQ(Active("purchasePannel/#1"), !c.bought);
    EXPECT_EQ(Coins(), std::to_string(c.bought ? c.coinsAfter : c.coins));
    EXPECT_EQ(ShownCar(), 3);
    EXPECT_EQ(Active("btn.SelectCar"), c.bought);
    EXPECT_EQ(Active("btn.PurchaseCar"), !c.bought);
    EXPECT_FALSE(Active("watchVideoStore"));  // unlike the modes, no detour to the store
    EXPECT_EQ(Pref(PrefKeys::SelectedCar, 1), 1);  // buying is not choosing
    Click("btn.ClosePurchasePannel");
    EXPECT_FALSE(Active("purchasePannel"));
}

INSTANTIATE_TEST_SUITE_P(Coins, CarPurchaseTest,
                         ::testing::Values(PurchaseCase{1000, true, 0}, PurchaseCase{999, false, 999},
                                           PurchaseCase{1500, true, 500}));

TEST_F(ShowroomTest, SelectingACarStoresItAndTheNextDriveUsesIt) {
    engine.prefs().SetInt(PrefKeys::UnlockedCar(4), 1);
    OpenShowroom();
    Page("btn.NextCar", 3);
    Click("btn.SelectCar");
    EXPECT_EQ(Pref(PrefKeys::SelectedCar), 4);
    EXPECT_TRUE(engine.log().Contains("Selected Car is : 4"));
    EXPECT_TRUE(Active("_LSSobject"));
    EXPECT_FALSE(Active("selectionPannel"));

    Click("btn.FreeModeClicked");
    Seconds(0.5);
    ASSERT_EQ(engine.activeScene()->name(), "_GamePlay");
    Frames(2);
    for (int car = 1; car <= 5; ++car) EXPECT_EQ(Active("Taxi." + std::to_string(car)), car == 4) << car;
}

// The car in use says so where Select would be, and a tap there chooses nothing; another car
// owned offers Select, and once it is chosen the mark goes with it.
TEST_F(ShowroomTest, TheCarInUseIsMarkedInUseWhereOtherOwnedCarsOfferSelect) {
    engine.prefs().SetInt(PrefKeys::UnlockedCar(2), 1);
    OpenShowroom();
    auto tap = [this] {
        Vec2 at = UiRect::RectOf(Node("btn.SelectCar")).center();
        engine.input().PointerDown(at);
        Frames(1);
        engine.input().PointerUp(at);
        Frames(1);
    };
    ASSERT_TRUE(Active("btn.SelectCar"));
    EXPECT_TRUE(Active("selectionPannel/inUse"));
    EXPECT_EQ(TextOf("selectionPannel/inUse/caption"), "\u2714  In use");
    tap();
    EXPECT_TRUE(Active("selectionPannel"));
    EXPECT_FALSE(Active("_LSSobject"));

    Click("btn.NextCar");
    EXPECT_FALSE(Active("selectionPannel/inUse")) << "it goes with the button while the page turns";
    Seconds(1);
    ASSERT_TRUE(Active("btn.SelectCar"));
    EXPECT_FALSE(Active("selectionPannel/inUse"));
    tap();
    EXPECT_EQ(Pref(PrefKeys::SelectedCar), 2);
    EXPECT_TRUE(Active("_LSSobject"));

    Click("btn.BacktoMM");
    Click("btn.CarSelection");
    Frames(1);
    EXPECT_TRUE(Active("selectionPannel/inUse")) << "car 2, still on show, is the one in use now";
    Page("btn.PreviousCar", 1);
    EXPECT_FALSE(Active("selectionPannel/inUse"));
}

// Whatever number prefs.json holds, the drive is in a car that exists: a number of no car (a
// hand-edited or damaged file) drives the first, as a fresh install does.
TEST_F(ShowroomTest, AStoredNumberOfNoCarDrivesTheFirstCar) {
    const int stored[] = {0, -1, 6, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int car : stored) {
        SCOPED_TRACE(car);
        engine.prefs().SetInt(PrefKeys::SelectedCar, car);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Frames(2);
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(Active("Taxi." + std::to_string(n)), n == 1) << n;
        EXPECT_EQ(Node("BikeCamera").GetComponent<CameraFollowPlayer>()->target, &Node("Taxi.1"));
    }
}

TEST_F(ShowroomTest, OwnBackButtonShowsTheStartScreenAndKeepsThePanelState) {
    OpenShowroom();
    Click("btn.BackToMM");
    EXPECT_TRUE(Active("_MMobject"));
    EXPECT_FALSE(Active("selectionPannel"));
    EXPECT_FALSE(menu().isMM);  // so the next Back resets the panels instead of asking to quit
    Click("btn.BacktoMM");
    EXPECT_FALSE(Active("exitPannel"));
}

TEST_F(ShowroomTest, ClosingDuringAPageTurnDoesNotLeaveTheArrowsLocked) {
    OpenShowroom();
    Click("btn.PreviousCar");
    Seconds(0.2);
    Click("btn.BackToMM");
    Click("btn.CarSelection");
    Frames(1);
    EXPECT_TRUE(Interactable("btn.NextCar"));
    EXPECT_TRUE(Interactable("btn.PreviousCar"));
    EXPECT_EQ(ShownCar(), 5);
    EXPECT_TRUE(Active("btn.PurchaseCar"));
}

// A full turn forward: each car with its price, the camera over it, and back to the first.
TEST_F(ShowroomTest, AFullTurnForwardShowsEachCarsPriceAndBringsTheCameraBackToTheFirst) {
    CarSelectionScript& s = OpenShowroom();
    const char* const prices[] = {nullptr, "500", "1000", "2000", "3500"};
    for (int press = 1; press <= 5; ++press) {
        int car = press % 5 + 1;
        SCOPED_TRACE(car);
        Page("btn.NextCar", 1);
        EXPECT_EQ(ShownCar(), car);
        EXPECT_EQ(s.i, car - 1);
        EXPECT_EQ(s.cam->target, &Node("viewpoint." + std::to_string(car)));
        EXPECT_EQ(Active("priceBar"), car != 1);
        if (car != 1) {
            EXPECT_EQ(TextOf("priceBar/#0"), prices[car - 1]);
        }
    }
}

// Both sides of each step of a page turn: forward the car changes at 0.1 s and its price, its
// buttons and the arrows come at 0.15 s; back the car with its price and buttons comes at 0.05 s
// and the arrows 0.8 s after that.
TEST_F(ShowroomTest, PageTurnStepsComeAtTheirTimesNotBefore) {
    struct Turn {
        const char* arrow;
        int car;
        double carAt, buttonsAt, arrowsAt;
    };
    OpenShowroom();
    for (const Turn& t : {Turn{"btn.NextCar", 2, 0.1, 0.15, 0.15}, Turn{"btn.PreviousCar", 1, 0.05, 0.05, 0.85},
                          Turn{"btn.PreviousCar", 5, 0.05, 0.05, 0.85}, Turn{"btn.NextCar", 1, 0.1, 0.15, 0.15}}) {
        SCOPED_TRACE(std::string(t.arrow) + " to car " + std::to_string(t.car));
        const char* button = t.car == 1 ? "btn.SelectCar" : "btn.PurchaseCar";
        double start = engine.time().time();
        Click(t.arrow);
        double carAt = -1, buttonsAt = -1, arrowsAt = -1;
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            double now = engine.time().time() - start;
            if (carAt < 0 && ShownCar() == t.car) carAt = now;
            if (buttonsAt < 0 && Active(button)) buttonsAt = now;
            if (arrowsAt < 0 && Interactable("btn.NextCar") && Interactable("btn.PreviousCar")) arrowsAt = now;
        }
        EXPECT_NEAR(carAt, t.carAt, kStep);
        EXPECT_NEAR(buttonsAt, t.buttonsAt, kStep);
        EXPECT_NEAR(arrowsAt, t.arrowsAt, kStep);
    }
}

}  // namespace
