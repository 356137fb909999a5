#include "game/CoinsText.h"

#include <cstdint>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

void CoinsText::Awake() { label_ = GetComponent<Text>(); }

void CoinsText::OnEnable() {
    const char* key = current == Currency::XP ? PrefKeys::TotalXP : PrefKeys::TotalCoins;
    temp = engine().prefs().GetInt(key, GameConstants::_TotalCoins);
    if (label_) label_->text = "";
    StartRoutine(ShowCoins(), "ShowCoins");
}

TimedRoutine CoinsText::ShowCoins() {
    // Wide enough that the last step past a total near the top of the int range cannot overflow.
    for (std::int64_t counter = 0;; counter += 200) {
        if (counter >= temp) {
            if (label_) label_->text = std::to_string(temp);
            co_return;
        }
        co_await WaitSeconds(0.01);
        if (label_) label_->text = std::to_string(counter);
    }
}
