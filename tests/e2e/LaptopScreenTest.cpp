// The program started on a laptop's screen of 1366x768 under a real window manager, with a panel
// along its bottom edge, at the desktop fonts and scalings people set there: its window and the
// frame the window manager draws fit the screen's free area. The font is made larger as Qt on a
// bare X server allows, through its font resolution with no other scaling: 171 and 213 dpi make
// Qt's 9 pt default as large as 16 and 20 pt. The scalings are those a desktop's text scaling
// sets through the X resources, which Qt turns into a device pixel ratio: 168 dpi for 1.75, 216
// for 2.25.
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
constexpr int kPanelHeight = 40;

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
        for (QProcess* process : {&program_, &panel_}) {
            process->kill();
            process->waitForFinished(kWaitMs);
        }
    }

    // A panel of the desktop's own kind: a window that keeps the screen's bottom edge for itself,
    // which the window manager takes out of the free area it announces.
    bool StartPanel() {
        panel_.setProcessEnvironment(server_.Environment());
        panel_.start(QStringLiteral("xmessage"),
                     {QStringLiteral("-name"), QStringLiteral("panel"), QStringLiteral("panel")});
        QString window;
        (void)QTest::qWaitFor(
            [&] {
                window = Output(server_, QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--classname"), QStringLiteral("^panel$")})
                             .section(u'\n', 0, 0);
                return !window.isEmpty();
            },
            kWaitMs);
        const QString strut =
            QStringLiteral("0,0,0,%1,0,0,0,0,0,0,0,%2").arg(kPanelHeight).arg(kScreen.width() - 1);
        Output(server_, QStringLiteral("xprop"),
               {QStringLiteral("-id"), window, QStringLiteral("-f"),
                QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"),
                QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"), strut});
        return QTest::qWaitFor(
            [&] { return FreeArea().height() == kScreen.height() - kPanelHeight; }, kWaitMs);
    }
    QRect FreeArea() const {
        const QList<int> area =
            Numbers(Output(server_, QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}),
                    QStringLiteral(R"(= (\d+), (\d+), (\d+), (\d+))"));
        return area.size() == 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
    }
    // The desktop's text scaling, as the X resources carry it; 0 for none.
    void SetResourceDpi(int dpi) const {
        if (dpi == 0) {
            Output(server_, QStringLiteral("xprop"),
                   {QStringLiteral("-root"), QStringLiteral("-remove"),
                    QStringLiteral("RESOURCE_MANAGER")});
            return;
        }
        Output(server_, QStringLiteral("xprop"),
               {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"),
                QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
                QStringLiteral("Xft.dpi:\t%1\n").arg(dpi)});
    }

    void Start(int fontDpi, int resourceDpi) {
        SetResourceDpi(resourceDpi);
        QProcessEnvironment environment = server_.Environment();
        for (const auto& [name, value] :
             {std::pair{"HOME", home_.Path()},
              {"XDG_CONFIG_HOME", home_.Path()},
              {"XDG_RUNTIME_DIR", runtime_.Path()},
              {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home_.File("no-bus")},
              {"QT_QPA_PLATFORM", std::string("xcb")}}) {
            environment.insert(QString::fromLatin1(name), QString::fromStdString(value));
        }
        if (resourceDpi == 0) {
            environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
            environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(fontDpi));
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
    QProcess panel_;
};

TEST_F(LaptopScreenTest, TheWindowAndItsFrameFitTheScreensFreeArea) {
    ASSERT_TRUE(server_.Running());
    ASSERT_TRUE(StartPanel());
    const QRect free = FreeArea();
    const struct {
        const char* label;
        int fontDpi;
        int resourceDpi;
        double scale;
    } kDesktops[] = {
        {"9 pt", 96, 0, 1.0},         {"16 pt", 171, 0, 1.0},       {"20 pt", 213, 0, 1.0},
        {"scale 1.75", 0, 168, 1.75}, {"scale 2.25", 0, 216, 2.25},
    };
    for (const auto& desktop : kDesktops) {
        SCOPED_TRACE(desktop.label);
        Start(desktop.fontDpi, desktop.resourceDpi);
        const QList<int> window = SizeAndFrame();
        ASSERT_EQ(window.size(), 6) << "no framed window";
        const int width = window[0] + window[2] + window[3];
        const int height = window[1] + window[4] + window[5];
        EXPECT_LE(width, free.width());
        EXPECT_LE(height, free.height());
        if (desktop.fontDpi == 96) {
            // The reference font: the table to the pixel.
            EXPECT_EQ(QSize(window[0], window[1]), QSize(741, 448));
        } else {
            // As large as the free height allows, less the room kept for a frame in the window's
            // pixels: neither held at the reference size nor taller than the room above the
            // panel.
            EXPECT_GT(height, free.height() - 60 * desktop.scale);
        }
        program_.terminate();
        ASSERT_TRUE(program_.waitForFinished(kWaitMs));
    }
}

}  // namespace
