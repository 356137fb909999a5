/*
 * Runs the showroom: paging through the cars, buying one and choosing one. An arrow moves the
 * camera to its next viewpoint at once and starts a timed routine, which locks the page, swaps the
 * car after a short wait and then releases the arrows. The car's number, carCounter, ties the
 * parts together: it picks the model, the price entry and the ownership key. Ownership, coins and
 * the selected car live in the prefs, so the buttons are set from what is stored there.
 */
#include "menus/CarSelectionScript.h"

#include <string>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "menus/MainMenuScript.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"
#include "world/CameraFollowPlayer.h"

namespace {

void Bind(SceneNode* node, std::function<void()> action) {
    if (!node) return;
    if (Button* button = node->GetComponent<Button>()) button->AddListener(std::move(action));
}

}  // namespace

void CarSelectionScript::Start() {
    Bind(backButton, [this] { BackToMM(); });
    Bind(nextButton, [this] { NextCar(); });
    Bind(previousButton, [this] { PreviousCar(); });
    Bind(selectButton, [this] { SelectCar(); });
    Bind(purchaseButton, [this] { PurchaseCar(); });
    InitCars();
}

void CarSelectionScript::OnEnable() {
    // Only a turn that was cut short leaves this set, so an ordinary opening, the first one
    // included, changes nothing here.
    if (!turning_) return;
    turning_ = false;
    SetArrowsInteractable(true);
    ShowLockState(carCounter);
}

int CarSelectionScript::CarCount() const { return allCars ? static_cast<int>(allCars->childCount()) : 0; }

void CarSelectionScript::Click() { SoundManager::PlayUISound(buttonclicksound); }

// --- Showing the cars ---

void CarSelectionScript::InitCars() {
    // Written before the lock state is read, or car 1 would be offered for sale in a fresh save. A
    // purchase comes through here again, which does no harm.
    engine().prefs().SetInt(PrefKeys::UnlockedCar(1), 1);  // everyone owns the first car
    ShowCar(carCounter);
    ShowLockState(carCounter);
}

void CarSelectionScript::ShowCar(int car) {
    // Every model goes off before one goes on, so the previous car needn't be known and a number
    // out of range leaves none showing.
    for (int n = 1; n <= CarCount(); ++n) allCars->child(static_cast<std::size_t>(n - 1)).SetActive(false);
    bool shown = car >= 1 && car <= CarCount();
    if (shown) allCars->child(static_cast<std::size_t>(car - 1)).SetActive(true);
    carShown.Raise(shown ? car : 0);
}

void CarSelectionScript::ShowLockState(int car) {
    if (engine().prefs().GetInt(PrefKeys::UnlockedCar(car), 0) >= 1) {
        SetActiveIfPresent(priceBar, false);
        SetActiveIfPresent(selectButton, true);
        SetActiveIfPresent(purchaseButton, false);
        return;
    }
    SetActiveIfPresent(purchaseButton, true);
    SetActiveIfPresent(selectButton, false);
    SetActiveIfPresent(priceBar, true);
    // For car 0 the index wraps to a huge value, which the size check below turns away.
    std::size_t entry = static_cast<std::size_t>(car - 1);
    if (priceBar && priceBar->childCount() > 0 && entry < carPrices.size()) {
        if (Text* price = priceBar->child(0).GetComponent<Text>()) price->text = std::to_string(carPrices[entry]);
    }
}

// --- Paging ---

void CarSelectionScript::SetArrowsInteractable(bool interactable) {
    SetInteractableIfPresent(nextButton, interactable);
    SetInteractableIfPresent(previousButton, interactable);
}

// While a page turns the arrows are locked and the price and buttons hidden.
void CarSelectionScript::LockPage() {
    turning_ = true;
    SetArrowsInteractable(false);
    SetActiveIfPresent(selectButton, false);
    SetActiveIfPresent(purchaseButton, false);
    SetActiveIfPresent(priceBar, false);
}

