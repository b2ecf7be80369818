// File names through texts and back: every name comes back to its own bytes, and a real file of
// such a name is found by its text.
#include "LocalFileName.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "TempDir.h"

namespace {

// Each byte that is not part of valid UTF-8 stands in the text as one lone surrogate, 0xDC00 plus
// the byte, so 0xE9 reads as U+DCE9. ED B3 A9 is the three-byte form of U+DCE9 itself: read as
// that one character it would be the same text as the single byte E9, and two names could not be
// told apart. So it becomes three surrogates, one for each byte.
TEST(LocalFileNameTest, EveryNameComesBackToItsBytes) {
    const struct {
        const char* name;
        std::string bytes;
        QString text;  // how it reads
    } cases[] = {
        {"ASCII", "/music/SONG.WAV", QStringLiteral("/music/SONG.WAV")},
        {"UTF-8", "/music/Mötley 🎵.wav", QStringLiteral("/music/Mötley 🎵.wav")},
        {"a Latin-1 byte", "caf\xe9.wav", QStringLiteral("caf") + QChar(0xDCE9) + ".wav"},
        {"a stray continuation byte", "\x80", QString(QChar(0xDC80))},
        {"an overlong form", "\xc0\xaf", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
        {"an encoded surrogate", "\xed\xb3\xa9",
         QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCA9)},
        {"a cut sequence at the end", "a\xe2\x82",
         QStringLiteral("a") + QChar(0xDCE2) + QChar(0xDC82)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromLocalFileName(c.bytes), c.text);
        EXPECT_EQ(ToLocalFileName(FromLocalFileName(c.bytes)), c.bytes);
    }
}

TEST(LocalFileNameTest, AFileIsFoundByItsTextWhateverItsBytes) {
    const TempDir dir;
    // The name on disk holds a lone E9, so a lookup that encoded the text as plain UTF-8 would ask
    // for another file.
    const std::string file = dir.Write("caf\xe9.wav", "");
    EXPECT_TRUE(IsLocalFile(FromLocalFileName(file)));
    // A folder exists but does not count as a file.
    EXPECT_FALSE(IsLocalFile(FromLocalFileName(dir.Path())));
    EXPECT_FALSE(IsLocalFile(FromLocalFileName(dir.File("gone.wav"))));
}

TEST(LocalFileNameTest, AFileUrlOfThisMachineGivesItsPathBytes) {
    const struct {
        const char* url;
        std::string path;  // empty: no local file
    } cases[] = {
        {"file:///music/SONG.WAV", "/music/SONG.WAV"},
        {"file:///music/a%20b/", "/music/a b/"},
        {"file:///music/caf%E9.wav", "/music/caf\xe9.wav"},
        {"file:///music/M%C3%B6tley.wav", "/music/Mötley.wav"},
        {"file://server/music/SONG.WAV", ""},
        {"https://example.org/SONG.WAV", ""},
    };
    // A lone %E9 has to arrive as the byte E9, while %C3%B6 is ordinary UTF-8. A URL with a host
    // or another scheme gives an empty path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ToLocalFileName(LocalFileOfUrl(QUrl(QString::fromLatin1(c.url)))), c.path);
    }
}

}  // namespace
