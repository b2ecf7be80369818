// Every text of the main window reads at 4.5:1 or more against what is drawn behind it, the two
// disabled fields included, in the grey look and in a dark desktop palette, which the window
// follows. Measured on the pixels of a grab of the window: the colour most of a text's area
// shows, against the pixel of that area farthest from it.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <cmath>
#include <map>

#include "UiTestFixture.h"

namespace {

// Grabs the main window as an image and measures how well each control's text stands out from its
// background. TextArea gives the rectangle a control writes in, TextContrast finds the strongest
// contrast among that rectangle's pixels, and Unreadable lists the controls that fall below this
// limit. The tests expect that list to be empty under the grey look and under a dark palette. The
// fields have to hold text before the grab, since a blank area measures 1:1 and would be listed.
constexpr double kReadable = 4.5;

// Relative luminance as the usual contrast rule defines it.
double Luminance(const QColor& color) {
    // Undoes the sRGB curve for one channel between 0 and 1, because the weights below apply to
    // linear light. They add up to 1, so black gives 0 and white gives 1.
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    // Sorting the two makes the order of the arguments irrelevant and keeps the ratio at 1 or
    // more. White on black gives 1.05 / 0.05 = 21.
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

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

QPalette FusionDark() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(Qt::white);
    // On the window colour 53 this grey reaches only about 3.1:1, so a disabled field drawn in
    // these two colours would be listed as unreadable.
    const QColor disabled(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    // Has to follow the calls above: setColor without a group sets every group, the disabled one
    // too, and would overwrite these.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, disabled);
    }
    return dark;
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
    // The name and contrast of every text of the window below 4.5:1.
    static QStringList Unreadable(TMainWindow* window) {
        const QImage image = window->grab().toImage();
        QStringList unreadable;
        // Direct children only, so that pos() is relative to the window and moves the area into
        // the image's coordinates.
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect area = TextArea(control);
            // A child that is a window of its own, such as a menu, has a position that does not
            // refer to this image.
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

TEST_F(ReadabilityTest, EveryTextReadsInTheGreyLookAndTheDisabledFieldsStayDisabled) {
    // The text rectangles and the drawing come from the style, so the measurements are tied to
    // this one.
    ASSERT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    TMainWindow* window = OpenWithTexts();
    EXPECT_EQ(Unreadable(window), QStringList());
    for (const char* name : {"InputEdit", "EncoderEdit"}) {
        auto* field = Control<QWidget>(name);
        EXPECT_FALSE(field->isEnabled()) << name;
        // Qt gives no focus to a disabled widget, so asking for it confirms that the field cannot
        // be typed into.
        field->setFocus();
        EXPECT_FALSE(field->hasFocus()) << name;
    }
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(window->palette().color(QPalette::WindowText), QColor(Qt::black));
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