void CarSelectionScript::CameraForward() {
    int count = static_cast<int>(Cameraposition.size());
    if (i >= count) return;
    // With three viewpoints, 2 steps to 3 and wraps to 0. An empty list has already returned
    // above, since 0 is not below its count.
    if (++i == count) i = 0;
    if (cam) cam->target = Cameraposition[static_cast<std::size_t>(i)];
}

void CarSelectionScript::CameraBack() {
    if (i < 0 || Cameraposition.empty()) return;
    // The first viewpoint steps back to the last: with three of them, 0 becomes 2.
    i = i == 0 ? static_cast<int>(Cameraposition.size()) - 1 : i - 1;
    if (cam) cam->target = Cameraposition[static_cast<std::size_t>(i)];
}

void CarSelectionScript::NextCar() {
    Click();
    CameraForward();
    StartRoutine(NextCarRoutine(), "NextCar");
}

void CarSelectionScript::PreviousCar() {
    Click();
    CameraBack();
    StartRoutine(PreviousCarRoutine(), "PreviousCar");
}

TimedRoutine CarSelectionScript::NextCarRoutine() {
    LockPage();
    co_await WaitSeconds(0.1);
    // The car changes only after the wait, while the page is locked. With five cars, 5 goes on to
    // 1.
    if (++carCounter > CarCount()) carCounter = 1;
    ShowCar(carCounter);
    co_await WaitSeconds(0.05);
    SetArrowsInteractable(true);
    ShowLockState(carCounter);
    // Cleared last, so that a turn stopped at either wait is still marked as unfinished when the
    // showroom opens again.
    turning_ = false;
}

TimedRoutine CarSelectionScript::PreviousCarRoutine() {
    LockPage();
    co_await WaitSeconds(0.05);
    if (--carCounter <= 0) carCounter = CarCount();
    ShowCar(carCounter);
    // Going back, the price and buttons return with the car, while the arrows stay locked for
    // another 0.8 seconds. The player can therefore select and leave before the turn ends, and
    // OnEnable then releases the arrows.
    ShowLockState(carCounter);
    co_await WaitSeconds(0.8);
    SetArrowsInteractable(true);
    turning_ = false;
}

// --- Buying and choosing ---

void CarSelectionScript::PurchaseCar() {
    Click();
    PrefsStore& prefs = engine().prefs();
    std::size_t entry = static_cast<std::size_t>(carCounter - 1);
    if (entry >= carPrices.size()) return;  // a showroom without a price for this car sells nothing
    int price = carPrices[entry];
    // Having exactly the price is enough: 500 coins buy the car at 500 and leave 0.
    bool bought = prefs.GetInt(PrefKeys::TotalCoins, GameConstants::_TotalCoins) >= price;
    if (bought) {
        prefs.SetInt(PrefKeys::TotalCoins, prefs.GetInt(PrefKeys::TotalCoins, GameConstants::_TotalCoins) - price);
        prefs.SetInt(PrefKeys::UnlockedCar(carCounter), 1);
    }
    // The panel opens for both outcomes, and its two children tell them apart.
    SetActiveIfPresent(purchasePannel, true);
    if (purchasePannel && purchasePannel->childCount() >= 2) {
        purchasePannel->child(0).SetActive(bought);
        purchasePannel->child(1).SetActive(!bought);
    }
    if (!bought) return;
    // The menu's coins are refreshed after the payment is stored. InitCars then reads the new
    // ownership and swaps the buy button for the select button.
    if (MainMenuScript* menu = MainMenuScript::_instance) menu->InitializeCoins();
    InitCars();
}

void CarSelectionScript::ClosePurchasePannel() { SetActiveIfPresent(purchasePannel, false); }

void CarSelectionScript::SelectCar() {
    Click();
    engine().prefs().SetInt(PrefKeys::SelectedCar, carCounter);
    engine().log().Info("Selected Car is : " + std::to_string(carCounter));
    SetActiveIfPresent(_LSSobject, true);
    // Closing the showroom comes after the choice is stored and the next panel is on.
    node().SetActive(false);
}

void CarSelectionScript::BackToMM() {
    if (MainMenuScript* menu = MainMenuScript::_instance) SetActiveIfPresent(menu->_MMobject, true);
    node().SetActive(false);
}
