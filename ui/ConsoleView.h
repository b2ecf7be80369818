#pragma once
// The console of a LAME window: the encoder's lines, read-only in the fixed font, the last ones
// kept, reached by Tab to read them back. Its text and scroll bars sit as deep inside its edge as
// the focus frame that the window draws there, so the frame shows whole. What it shows is left to
// the window.

#include <QPlainTextEdit>

class ConsoleView : public QPlainTextEdit {
    Q_OBJECT

  public:
    ConsoleView(int keptLines, QWidget* parent);

    // From the edge to where the text begins: the frame, the room left for the focus frame and the
    // text's own margin.
    int TextInset() const;
};
