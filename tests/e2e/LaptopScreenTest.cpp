// The program started on a laptop's screen of 1366x768 under a real window manager, at the
// desktop fonts people set there: its window and the frame the window manager draws fit the
// screen. The font is made larger as Qt on a bare X server allows, through its font resolution
// with no other scaling: 171 and 213 dpi make Qt's 9 pt default as large as 16 and 20 pt.
#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "TempDir.h"
#include "XServer.h"

namespace {

constexpr int kWaitMs = 20000;
const QSize kScreen(1366, 768);

QString Output(const XServer& server, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(server.Environment());
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The numbers `pattern` captures in `text`, or none when it does not match.
QList<int> Numbers(const QString& text, const QString& pattern) {
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    QList<int> numbers;
    for (int i = 1; match.hasMatch() && i <= match.lastCapturedIndex(); ++i) {
        numbers << match.captured(i).toInt();
    }
    return numbers;
}

class LaptopScreenTest : public testing::Test {
  protected:
    LaptopScreenTest() {
        std::filesystem::permissions(runtime_.Path(), std::filesystem::perms::owner_all);
    }
    ~LaptopScreenTest() override {
        program_.kill();
        program_.waitForFinished(kWaitMs);
    }

    void Start(int dpi) {
        QProcessEnvironment environment = server_.Environment();
        for (const auto& [name, value] :
             {std::pair{"HOME", home_.Path()},
              {"XDG_CONFIG_HOME", home_.Path()},
              {"XDG_RUNTIME_DIR", runtime_.Path()},
              {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home_.File("no-bus")},
              {"QT_QPA_PLATFORM", std::string("xcb")},
              {"QT_ENABLE_HIGHDPI_SCALING", std::string("0")},
              {"QT_FONT_DPI", std::to_string(dpi)}}) {
            environment.insert(QString::fromLatin1(name), QString::fromStdString(value));
        }
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QStringLiteral(ONDRIX_EXECUTABLE), {});
    }
    // The window's size and the frame's left, right, top and bottom edges, once the window
    // manager has framed it.
    QList<int> SizeAndFrame() const {
        QList<int> found;
        (void)QTest::qWaitFor(
            [&] {
                const QString window =
                    Output(server_, QStringLiteral("xdotool"),
                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("^Ondrix$")})
                        .section(u'\n', 0, 0);
                if (window.isEmpty()) {
                    return false;
                }
                found = Numbers(Output(server_, QStringLiteral("xwininfo"),
                                       {QStringLiteral("-id"), window}),
                                QStringLiteral(R"(Width: (\d+)\s+Height: (\d+))")) +
                        Numbers(Output(server_, QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), window,
                                        QStringLiteral("_NET_FRAME_EXTENTS")}),
                                QStringLiteral(R"(= (\d+), (\d+), (\d+), (\d+))"));
                return found.size() == 6;
            },
            kWaitMs);
        return found;
    }

    const XServer server_{XServer::WindowManager::Openbox, kScreen};
    const TempDir home_;
    const TempDir runtime_;
    QProcess program_;
};

TEST_F(LaptopScreenTest, TheWindowAndItsFrameFitTheScreen) {
    ASSERT_TRUE(server_.Running());
    const struct {
        const char* label;
        int dpi;
    } kFonts[] = {{"9 pt", 96}, {"16 pt", 171}, {"20 pt", 213}};
    for (const auto& font : kFonts) {
        SCOPED_TRACE(font.label);
        Start(font.dpi);
        const QList<int> window = SizeAndFrame();
        ASSERT_EQ(window.size(), 6) << "no framed window";
        const int width = window[0] + window[2] + window[3];
        const int height = window[1] + window[4] + window[5];
        EXPECT_LE(width, kScreen.width());
        EXPECT_LE(height, kScreen.height());
        if (font.dpi == 96) {
            // The reference font: the table to the pixel.
            EXPECT_EQ(QSize(window[0], window[1]), QSize(741, 448));
        } else {
            // Grown as far as the screen's height allows, not held at the reference size.
            EXPECT_GT(window[1], 700);
        }
        program_.terminate();
        ASSERT_TRUE(program_.waitForFinished(kWaitMs));
    }
}

}  // namespace
