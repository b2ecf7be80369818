#include "Marquee.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

namespace {

// The longest text the marquee measures; longer texts scroll as if they ended there.
constexpr int kTextLimit = 259;

}  // namespace

Marquee::Marquee(QPlainTextEdit* field) : field_(field) {}

void Marquee::Tick() {
    // The document's count holds the closing paragraph mark; it is had without copying the text.
    const int length = field_->document()->characterCount() - 1;
    state_.Tick(std::min(length, kTextLimit));
    ScrollTo(state_.ScrollPos());
}

void Marquee::ScrollTo(int characters) {
    QScrollBar* sideways = field_->horizontalScrollBar();
    const int offset = characters * field_->fontMetrics().averageCharWidth();
    if (sideways->value() == offset) {
        return;
    }
    // The field's own range ends where its text does; the marquee goes on past the end.
    sideways->setMaximum(std::max(sideways->maximum(), offset));
    sideways->setValue(offset);
}
