#include "InputField.h"

#include <QDir>
#include <QPlainTextEdit>

#include "LocalFileName.h"

InputField::InputField(QPlainTextEdit* edit, LfnServices& files) : edit_(edit), files_(files) {}

QString InputField::Text() const {
    return edit_->toPlainText();
}

void InputField::TakeFile(const QString& path) {
    // A failed conversion leaves the result of the last good one; the flag is not examined.
    const std::string& longName = files_.LfnLongName(ToLocalFileName(path));
    edit_->setPlainText(FromLocalFileName(longName));
}

void InputField::TakeDrop(const DroppedInput& drop) {
    if (drop.kind == DroppedInput::Kind::WavFile) {
        TakeFile(drop.path);
        return;
    }
    // The folder's long form, so that the text is the one "make batch" makes from a file chosen
    // in it.
    const std::string& longName = files_.LfnLongName(ToLocalFileName(drop.path));
    if (!files_.DosFailed()) {
        const QDir folder(FromLocalFileName(longName));
        edit_->setPlainText(folder.filePath(QStringLiteral("*.WAV")));
    }
}

void InputField::MakeBatchPattern() {
    const QString text = Text();
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        edit_->setPlainText(text.left(slash + 1) + QStringLiteral("*.WAV"));
    }
}
