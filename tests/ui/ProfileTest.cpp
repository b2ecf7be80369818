// The encoder location and the number of encoders at once kept in the profile: read at start-up,
// written when the window closes.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "UiTestFixture.h"
#include "UsableCores.h"

namespace {

// Seeds a profile on disk, opens the main window, and after closing it compares the file with the
// expected text byte for byte. That exact comparison shows both what was saved and that
// neighbouring lines, sections and odd bytes came through untouched. In between, tests read or
// change the encoder field, the job count or the menu's choice. The order matters: the profile has
// to be in place before the window opens, and the file is compared only after CloseWindow.
class ProfileTest : public UiTestFixture {
  protected:
    std::string ProfileText() const { return ReadFile(ProfilePath().toStdString()); }
    // The folder is made first because an ofstream creates no directories. The stream is a
    // temporary, so the text is flushed and closed before the window can read it, and opening it
    // truncates what an earlier case left.
    void WriteProfile(const std::string& text) const {
        const std::string folder = Home().File("config/ondrix");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/ondrix.ini") << text;
    }
};

TEST_F(ProfileTest, FirstStartShowsTheDefaultAndClosingSavesIt) {
    ASSERT_FALSE(QFile::exists(ProfilePath()));
    OpenWindow();
    EXPECT_EQ(Control<QLineEdit>("EncoderEdit")->text(), QStringLiteral("lame"));
    CloseWindow();
    EXPECT_EQ(ProfileText(), "[Ondrix]\nPath=lame\n");
}

TEST_F(ProfileTest, ClosingSavesTheLiveFieldAndKeepsOtherEntries) {
    // A line of words and a Latin-1 byte, as older editors leave them, must survive too.
    const std::string others = "[Other]\nKey=Value\n; caf\xe9\njust words\n\n";
    // Path stands between other lines, so the comparison also shows that its value is replaced in
    // place and Extra stays behind it.
    WriteProfile(others + "[Ondrix]\nPath=/opt/lame\nExtra=1\n");
    OpenWindow();
    auto* encoder = Control<QLineEdit>("EncoderEdit");
    EXPECT_EQ(encoder->text(), QStringLiteral("/opt/lame"));
    encoder->setText(QStringLiteral("/usr/bin/lame"));
    CloseWindow();
    EXPECT_EQ(ProfileText(), others + "[Ondrix]\nPath=/usr/bin/lame\nExtra=1\n");
}

// The engine's count and the stored text may differ: Jobs=1000 runs as 64, yet the file still says
// 1000 after closing.
TEST_F(ProfileTest, TheJobsEntryIsTakenAtStartAndLeftAsItStands) {
    const struct {
        const char* label;
        std::string profile;
        std::size_t jobs;
    } kCases[] = {
        {"none", "[Ondrix]\nPath=lame\n", 1},
        {"a note after the number makes it none", "[Ondrix]\nPath=lame\n jobs = 4 ; cores\n", 1},
        {"four", "[Ondrix]\nJobs=4\nPath=lame\n", 4},
        {"more than the most", "[Ondrix]\nPath=lame\nJobs=1000\n", 64},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        WriteProfile(c.profile);
        TMainWindow* window = OpenWindow();
        EXPECT_EQ(window->Engine().Jobs(), c.jobs);
        CloseWindow();
        EXPECT_EQ(ProfileText(), c.profile);
    }
}

// The right-click menu's "encode on all cores", chosen as the user does, in the order given.
TEST_F(ProfileTest, EncodeOnAllCoresSwitchesJobsAndOnlyItsLineIsWritten) {
    const int cores = UsableCores();
    // With one core the first case would expect 1 job, the same as unchecked, and could not tell
    // the two apart.
    if (cores < 2) {
        GTEST_SKIP() << "this process may use one core only";
    }
    // It ends inside [Ondrix], so a Jobs line appended by a case belongs to that section. The
    // Jobs=9 under [Other] must be neither read nor rewritten.
    const std::string others = "[Other]\nJobs=9\n[Ondrix]\nPath=lame\n";
    const struct {
        const char* label;
        std::string profile;
        bool checkedAtStart;
        std::vector<bool> choices;
        std::size_t jobs;
        std::string saved;
    } kCases[] = {
        {"checked without an entry: every usable core",
         others,
         false,
         {true},
         static_cast<std::size_t>(cores),
         others + "Jobs=" + std::to_string(cores) + "\n"},
        {"checked and unchecked again: nothing written", others, false, {true, false}, 1, others},
        {"a number set by hand shows checked",
         others + "Jobs=3\n",
         true,
         {},
         3,
         others + "Jobs=3\n"},
        {"unchecked, a number set by hand becomes one",
         others + "Jobs=3 \n; mine\n",
         true,
         {false},
         1,
         others + "Jobs=1\n; mine\n"},
        {"checked again, it gives back the number set by hand",
         others + "Jobs=3\n",
         true,
         {false, true},
         3,
         others + "Jobs=3\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        WriteProfile(c.profile);
        TMainWindow* window = OpenWindow();
        auto* choice = window->findChild<QAction*>(QStringLiteral("AllCoresChoice"));
        ASSERT_NE(choice, nullptr);
        EXPECT_TRUE(window->findChild<QMenu*>()->actions().contains(choice));
        EXPECT_TRUE(choice->isEnabled());
        EXPECT_EQ(choice->isChecked(), c.checkedAtStart);
        for (const bool checked : c.choices) {
            // trigger() flips a checkable action, so each choice has to differ from the current
            // state; otherwise the click would set the opposite of what the case lists.
            ASSERT_NE(choice->isChecked(), checked);
            choice->trigger();
        }
        EXPECT_EQ(window->Engine().Jobs(), c.jobs);
        CloseWindow();
        EXPECT_EQ(ProfileText(), c.saved);
    }
}

// An entry that is present but empty does not fall back to "lame"; the command line then begins
// with the blank that follows the encoder.
TEST_F(ProfileTest, AnEmptyEntryGivesAnEmptyEncoderLocation) {
    WriteProfile("[Ondrix]\nPath=\n");
    TMainWindow* window = OpenWindow();
    EXPECT_EQ(Control<QLineEdit>("EncoderEdit")->text(), QString());
    EXPECT_EQ(window->CurrentCommandLine().Text(), " -m s -h -v -V 0 -p");
}

// "/opt/" and 253 x make 258 characters and the last one makes 259, though QString stores it as
// two units. Cutting at 259 units would split it.
TEST_F(ProfileTest, AnEntryIsReadAsItsFirst259Characters) {
    // The 259th character lies outside the Basic Multilingual Plane: it counts once, whole.
    const std::string kept = "/opt/" + std::string(253, 'x') + "\U0001F3B5";
    WriteProfile("[Ondrix]\nPath=" + kept + "/lame\n");
    OpenWindow();
    EXPECT_EQ(Control<QLineEdit>("EncoderEdit")->text(), QString::fromStdString(kept));
}

TEST_F(ProfileTest, AnEntryLongerThanTheFieldIsCutOnlyWhenChanged) {
    // 5 + 300 + 5 = 310 characters, so the field shows the first 259 and an untouched field must
    // still save all 310.
    const std::string stored = "/opt/" + std::string(300, 'x') + "/lame";
    const struct {
        const char* name;
        QString typed;  // empty: the field is left as it was shown
        std::string saved;
    } cases[] = {
        {"left as shown: kept whole", {}, stored},
        {"changed: the new value", QStringLiteral("/usr/bin/lame"), "/usr/bin/lame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile("[Other]\nKey=Value\n[Ondrix]\nPath=" + stored + "\n");
        OpenWindow();
        auto* encoder = Control<QLineEdit>("EncoderEdit");
        EXPECT_EQ(encoder->text().size(), 259);
        if (!c.typed.isEmpty()) {
            encoder->setText(c.typed);
        }
        CloseWindow();
        EXPECT_EQ(ProfileText(), "[Other]\nKey=Value\n[Ondrix]\nPath=" + c.saved + "\n");
    }
}

TEST_F(ProfileTest, AFailedWriteShowsTheBoxAndTheWindowStillCloses) {
    // A regular file where the profile's folder would have to be.
    SetConfigHome(Home().Write("not-a-folder", ""));
    OpenWindow();
    // Announced before CloseWindow because the box appears while the window closes; no dialog left
    // pending afterwards shows that it did.
    ExpectDialog(AnswerBox(QStringLiteral("error during modifing win.ini"), QMessageBox::NoIcon));
    CloseWindow();
    EXPECT_EQ(PendingDialogs(), 0u);
}

}  // namespace
