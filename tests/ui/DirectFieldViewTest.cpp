// The input field's marquee on a real X server: the view drawn straight on the window shows,
// pixel for pixel, what Qt paints itself for it, and Qt paints the field itself whenever the
// direct copy could not show the same (a cursor, a selection, a control over the field) or its
// own picture of the field has fallen behind (an expose); and, with nothing else to do, the field
// moves while the window's thread sleeps.
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Scripts.h"
#include "UiTestFixture.h"
#include "WavWriter.h"

namespace {

const QString kLongPath = QStringLiteral(
    "/home/someone/music/a folder whose name is long enough for the marquee to scroll/song.wav");
// Past where the text's end comes into view at the desktop's font, so that the view goes on
// beyond the field's own range as well.
constexpr int kTicks = 50;
constexpr int kWaitMs = 10000;
// Moves seen on the screen while the window's thread is kept from its events.
constexpr int kAloneMoves = 5;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The widget's pixels as the X server holds them in its window.
QImage OnScreen(const QWidget* widget) {
    xcb_connection_t* connection = Connection();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                          static_cast<xcb_window_t>(widget->window()->winId()),
                          static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                          static_cast<std::uint16_t>(widget->width()),
                          static_cast<std::uint16_t>(widget->height()), ~0U),
            nullptr),
        &std::free);
    if (!reply || reply->depth != 24) {
        return {};
    }
    const QImage image(xcb_get_image_data(reply.get()), widget->width(), widget->height(),
                       widget->width() * 4, QImage::Format_RGB32);
    // A copy without the byte that X leaves unused.
    return image.convertToFormat(QImage::Format_RGB888);
}

// The widget's place in its window as Qt paints it for its present state, with anything shown
// over it, drawn apart from the screen.
QImage QtPicture(const QWidget* widget) {
    QWidget* window = widget->window();
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB888);
}

// Qt's own painting of the widget on the screen.
QImage QtPaintsOnScreen(QWidget* widget) {
    widget->repaint();
    return OnScreen(widget);
}

// -1 when the sizes differ.
int DifferingPixels(const QImage& left, const QImage& right) {
    if (left.size() != right.size() || left.isNull()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            differing += left.pixel(x, y) != right.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

class EventCounter : public QObject {
  public:
    EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
};

class DirectFieldViewTest : public UiTestFixture {
  public:
    // The window shown with a long input, once Qt has painted it; its tick driven by the test,
    // or its own.
    void OpenScrolling(bool ticking = false) {
        ASSERT_NE(Connection(), nullptr);
        TMainWindow* window = ticking ? OpenTickingWindow() : OpenWindow();
        input_ = Control<QPlainTextEdit>("InputEdit");
        input_->setPlainText(kLongPath);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ExpectQtPictureShown();
        // A repaint of the window on the screen, and not the field's own drawing apart, which
        // paints it too.
        repaints_ = std::make_unique<EventCounter>(window, QEvent::UpdateRequest);
    }
    // Waits until the screen shows Qt's picture of the field.
    void ExpectQtPictureShown() const {
        const auto differing = [this] {
            return DifferingPixels(OnScreen(Viewport()), QtPicture(Viewport()));
        };
        static_cast<void>(QTest::qWaitFor([&differing] { return differing() == 0; }, kWaitMs));
        EXPECT_EQ(differing(), 0);
    }
    QWidget* Viewport() const { return input_->viewport(); }
    QTimer* Timer() const { return Control<QTimer>("TickTimer"); }
    // The fixture's watchdog wakes the window's thread every few milliseconds, and each time
    // takes the ticks back; they go alone again after the next tick.
    void WaitUntilTheTicksAreAlone() const {
        QTimer* timer = Timer();
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, kWaitMs));
    }
    int View() const { return input_->horizontalScrollBar()->value(); }
    // Ticks, and says how often Qt repainted the window meanwhile.
    int RepaintsOver(int ticks) {
        repaints_->count = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            window_->TimerTick();
        }
        QCoreApplication::sendPostedEvents();
        return repaints_->count;
    }

    QPlainTextEdit* input_ = nullptr;
    std::unique_ptr<EventCounter> repaints_;
};

QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    return dark;
}

