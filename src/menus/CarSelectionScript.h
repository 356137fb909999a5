#pragma once

// The car showroom: one car at a time, the camera gliding between viewpoints as the player pages
// through the cars, a price and a buy button for a car not yet owned, a select button for one
// that is.

#include <vector>

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Event.h"

class CameraFollowPlayer;
class SceneNode;

class CarSelectionScript : public Component {
public:
    // First frame (the first time the showroom opens): binds the buttons and shows car 1.
    void Start() override;
    // A page turn cut short by closing the showroom is finished when it opens again.
    void OnEnable() override;

    void NextCar();
    void PreviousCar();
    void PurchaseCar();
    void ClosePurchasePannel();
    void SelectCar();
    void BackToMM();
    void InitCars();

    // Fields, in declaration order.
    SceneNode* nextButton = nullptr;
    SceneNode* previousButton = nullptr;
    SceneNode* priceBar = nullptr;  // child 0: the price's label
    SceneNode* selectButton = nullptr;
    SceneNode* purchaseButton = nullptr;
    SceneNode* backButton = nullptr;
    SceneNode* allCars = nullptr;  // car n is child n - 1
    SceneNode* purchasePannel = nullptr;  // child 0: bought; child 1: coins are short
    SceneNode* _LSSobject = nullptr;
    AudioClipRef buttonclicksound;
    int carCounter = 1;  // the car shown, from 1
    std::vector<int> carPrices{0, 500, 1000, 2000, 3500};  // coins, entry n - 1 for car n
    std::vector<SceneNode*> Cameraposition;  // the camera's viewpoints, visited in order
    CameraFollowPlayer* cam = nullptr;
    int i = 0;  // the current viewpoint

    // Raised as a car goes on show, with its number (0 when none is): the name plate follows it.
    Event<int> carShown;

private:
    bool turning_ = false;  // a page turn has locked the arrows and not yet released them
    int CarCount() const;
    void ShowCar(int car);
    void ShowLockState(int car);
    void LockPage();
    void SetArrowsInteractable(bool interactable);
    void CameraForward();
    void CameraBack();
    void Click();
    TimedRoutine NextCarRoutine();
    TimedRoutine PreviousCarRoutine();
};
