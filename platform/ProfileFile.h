#pragma once
// One INI-style profile file: reads single entries and replaces or adds one entry at a time,
// leaving every other byte of the file as it was. Which entries exist and what they mean is left
// to the callers.

#include <QByteArray>
#include <QList>
#include <QString>

// Not QSettings: it writes the whole file anew, in its own layout, so other programs' sections,
// comments and byte encodings would not survive a save.
class ProfileFile {
  public:
    // $XDG_CONFIG_HOME/ondrix/ondrix.ini, or ~/.config/ondrix/ondrix.ini when the variable is
    // unset, empty or not an absolute path.
    static QString DefaultPath();

    explicit ProfileFile(QString path);

    // Read as the old profile files were: section and key compare case-insensitively, only the
    // first section of a name and the first entry of a key in it count, and a line that is no
    // section, entry or comment is passed over. A missing or unreadable file, or one that is not
    // a regular file, gives `defaultValue`; a value in double quotes loses them.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Replaces the entry's line or adds it, and the section if needed; every other line keeps its
    // bytes, line end included. An entry that already reads as `value` is left alone. Creates the
    // folder when needed and writes atomically, so a failed or interrupted write leaves the old
    // file whole. False on failure, and for texts that cannot be stored (line breaks anywhere,
    // "]" in the section, "=" in the key, an empty section or key).
    bool WriteString(const QString& section, const QString& key, const QString& value);

  private:
    enum class Load { Missing, Found, Unreadable };

    // Each line keeps its own line end; the last one may have none.
    Load Read(QList<QByteArray>& lines) const;
    bool Save(const QByteArray& bytes) const;

    QString path_;
};