TEST_F(DirectFieldViewTest, TheViewDrawnPastQtIsWhatQtPaintsForIt) {
    using Change = std::function<void(DirectFieldViewTest&)>;
    const Change nothing = [](DirectFieldViewTest&) {};
    const struct {
        const char* name;
        Change beforeOpening;
        Change whileOpen;
    } kLooks[] = {
        {"light, the desktop's font", nothing, nothing},
        {"dark", [](DirectFieldViewTest& test) { test.SetDesktopPalette(DarkPalette()); }, nothing},
        {"dark, a large font",
         [](DirectFieldViewTest& test) {
             QFont large = QApplication::font();
             large.setPointSize(large.pointSize() * 3 / 2);
             test.SetDesktopFont(large);
         },
         nothing},
        {"a new text while the window is open", nothing,
         [](DirectFieldViewTest& test) {
             test.input_->setPlainText(
                 QStringLiteral("/srv/another share/with a second name long enough to scroll/"
                                "and a folder more/take.wav"));
         }},
        {"the desktop turns light while the window is open", nothing,
         [](DirectFieldViewTest& test) {
             test.SetDesktopPalette(QApplication::style()->standardPalette());
         }},
    };
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        look.beforeOpening(*this);
        ASSERT_NO_FATAL_FAILURE(OpenScrolling());
        EXPECT_EQ(RepaintsOver(5), 0);
        look.whileOpen(*this);
        ExpectQtPictureShown();
        // Qt finishes a new text's layout with a repaint of its own on the next round.
        RepaintsOver(1);
        const QImage before = OnScreen(Viewport());
        const int view = View();
        EXPECT_EQ(RepaintsOver(kTicks), 0);
        EXPECT_EQ(View(), view + kTicks * input_->fontMetrics().averageCharWidth());
        const QImage drawn = OnScreen(Viewport());
        EXPECT_NE(DifferingPixels(drawn, before), 0);
        EXPECT_EQ(DifferingPixels(drawn, QtPaintsOnScreen(Viewport())), 0);
    }
}

// Each case is met after some direct ticks and then left again: Qt paints the field while it
// lasts, and afterwards the direct copy goes on from Qt's picture without a seam.
TEST_F(DirectFieldViewTest, QtPaintsTheFieldWhenTheCopyCouldNotShowTheSame) {
    const int flashTime = QApplication::cursorFlashTime();
    const struct {
        const char* name;
        std::function<void(DirectFieldViewTest&)> meet;
        std::function<void(DirectFieldViewTest&)> leave;
    } kCases[] = {
        {"the field has the focus and shows its cursor",
         [](DirectFieldViewTest& test) {
             // A cursor that never blinks, so that both pictures show it.
             QApplication::setCursorFlashTime(0);
             test.input_->setReadOnly(false);
             test.input_->setFocusPolicy(Qt::StrongFocus);
             test.window_->activateWindow();
             test.input_->setFocus();
             test.input_->setTextCursor(test.input_->cursorForPosition(QPoint(60, 5)));
             EXPECT_TRUE(QTest::qWaitFor([&test] { return test.input_->hasFocus(); }, kWaitMs));
         },
         [flashTime](DirectFieldViewTest& test) {
             test.input_->clearFocus();
             QApplication::setCursorFlashTime(flashTime);
         }},
        {"a selection is shown", [](DirectFieldViewTest& test) { test.input_->selectAll(); },
         [](DirectFieldViewTest& test) {
             QTextCursor cursor = test.input_->textCursor();
             cursor.clearSelection();
             test.input_->setTextCursor(cursor);
         }},
        {"a control is shown over the field",
         [](DirectFieldViewTest& test) {
             auto* over = new QLabel(QStringLiteral("over"), test.window_);
             over->setObjectName(QStringLiteral("Over"));
             over->setAutoFillBackground(true);
             over->move(test.input_->mapTo(test.window_, QPoint(40, 2)));
             over->show();
             over->raise();
         },
         [](DirectFieldViewTest& test) {
             delete test.window_->findChild<QLabel*>(QStringLiteral("Over"));
         }},
    };
    for (const auto& when : kCases) {
        SCOPED_TRACE(when.name);
        ASSERT_NO_FATAL_FAILURE(OpenScrolling());
        EXPECT_EQ(RepaintsOver(5), 0);
        when.meet(*this);
        ExpectQtPictureShown();
        EXPECT_GT(RepaintsOver(5), 0);
        ExpectQtPictureShown();
        when.leave(*this);
        ExpectQtPictureShown();
        EXPECT_EQ(RepaintsOver(5), 0);
        EXPECT_EQ(DifferingPixels(OnScreen(Viewport()), QtPaintsOnScreen(Viewport())), 0);
    }
}

