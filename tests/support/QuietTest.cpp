/*
 * Collects messages above info level in g_warnings while a test runs, and fails the test in
 * TearDown if there are any.
 */
#include "QuietTest.h"

namespace {

QStringList g_warnings;

// Qt takes a plain function here, so the list is a global.
void RecordWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        g_warnings << text;
    }
}

}  // namespace

void QuietTest::SetUp() {
    g_warnings.clear();
    previousHandler_ = qInstallMessageHandler(RecordWarnings);
}

void QuietTest::TearDown() {
    qInstallMessageHandler(previousHandler_);
    EXPECT_EQ(g_warnings.join('\n').toStdString(), "");
}
