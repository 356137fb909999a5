#pragma once

#include "platform/Component.h"

class Text;

enum class Currency { Coins = 0, XP = 1 };

// A label that counts up to a stored total each time it is switched on: "", 0, 200, 400, ...,
// then the total, one step every 0.01 s of game time.
class CoinsText : public Component {
public:
    Currency current = Currency::Coins;
    int temp = 0;  // the total read when the label came on

    void Awake() override;
    void OnEnable() override;

private:
    TimedRoutine ShowCoins();
    Text* label_ = nullptr;
};
