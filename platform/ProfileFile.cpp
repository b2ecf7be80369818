#include "ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

enum class LineKind { Blank, Comment, Section, Entry, Bad };

struct Line {
    LineKind kind;
    QString name;  // the section's name or the entry's key
    QString value;
};

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool Quoted(const QString& value) {
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// Quotes keep blanks at either end, which reading trims, and a value that is itself quoted.
QString Quote(const QString& value) {
    const bool needed = value != value.trimmed() || Quoted(value);
    return needed ? u'"' + value + u'"' : value;
}

Line Classify(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) {
        return {LineKind::Blank, {}, {}};
    }
    if (text.startsWith(u';') || text.startsWith(u'#')) {
        return {LineKind::Comment, {}, {}};
    }
    if (text.startsWith(u'[')) {
        if (!text.endsWith(u']')) {
            return {LineKind::Bad, {}, {}};
        }
        return {LineKind::Section, text.mid(1, text.size() - 2).trimmed(), {}};
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0) {
        return {LineKind::Bad, {}, {}};
    }
    const QString value = text.mid(equals + 1).trimmed();
    return {LineKind::Entry, text.left(equals).trimmed(),
            Quoted(value) ? value.mid(1, value.size() - 2) : value};
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

// Texts that would not read back as the same section, key and value.
bool Storable(const QString& section, const QString& key, const QString& value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        return false;
    }
    const QString name = section.trimmed();
    const QString keyName = key.trimmed();
    return !name.isEmpty() && !name.contains(u']') && !keyName.isEmpty() &&
           !keyName.contains(u'=') && !keyName.startsWith(u'[') && !keyName.startsWith(u';') &&
           !keyName.startsWith(u'#');
}

// Where an entry is, or where a new one goes: after the last non-blank line of the first
// section of that name, so that blank lines keep separating it from the next section.
struct Place {
    qsizetype entry = -1;
    qsizetype sectionEnd = -1;
};

Place Locate(const QStringList& lines, const QString& section, const QString& key) {
    Place place;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = Classify(lines[i]);
        if (line.kind == LineKind::Section) {
            inSection = Same(line.name, section.trimmed());
            inFirstSection = inSection && place.sectionEnd < 0;
            if (inFirstSection) {
                place.sectionEnd = i + 1;
            }
        } else if (inSection && line.kind == LineKind::Entry && Same(line.name, key.trimmed())) {
            place.entry = i;
            return place;
        } else if (inFirstSection && line.kind != LineKind::Blank) {
            place.sectionEnd = i + 1;
        }
    }
    return place;
}

}  // namespace

QString ProfileFile::DefaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base directory rules ignore a relative value as if it were unset.
    if (!QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/ondrix/ondrix.ini");
}

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

QString ProfileFile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    Content content;
    if (Read(content) != Load::Parsed) {
        return defaultValue;
    }
    const Place place = Locate(content.lines, section, key);
    return place.entry >= 0 ? Classify(content.lines[place.entry]).value : defaultValue;
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (!Storable(section, key, value)) {
        return false;
    }
    Content content;
    const Load load = Read(content);
    // What cannot be read cannot be kept; an unparseable file gives way to a clean one.
    if (load == Load::Unreadable) {
        return false;
    }
    if (load != Load::Parsed) {
        content = Content();
    }
    QStringList& lines = content.lines;
    const Place place = Locate(lines, section, key);
    if (place.entry >= 0) {
        // Keeps the key as it was spelt and indented.
        lines[place.entry] =
            lines[place.entry].left(lines[place.entry].indexOf(u'=') + 1) + Quote(value);
    } else if (place.sectionEnd >= 0) {
        lines.insert(place.sectionEnd, key.trimmed() + u'=' + Quote(value));
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
            lines.append(QString());
        }
        lines.append(u'[' + section.trimmed() + u']');
        lines.append(key.trimmed() + u'=' + Quote(value));
    }
    return Save(content);
}

ProfileFile::Load ProfileFile::Read(Content& content) const {
    const QFileInfo info(path_);
    if (!info.exists()) {
        return Load::Missing;
    }
    // A pipe or a device in the profile's place would block the reader, which is the UI thread.
    QFile file(path_);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return Load::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Load::Unreadable;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError() || bytes.contains('\0')) {
        return Load::Unparseable;
    }
    content.crlf = text.contains(QStringLiteral("\r\n"));
    content.lines = text.split(u'\n');
    if (content.lines.last().isEmpty()) {
        content.lines.removeLast();
    }
    for (QString& line : content.lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (Classify(line).kind == LineKind::Bad) {
            return Load::Unparseable;
        }
    }
    return Load::Parsed;
}

bool ProfileFile::Save(const Content& content) const {
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        return false;
    }
    // QSaveFile writes a temporary file beside the profile and renames it over the old one only
    // once everything is on disk, so a crash or a full disk never leaves half a profile.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString newline = content.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QByteArray bytes = (content.lines.join(newline) + newline).toUtf8();
    // commit() does not notice a failure of its own final flush and would rename a short file
    // over the profile, so the flush is checked first. Without commit() nothing is replaced.
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}
