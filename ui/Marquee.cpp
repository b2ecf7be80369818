#include "Marquee.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

#include "PathSized.h"

Marquee::Marquee(QPlainTextEdit* field) : field_(field), direct_(field) {
    newText_ = QObject::connect(field_, &QPlainTextEdit::textChanged, [this] { ShowFrom(0); });
}

Marquee::~Marquee() {
    // The field outlives the marquee while the window takes down its controls.
    QObject::disconnect(newText_);
}

void Marquee::Tick() {
    // The document's count holds the closing paragraph mark; it is had without copying the text.
    // The marquee measures a path-sized text at most; longer texts scroll as if they ended there.
    const int length =
        std::min(field_->document()->characterCount() - 1, static_cast<int>(kPathSizedChars));
    const int step = state_.Tick(length);
    // The view stops at either end of the text, wherever the count goes on to.
    ShowFrom(std::clamp(view_ + step, 0, length));
}

void Marquee::ShowFrom(int character) {
    view_ = character;
    QScrollBar* sideways = field_->horizontalScrollBar();
    const int offset = character * CharacterWidth();
    if (sideways->value() == offset) {
        return;
    }
    const auto moveView = [sideways, offset] {
        // The field's own range ends once the text's end is in view; the view may go on until
        // the text's end reaches the field's left edge.
        if (offset > sideways->maximum()) {
            sideways->setMaximum(offset);
        }
        sideways->setValue(offset);
    };
    // A repaint through Qt costs the idle window most of its time; drawn directly, Qt's view
    // follows without a signal, so that nothing repaints or lays out the field for it and
    // whatever Qt paints itself later shows the same.
    if (direct_.Show(offset)) {
        const QSignalBlocker quiet(sideways);
        moveView();
        return;
    }
    moveView();
}

int Marquee::CharacterWidth() {
    // Asked of the font, the width is looked up in the font file's tables each time; the tick
    // needs it ten times a second. Qt 6 gives every screen of a desktop one logical resolution,
    // so the font alone decides it.
    if (measuredFont_ != field_->font()) {
        measuredFont_ = field_->font();
        characterWidth_ = field_->fontMetrics().averageCharWidth();
    }
    return characterWidth_;
}
