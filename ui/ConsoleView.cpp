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
    // The text would paint over all inside the style's frame, which is thinner than the focus
    // frame: it keeps clear of the focus frame's whole depth, on its own background, so that
    // without the focus the console looks as the style draws it.
    const int room = std::max(0, FocusFrameFilter::kWidth - frameWidth());
    setViewportMargins(room, room, room, room);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

int ConsoleView::TextInset() const {
    return frameWidth() + viewportMargins().left() +
           static_cast<int>(std::ceil(document()->documentMargin()));
}
