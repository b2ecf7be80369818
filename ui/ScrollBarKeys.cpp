/*
 * Turns a key press on a watched scroll bar into a slider action that the bar itself carries out,
 * so its range still limits the value; other events pass on unfiltered.
 */
#include "ScrollBarKeys.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <optional>

namespace {

// Qt's own bar turns Left and Right the other way round for a horizontal bar.
std::optional<QAbstractSlider::SliderAction> ActionOf(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_PageDown:
            return QAbstractSlider::SliderPageStepAdd;
        case Qt::Key_Home:
            return QAbstractSlider::SliderToMinimum;
        case Qt::Key_End:
            return QAbstractSlider::SliderToMaximum;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool ScrollBarKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar == nullptr || event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<QAbstractSlider::SliderAction> action = ActionOf(key->key());
    // With a modifier held, or from the keypad, which sets one of its own, the press is left to
    // the bar.
    if (!action || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    // triggerAction moves by the bar's current page step, so the keys' step stands in during the
    // call: from 4 with a key step of 2, Page Up gives 2.
    const int clickStep = bar->pageStep();
    bar->setPageStep(keyPageStep_);
    bar->triggerAction(*action);
    bar->setPageStep(clickStep);
    return true;
}