// The X server asks for the field again (as when a window over it goes away); Qt's picture of
// it is older than the view drawn since, so Qt must paint it anew rather than show that picture.
TEST_F(DirectFieldViewTest, AnExposeAfterDirectTicksShowsTheViewOfNow) {
    ASSERT_NO_FATAL_FAILURE(OpenScrolling());
    EXPECT_EQ(RepaintsOver(kTicks), 0);
    const QImage drawn = OnScreen(Viewport());
    const EventCounter exposes(window_->windowHandle(), QEvent::Expose);
    xcb_connection_t* connection = Connection();
    const QPoint at = Viewport()->mapTo(window_, QPoint(0, 0));
    xcb_clear_area(connection, 1, static_cast<xcb_window_t>(window_->winId()),
                   static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                   static_cast<std::uint16_t>(Viewport()->width()),
                   static_cast<std::uint16_t>(Viewport()->height()));
    xcb_flush(connection);
    EXPECT_TRUE(QTest::qWaitFor([&exposes] { return exposes.count > 0; }, kWaitMs));
    EXPECT_EQ(DifferingPixels(OnScreen(Viewport()), drawn), 0);
    EXPECT_EQ(DifferingPixels(OnScreen(Viewport()), QtPicture(Viewport())), 0);
}

// With nothing but the marquee to move, the window's thread sleeps and the field moves on the
// screen all the same; the first event gives Qt back a view of the field that is the screen's.
TEST_F(DirectFieldViewTest, TheFieldMovesWhileTheWindowsThreadSleepsAndQtCatchesUpAtItsNextEvent) {
    ASSERT_NO_FATAL_FAILURE(OpenScrolling(true));
    ASSERT_NO_FATAL_FAILURE(WaitUntilTheTicksAreAlone());
    // Out of the event loop from here on, as the window's thread of an idle program is.
    const int qtView = View();
    QImage seen = OnScreen(Viewport());
    int moves = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (moves < kAloneMoves && std::chrono::steady_clock::now() < deadline) {
        const QImage now = OnScreen(Viewport());
        if (DifferingPixels(now, seen) != 0) {
            ++moves;
            seen = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(moves, kAloneMoves);
    EXPECT_EQ(View(), qtView);
    EXPECT_FALSE(Timer()->isActive());

    QEvent any(QEvent::User);
    QCoreApplication::sendEvent(window_, &any);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_NE(View(), qtView);
    EXPECT_EQ(DifferingPixels(OnScreen(Viewport()), QtPicture(Viewport())), 0);
}

// A batch steps on every tick of the window's thread, from its start to its end.
TEST_F(DirectFieldViewTest, ABatchKeepsTheTicksOnTheWindowsThread) {
    const std::string song = Home().File("song.wav");
    WriteWav(song);
    const std::string encoder = WriteScript(Home().File("encoder"), "exit 0");
    ASSERT_NO_FATAL_FAILURE(OpenScrolling(true));
    Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
    ASSERT_NO_FATAL_FAILURE(WaitUntilTheTicksAreAlone());
    input_->setPlainText(QString::fromStdString(song));
    Control<QPushButton>("StartButton")->click();
    ASSERT_TRUE(window_->Engine().State().Converting);
    bool aloneMeanwhile = false;
    QTimer* timer = Timer();
    EXPECT_TRUE(QTest::qWaitFor(
        [this, timer, &aloneMeanwhile] {
            const bool converting = window_->Engine().State().Converting;
            aloneMeanwhile = aloneMeanwhile || (converting && !timer->isActive());
            return !converting;
        },
        kWaitMs));
    EXPECT_FALSE(aloneMeanwhile);
    EXPECT_EQ(window_->Engine().State().LastName, "song.wav");
}

}  // namespace
