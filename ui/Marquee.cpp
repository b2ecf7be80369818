#include "Marquee.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

namespace {

// The longest text the marquee measures; longer texts scroll as if they ended there.
constexpr int kTextLimit = 259;

}  // namespace

Marquee::Marquee(QPlainTextEdit* field) : field_(field) {}

void Marquee::Tick() {
    state_.Tick(std::min<int>(field_->toPlainText().size(), kTextLimit));
    ScrollTo(state_.ScrollPos());
}

void Marquee::ScrollTo(int characters) {
    QScrollBar* sideways = field_->horizontalScrollBar();
    const int offset = characters * field_->fontMetrics().averageCharWidth();
    // The field's own range ends where its text does; the marquee goes on past the end.
    sideways->setMaximum(std::max(sideways->maximum(), offset));
    sideways->setValue(offset);
}
