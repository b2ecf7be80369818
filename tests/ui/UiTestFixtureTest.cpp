// The fixture's watchdog: a dialog that no answer closes is closed and recorded, and fails the
// test, instead of leaving it to hang until the test runner's timeout.
#include <gtest/gtest-spi.h>
#include <QFileDialog>
#include <QTest>
#include <memory>

#include "UiTestFixture.h"

namespace {

// This is only an upper bound: the wait ends as soon as the dialog hides, so a row that passes
// does not spend it.
constexpr int kCloseTimeoutMs = 5000;

// Rows hold factories rather than objects, so each dialog and answer is made inside the loop, for
// its own row. A nullptr in `expected` becomes an empty std::function, which tests as false.
struct UnansweredCase {
    const char* label;
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<UiTestFixture::DialogAnswer()> expected;  // nullptr: none
    const char* failure;
};

std::unique_ptr<QDialog> Box(QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    return std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Ondrix"),
                                         QStringLiteral("surprise"), buttons);
}

std::unique_ptr<QDialog> FileDialog() {
    return std::make_unique<QFileDialog>();
}

class UiTestFixtureTest : public UiTestFixture {};

TEST_F(UiTestFixtureTest, ClosesAndFailsOnADialogNoAnswerCloses) {
    const UnansweredCase kCases[] = {
        {"a box nobody expected", [] { return Box(); }, nullptr, "unexpected modal dialog"},
        {"a file dialog where a box was expected", FileDialog,
         [] { return AnswerBox(QStringLiteral("expected"), QMessageBox::Warning); },
         "left open by its answer"},
        {"a box where a file dialog was expected", [] { return Box(); },
         [] { return AnswerFileDialog(QString(), QString(), QString()); },
         "left open by its answer"},
        {"a box without the button the answer presses", [] { return Box(); },
         [] {
             // Text and icon match the box, so only the buttons differ: Box() has just Ok, there
             // is no Cancel to press, and the box stays open.
             return AnswerBox(QStringLiteral("surprise"), QMessageBox::Warning,
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
         },
         "left open by its answer"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // The list grows over the rows, which share one fixture, so each row compares with the
        // count before it.
        const size_t closedBefore = ClosedDialogs().size();
        if (c.expected) {
            // Queued before the dialog shows, so that the watchdog finds the answer waiting.
            ExpectDialog(c.expected());
        }
        const std::unique_ptr<QDialog> dialog = c.open();
        testing::TestPartResultArray failures;
        bool closed = false;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            // Modal as exec() makes it, without a nested loop that a wrong fixture would hang.
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->show();
            // Waiting here runs the event loop, without which the watchdog's timer could not fire.
            closed = QTest::qWaitFor([&] { return !dialog->isVisible(); }, kCloseTimeoutMs);
        }
        // Checked after the reporter's scope has ended; inside it, a failure would land in
        // `failures` instead of failing this test.
        EXPECT_TRUE(closed);
        ASSERT_GT(failures.size(), 0);
        // An answer's own checks may record failures first, so the watchdog's message is looked
        // for in the last one.
        const std::string last = failures.GetTestPartResult(failures.size() - 1).message();
        EXPECT_NE(last.find(c.failure), std::string::npos) << last;
        ASSERT_EQ(ClosedDialogs().size(), closedBefore + 1);
        // A search with rfind limited to position 0 is a "starts with" test: the record begins
        // with the class, as in "QMessageBox Ondrix: surprise".
        EXPECT_EQ(ClosedDialogs().back().rfind(dialog->metaObject()->className(), 0), 0u)
            << ClosedDialogs().back();
        // An answer is used up even when it left its dialog open.
        EXPECT_EQ(PendingDialogs(), 0u);
    }
}

}  // namespace
