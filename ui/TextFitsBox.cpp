#include "TextFitsBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

QStyle::SubElement TextRoom(const QAbstractButton* button) {
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        return QStyle::SE_CheckBoxContents;
    }
    if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        return QStyle::SE_RadioButtonContents;
    }
    return QStyle::SE_PushButtonContents;
}

// How much wider than its room sideways the button's text is; negative when it has room left.
int MissingWidth(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(TextRoom(button), &option, button);
    return button->fontMetrics().horizontalAdvance(button->text()) - room.width();
}

bool ButtonTextFits(const QAbstractButton* button) {
    // Sideways the text keeps clear of the frame or the indicator; a small push button's text may
    // reach over its frame's inner margin, as long as it stays inside the button.
    return MissingWidth(button) <= 0 && button->fontMetrics().height() <= button->height();
}

bool LabelTextFits(const QLabel* label) {
    const QSize room = label->size();
    if (!label->wordWrap()) {
        const QSize needed = label->sizeHint();
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    // A wrapped text needs its longest word sideways and all its lines downwards.
    return label->minimumSizeHint().width() <= room.width() &&
           label->heightForWidth(room.width()) <= room.height();
}

}  // namespace

bool TextFitsBox(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return ButtonTextFits(button);
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return LabelTextFits(label);
    }
    return true;
}

int WidthForText(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->width() + MissingWidth(button);
    }
    return control->width();
}
