#pragma once
// A translator that wraps every text it is asked for in « and », so a text that reaches the
// screen without the marks never passed through the translation layer.

#include <QTranslator>

class MarkingTranslator : public QTranslator {
  public:
    static bool Marked(const QString& text) {
        return text.startsWith(QChar(0xAB)) && text.endsWith(QChar(0xBB));
    }

    // Installing reports success only for a translator that holds something.
    bool isEmpty() const override { return false; }

    QString translate(const char* /*context*/, const char* sourceText,
                      const char* /*disambiguation*/, int /*n*/) const override {
        if (sourceText == nullptr || *sourceText == '\0') {
            return {};
        }
        return QChar(0xAB) + QString::fromUtf8(sourceText) + QChar(0xBB);
    }
};
