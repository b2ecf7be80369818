// The lowpass read from first frames laid out as the encoder writes them, and from frames that
// hold no such tag.
#include "LameTag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A first frame: a header and side info, the Xing/Info header with `flags`, its fields, then
// the LAME tag with a lowpass of `lowpass` hundreds of Hz.
std::string TagFrame(const char* id, unsigned char flags, unsigned char lowpass,
                     const char* encoder = "LAME3.100") {
    std::string frame(36, '\0');
    frame += id;
    frame += std::string("\0\0\0", 3) + static_cast<char>(flags);
    const std::size_t fields[] = {4, 4, 100, 4};
    for (int i = 0; i < 4; ++i) {
        frame += std::string((flags >> i) & 1 ? fields[i] : 0, '\x55');
    }
    frame += encoder;
    frame += '\x03';
    frame += static_cast<char>(lowpass);
    frame += std::string(100, '\0');
    return frame;
}

TEST(LameTagTest, ReadsTheLowpassPastTheFieldsTheFlagsName) {
    struct Case {
        const char* name;
        std::string frame;
        std::optional<int> lowpass;
    };
    const std::vector<Case> cases = {
        {"every field, VBR", TagFrame("Xing", 0x0F, 170), 17000},
        {"every field, CBR", TagFrame("Info", 0x0F, 39), 3900},
        {"no seek table", TagFrame("Info", 0x0B, 205), 20500},
        {"no fields", TagFrame("Xing", 0x00, 221), 22100},
        {"lowpass not recorded", TagFrame("Xing", 0x0F, 0), std::nullopt},
        {"another encoder's tag", TagFrame("Info", 0x0F, 170, "Lavc58.91"), std::nullopt},
        {"no Xing/Info header", std::string(400, '\0'), std::nullopt},
        {"cut before the lowpass", TagFrame("Xing", 0x0F, 170).substr(0, 160), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.frame.data());
        EXPECT_EQ(LameLowpassHz({bytes, c.frame.size()}), c.lowpass);
    }
}

}  // namespace
