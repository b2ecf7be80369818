/*
 * Counts a high surrogate and the unit after it as one character.
 */
#include "PathSized.h"

QString PathSized(const QString& text) {
    qsizetype end = 0;
    for (qsizetype count = 0; count < kPathSizedChars && end < text.size(); ++count) {
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    }
    return text.left(end);
}
