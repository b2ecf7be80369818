// Every text of the main window reads at 4.5:1 or more against what is drawn behind it, the two
// read-only fields included, and every check box, radio button and the priority bar's handle
// stands out from the window at 3:1 or more, as does the focus frame of "start" from the button
// without it, in the grey look and in a dark desktop palette, which the window follows. Measured
// on the pixels of a grab of the window: the colour most of a text's area shows, against the
// pixel of that area farthest from it; a control's edge, against the window's own colour.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <map>

#include "ContrastRule.h"
#include "UiTestFixture.h"

namespace {

// The pixels of a control's edge that are looked at, from its box inwards.
constexpr int kEdgeBand = 3;

// The contrast of the text drawn in `area` of `image` against the area's background.
double TextContrast(const QImage& image, const QRect& area) {
    // The area must not be empty, or there would be no most frequent colour to take below;
    // Unreadable skips such areas. QRect's bottom and right are inclusive, hence the <= in both
    // loops.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const auto background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first;
    // Smoothed glyph edges lie between text and background, so the largest contrast is taken as
    // that of the text itself.
    double best = 1.0;
    for (const auto& [pixel, count] : counts) {
        best = std::max(best, Contrast(QColor(pixel), QColor(background)));
    }
    return best;
}

// Where a control draws its text, in its own coordinates; empty for a control without text.
QRect TextArea(const QWidget* control) {
    const QStyle* style = control->style();
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        // initFrom copies only the widget's general state; the title has to be set by hand because
        // the style sizes the label's rectangle from it.
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    // Tested before QAbstractButton, from which both classes derive; otherwise the indicator would
    // be measured along with the text.
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        const bool isCheck = qobject_cast<const QCheckBox*>(control) != nullptr;
        return style->subElementRect(
            isCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
            control);
    }
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) {
        return edit->viewport()->geometry();
    }
    if (qobject_cast<const QLabel*>(control)) {
        return control->rect();
    }
    // Buttons and fields: inside their frame.
    if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control)) {
        // A frame line left in the area could be the pixel farthest from the background and hide a
        // faint text.
        return control->rect().adjusted(3, 3, -3, -3);
    }
    return {};
}

// The box of the part that shows where a control is: the indicator of a check box or radio
// button, the handle of a scroll bar; in the control's own coordinates.
QRect MarkArea(const QWidget* control) {
    const QStyle* style = control->style();
    if (auto* bar = qobject_cast<const QScrollBar*>(control)) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.state |= QStyle::State_Horizontal;
        return style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                     bar);
    }
    QStyleOptionButton option;
    option.initFrom(control);
    const bool isCheck = qobject_cast<const QCheckBox*>(control) != nullptr;
    return style->subElementRect(
        isCheck ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, control);
}

// The four sides of `box`, each as the band of pixels along it, inwards from it, over the middle
// half of its length, where a round mark meets its box too.
std::vector<QRect> Sides(const QRect& box) {
    const int w = box.width();
    const int h = box.height();
    return {
        QRect(box.left() + w / 4, box.top(), w / 2, kEdgeBand),
        QRect(box.left() + w / 4, box.bottom() - kEdgeBand + 1, w / 2, kEdgeBand),
        QRect(box.left(), box.top() + h / 4, kEdgeBand, h / 2),
        QRect(box.right() - kEdgeBand + 1, box.top() + h / 4, kEdgeBand, h / 2),
    };
}

// The weakest of the four sides of `box`: each side counts with its pixel farthest from `from`.
double EdgeContrast(const QImage& image, const QRect& box, const QColor& from) {
    double weakest = 21.0;
    for (const QRect& side : Sides(box)) {
        double best = 1.0;
        for (int y = side.top(); y <= side.bottom(); ++y) {
            for (int x = side.left(); x <= side.right(); ++x) {
                best = std::max(best, Contrast(image.pixelColor(x, y), from));
            }
        }
        weakest = std::min(weakest, best);
    }
    return weakest;
}

// How far `after` differs from `before` along the weakest of the four sides of their box: along
// each side, every line across its band counts with its pixel that changed most, and the side
// with the line that changed least.
double FrameContrast(const QImage& before, const QImage& after) {
    const QRect box = before.rect();
    const auto changed = [&](int x, int y) {
        return Contrast(before.pixelColor(x, y), after.pixelColor(x, y));
    };
    double weakest = 21.0;
    for (int x = kEdgeBand; x < box.width() - kEdgeBand; ++x) {
        double top = 1.0;
        double bottom = 1.0;
        for (int d = 0; d < kEdgeBand; ++d) {
            top = std::max(top, changed(x, d));
            bottom = std::max(bottom, changed(x, box.bottom() - d));
        }
        weakest = std::min({weakest, top, bottom});
    }
    for (int y = kEdgeBand; y < box.height() - kEdgeBand; ++y) {
        double left = 1.0;
        double right = 1.0;
        for (int d = 0; d < kEdgeBand; ++d) {
            left = std::max(left, changed(d, y));
            right = std::max(right, changed(box.right() - d, y));
        }
        weakest = std::min({weakest, left, right});
    }
    return weakest;
}

