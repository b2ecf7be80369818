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
    ShowFrom(NextView(TextLength()));
}

bool Marquee::CanMoveAlone() {
    aloneLength_ = TextLength();
    // The screen shows the view as Qt holds it, and each view the ticks may take can be copied.
    return field_->horizontalScrollBar()->value() == view_ * CharacterWidth() &&
           direct_.Ready(aloneLength_ * CharacterWidth());
}

void Marquee::TickAlone() {
    const int next = NextView(aloneLength_);
    if (next != view_) {
        view_ = next;
        direct_.Copy(view_ * characterWidth_);
    }
}

void Marquee::CatchUp() {
    const int offset = view_ * CharacterWidth();
    if (field_->horizontalScrollBar()->value() != offset) {
        // Quietly, as for a direct move: the screen already shows this view.
        const QSignalBlocker quiet(field_->horizontalScrollBar());
        MoveQtView(offset);
    }
}

int Marquee::TextLength() const {
    // The document's count holds the closing paragraph mark; it is had without copying the text.
    // The marquee measures a path-sized text at most; longer texts scroll as if they ended there.
    return std::min(field_->document()->characterCount() - 1, static_cast<int>(kPathSizedChars));
}

int Marquee::NextView(int length) {
    const int step = state_.Tick(length);
    // The view stops at either end of the text, wherever the count goes on to.
    return std::clamp(view_ + step, 0, length);
}

void Marquee::ShowFrom(int character) {
    view_ = character;
    const int offset = character * CharacterWidth();
    QScrollBar* sideways = field_->horizontalScrollBar();
    if (sideways->value() == offset) {
        return;
    }
    // A repaint through Qt costs the idle window most of its time; drawn directly, Qt's view
    // follows without a signal, so that nothing repaints or lays out the field for it and
    // whatever Qt paints itself later shows the same.
    if (direct_.Show(offset)) {
        const QSignalBlocker quiet(sideways);
        MoveQtView(offset);
        return;
    }
    MoveQtView(offset);
}

void Marquee::MoveQtView(int offset) {
    QScrollBar* sideways = field_->horizontalScrollBar();
    // The field's own range ends once the text's end is in view; the view may go on until the
    // text's end reaches the field's left edge.
    if (offset > sideways->maximum()) {
        sideways->setMaximum(offset);
    }
    sideways->setValue(offset);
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
