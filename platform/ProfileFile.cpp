#include "ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

enum class LineKind { Blank, Comment, Section, Entry, Other };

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

// A line's bytes without its line end.
QByteArrayView Text(const QByteArray& line) {
    QByteArrayView text(line);
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    return text;
}

// A line is judged as UTF-8. A byte that is not becomes a replacement character here only; the
// file keeps it, and a line that is no section, entry or comment is passed over, not refused.
Line Classify(QByteArrayView bytes) {
    QString text = QString::fromUtf8(bytes);
    // A byte order mark, as some editors put before the first line.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        return {LineKind::Blank, {}, {}};
    }
    if (text.startsWith(u';') || text.startsWith(u'#')) {
        return {LineKind::Comment, {}, {}};
    }
    if (text.startsWith(u'[')) {
        // The name ends at the last "]"; what follows it is ignored.
        const qsizetype close = text.lastIndexOf(u']');
        if (close < 0) {
            return {LineKind::Other, {}, {}};
        }
        return {LineKind::Section, text.mid(1, close - 1).trimmed(), {}};
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0) {
        return {LineKind::Other, {}, {}};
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
// section of that name, so that blank lines keep separating it from the next section. As in the
// old profile files, a later section of the same name is never looked at.
struct Place {
    qsizetype entry = -1;
    qsizetype sectionEnd = -1;
};

Place Locate(const QList<QByteArray>& lines, const QString& section, const QString& key) {
    Place place;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = Classify(Text(lines[i]));
        if (line.kind == LineKind::Section) {
            if (inSection) {
                break;
            }
            inSection = Same(line.name, section.trimmed());
            if (inSection) {
                place.sectionEnd = i + 1;
            }
        } else if (inSection && line.kind == LineKind::Entry && Same(line.name, key.trimmed())) {
            place.entry = i;
            break;
        } else if (inSection && line.kind != LineKind::Blank) {
            place.sectionEnd = i + 1;
        }
    }
    return place;
}

QList<QByteArray> SplitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, next - start));
        start = next;
    }
    return lines;
}

// New lines end as the file's first line does.
QByteArray LineEnd(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) {
        if (line.endsWith('\n')) {
            return line.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
        }
    }
    return QByteArrayLiteral("\n");
}

// Inserts a line at `index`, ending the line before it first if that was the file's last line
// without a line end.
void InsertLine(QList<QByteArray>& lines, qsizetype index, const QString& text,
                const QByteArray& lineEnd) {
    if (index > 0 && !lines[index - 1].endsWith('\n')) {
        lines[index - 1] += lineEnd;
    }
    lines.insert(index, text.toUtf8() + lineEnd);
}

void ReplaceValue(QByteArray& line, const QString& value) {
    // Keeps the key as it was spelt and indented, and the line's own line end.
    const QByteArray lineEnd = line.mid(Text(line).size());
    line = line.left(line.indexOf('=') + 1) + Quote(value).toUtf8() + lineEnd;
}

}  // namespace

QString ProfileFile::DefaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base directory rules ignore a relative value as if it were unset. Not QStandardPaths:
    // Qt 6.4.2 takes a relative value as it is, so the profile would move with the current
    // folder; drop when QStandardPaths ignores it as the rules say.
    if (!QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/ondrix/ondrix.ini");
}

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

QString ProfileFile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    QList<QByteArray> lines;
    if (Read(lines) != Load::Found) {
        return defaultValue;
    }
    const Place place = Locate(lines, section, key);
    return place.entry >= 0 ? Classify(Text(lines[place.entry])).value : defaultValue;
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (!Storable(section, key, value)) {
        return false;
    }
    QList<QByteArray> lines;
    // What cannot be read cannot be kept.
    if (Read(lines) == Load::Unreadable) {
        return false;
    }
    const Place place = Locate(lines, section, key);
    const QByteArray lineEnd = LineEnd(lines);
    if (place.entry >= 0) {
        // Rewriting an unchanged entry could only cost its bytes that are not UTF-8.
        if (Classify(Text(lines[place.entry])).value == value) {
            return true;
        }
        ReplaceValue(lines[place.entry], value);
    } else if (place.sectionEnd >= 0) {
        InsertLine(lines, place.sectionEnd, key.trimmed() + u'=' + Quote(value), lineEnd);
    } else {
        if (!lines.isEmpty() && Classify(Text(lines.last())).kind != LineKind::Blank) {
            InsertLine(lines, lines.size(), QString(), lineEnd);
        }
        InsertLine(lines, lines.size(), u'[' + section.trimmed() + u']', lineEnd);
        InsertLine(lines, lines.size(), key.trimmed() + u'=' + Quote(value), lineEnd);
    }
    return Save(lines.join());
}

ProfileFile::Load ProfileFile::Read(QList<QByteArray>& lines) const {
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
    lines = SplitLines(bytes);
    return Load::Found;
}

bool ProfileFile::Save(const QByteArray& bytes) const {
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        return false;
    }
    // QSaveFile writes a temporary file beside the profile and renames it over the old one only
    // once everything is on disk, so a crash or a full disk never leaves half a profile.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // commit() does not notice a failure of its own final flush and would rename a short file
    // over the profile, so the flush is checked first. Without commit() nothing is replaced.
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}