class ReadabilityTest : public UiTestFixture {
  protected:
    TMainWindow* OpenWithTexts() {
        TMainWindow* window = OpenWindow();
        Control<QPlainTextEdit>("InputEdit")->setPlainText(QStringLiteral("/music/SONG.WAV"));
        Control<QLineEdit>("BitrateEdit")->setText(QStringLiteral("128"));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    // The name and contrast of every check box, radio button and scroll bar whose mark stands
    // out from the window by less than 3:1.
    static QStringList Unseen(TMainWindow* window) {
        const QImage image = window->grab().toImage();
        const QColor background = window->palette().color(QPalette::Window);
        QStringList unseen;
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QCheckBox*>(control) && !qobject_cast<QRadioButton*>(control) &&
                !qobject_cast<QScrollBar*>(control)) {
                continue;
            }
            const QRect mark = MarkArea(control).translated(control->pos());
            const double contrast = EdgeContrast(image, mark, background);
            if (contrast < kVisible) {
                unseen << QStringLiteral("%1 %2:1")
                              .arg(control->objectName())
                              .arg(contrast, 0, 'f', 2);
            }
        }
        return unseen;
    }
    // How plainly the focus frame of "start" sets it apart from itself without the focus.
    double StartFocusContrast(TMainWindow* window) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        auto* start = Control<QPushButton>("StartButton");
        window->setFocus();
        const QImage unfocused = start->grab().toImage();
        // Reached with Tab, as the keyboard reaches it, so the window shows where the focus is.
        for (int press = 0; press < 50 && !start->hasFocus(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_TRUE(start->hasFocus());
        return FrameContrast(unfocused, start->grab().toImage());
    }
    // The name and contrast of every text of the window below 4.5:1.
    static QStringList Unreadable(TMainWindow* window) {
        const QImage image = window->grab().toImage();
        QStringList unreadable;
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect area = TextArea(control);
            if (area.isEmpty() || control->isWindow()) {
                continue;
            }
            const double contrast = TextContrast(image, area.translated(control->pos()));
            if (contrast < kReadable) {
                const QString name = control->objectName().isEmpty()
                                         ? control->property("text").toString()
                                         : control->objectName();
                unreadable << QStringLiteral("%1 %2:1").arg(name).arg(contrast, 0, 'f', 1);
            }
        }
        return unreadable;
    }
};

TEST_F(ReadabilityTest, EveryTextReadsInTheGreyLookAndTheReadOnlyFieldsTakeNoFocus) {
    ASSERT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    TMainWindow* window = OpenWithTexts();
    EXPECT_EQ(Unreadable(window), QStringList());
    for (const char* name : {"InputEdit", "EncoderEdit"}) {
        auto* field = Control<QWidget>(name);
        EXPECT_TRUE(field->property("readOnly").toBool()) << name;
        EXPECT_EQ(field->focusPolicy(), Qt::NoFocus) << name;
    }
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(window->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(ReadabilityTest, EveryBoxButtonAndTheHandleStandOutAndStartShowsAPlainFocusFrame) {
    const struct {
        const char* name;
        bool dark;
    } kLooks[] = {{"grey", false}, {"dark", true}};
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        if (look.dark) {
            SetDesktopPalette(FusionDark());
        }
        TMainWindow* window = OpenWithTexts();
        EXPECT_EQ(Unseen(window), QStringList());
        EXPECT_GE(StartFocusContrast(window), kVisible);
    }
}

TEST_F(ReadabilityTest, InADarkPaletteTheWindowFollowsItAndEveryTextReads) {
    const struct {
        const char* name;
        bool darkBeforeOpening;
    } kCases[] = {{"dark at start", true}, {"turned dark while open", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.darkBeforeOpening) {
            SetDesktopPalette(FusionDark());
        }
        TMainWindow* window = OpenWithTexts();
        if (!c.darkBeforeOpening) {
            SetDesktopPalette(FusionDark());
        }
        // Checks a drawn pixel near the corner against FusionDark's window colour. The list of
        // unreadable texts alone would not do, since a window that stayed grey with black text
        // could pass it too.
        EXPECT_EQ(window->grab().toImage().pixelColor(5, 5), QColor(53, 53, 53));
        EXPECT_EQ(Unreadable(window), QStringList());
    }
}

}  // namespace
