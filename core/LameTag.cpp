#include "LameTag.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::size_t kFlagsBytes = 4;
// After the Xing/Info flags: the frame count, the byte count, the seek table and the quality,
// each there only when its flag is set.
constexpr std::size_t kFieldBytes[] = {4, 4, 100, 4};
// In the LAME tag: the encoder's name and version (9 bytes) and the tag revision (1) come
// before the lowpass, which is kept in units of 100 Hz.
constexpr std::size_t kLowpassAt = 10;
constexpr int kLowpassUnitHz = 100;

std::size_t Find(std::span<const unsigned char> bytes, std::string_view what) {
    const auto at =
        std::search(bytes.begin(), bytes.end(), what.begin(), what.end(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
    return static_cast<std::size_t>(at - bytes.begin());
}

}  // namespace

std::optional<int> LameLowpassHz(std::span<const unsigned char> firstFrame) {
    std::size_t at = Find(firstFrame, "Xing");
    if (at == firstFrame.size()) {
        at = Find(firstFrame, "Info");
    }
    if (at + 4 + kFlagsBytes > firstFrame.size()) {
        return std::nullopt;
    }
    const std::size_t flagsAt = at + 4;
    const unsigned flags = firstFrame[flagsAt + 3];
    std::size_t tag = flagsAt + kFlagsBytes;
    for (std::size_t field = 0; field < std::size(kFieldBytes); ++field) {
        tag += (flags >> field) & 1 ? kFieldBytes[field] : 0;
    }
    if (tag + kLowpassAt >= firstFrame.size() || Find(firstFrame.subspan(tag, 4), "LAME") != 0) {
        return std::nullopt;
    }
    const int lowpass = firstFrame[tag + kLowpassAt] * kLowpassUnitHz;
    return lowpass > 0 ? std::optional<int>(lowpass) : std::nullopt;
}
