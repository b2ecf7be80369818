#include "ConsoleView.h"

#include <QFontDatabase>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "FocusFrameFilter.h"

ConsoleView::ConsoleView(int keptLines, QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(keptLines);
    // Reached by Tab to read it back, never given the focus when the window opens.
    setFocusPolicy(Qt::TabFocus);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The text paints over all of the inside of the frame; the focus frame is deeper than the
    // style's frame, so the text keeps clear of the rest of it, on the text's own colour.
    const int room = std::max(0, FocusFrameFilter::kWidth - frameWidth());
    setViewportMargins(room, room, room, room);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

int ConsoleView::TextInset() const {
    return frameWidth() + viewportMargins().left() +
           static_cast<int>(std::ceil(document()->documentMargin()));
}
