#include "LocalFileName.h"

#include <sys/stat.h>

#include <QUrl>

#include "Utf8Characters.h"

namespace {

// A stray byte b stands as the unpaired low surrogate U+DC00 + b, which no UTF-8 text holds; the
// same rule other systems use to carry such names through their texts.
constexpr char16_t kStrayBase = 0xDC00;
constexpr char16_t kStrayFirst = 0xDC80;
constexpr char16_t kStrayLast = 0xDCFF;

bool IsStray(const QString& name, qsizetype at) {
    const char16_t unit = name.at(at).unicode();
    const bool paired = at > 0 && name.at(at - 1).isHighSurrogate();
    return unit >= kStrayFirst && unit <= kStrayLast && !paired;
}

}  // namespace

std::string ToLocalFileName(const QString& name) {
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype at = 0; at <= name.size(); ++at) {
        if (at < name.size() && !IsStray(name, at)) {
            continue;
        }
        bytes += name.mid(runStart, at - runStart).toUtf8().toStdString();
        if (at < name.size()) {
            bytes += static_cast<char>(name.at(at).unicode() - kStrayBase);
        }
        runStart = at + 1;
    }
    return bytes;
}

QString FromLocalFileName(const std::string& name) {
    QString text;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8CharacterLength(name, at);
        const QByteArray bytes(name.data() + at, qsizetype(length));
        const QString character = QString::fromUtf8(bytes);
        // Only a sequence that comes back to its own bytes is a character: an overlong form or an
        // encoded surrogate is not.
        if (character.toUtf8() == bytes) {
            text += character;
            at += length;
        } else {
            text += QChar(char16_t(kStrayBase + static_cast<unsigned char>(name[at])));
            ++at;
        }
    }
    return text;
}

bool IsLocalFile(const QString& name) {
    struct stat status {};
    return stat(ToLocalFileName(name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

QString LocalFileOfUrl(const QUrl& url) {
    // A file URL naming another host is a share this machine cannot open by that path.
    if (!url.isLocalFile() || !url.host().isEmpty()) {
        return {};
    }
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    return FromLocalFileName(QByteArray::fromPercentEncoding(path).toStdString());
}
