#include "ConsoleView.h"

#include <QFontDatabase>
#include <QLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "FocusFrameFilter.h"

namespace {

// The scroll bars would cover the inner line of the focus frame, as the text would: Qt lays each
// bar out in a holder of its own that paints nothing, so the holder's margins keep the bar clear
// of the frame's depth and the frame shows through.
void KeepClearOfFocusFrame(QScrollBar& bar, const QMargins& sides) {
    if (QLayout* holder = bar.parentWidget()->layout()) {
        holder->setContentsMargins(sides);
    }
}

}  // namespace

ConsoleView::ConsoleView(int keptLines, QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(keptLines);
    // Reached by Tab to read it back, never given the focus when the window opens.
    setFocusPolicy(Qt::TabFocus);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The text would paint over all inside the style's frame, which is thinner than the focus
    // frame: it keeps clear of the focus frame's whole depth, on its own background, so that
    // without the focus the console looks as the style draws it.
    const int room = std::max(0, FocusFrameFilter::kWidth - frameWidth());
    setViewportMargins(room, room, room, room);
    KeepClearOfFocusFrame(*verticalScrollBar(), QMargins(0, room, room, room));
    KeepClearOfFocusFrame(*horizontalScrollBar(), QMargins(room, 0, room, room));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

int ConsoleView::TextInset() const {
    return frameWidth() + viewportMargins().left() +
           static_cast<int>(std::ceil(document()->documentMargin()));
}
