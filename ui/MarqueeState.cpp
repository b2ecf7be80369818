#include "MarqueeState.h"

namespace {

// The field shows about this many characters; a longer text turns back when its end is shown.
constexpr int kVisibleCharacters = 30;

}  // namespace

int MarqueeState::Tick(int textLength) {
    const int step = scrollStep_;
    scrollPos_ = static_cast<std::int16_t>(scrollPos_ + step);
    const auto turnAt = static_cast<std::int16_t>(textLength - kVisibleCharacters);
    if (turnAt <= scrollPos_ || scrollPos_ <= 0) {
        scrollStep_ = static_cast<std::int8_t>(-scrollStep_);
    }
    return step;
}
