#pragma once
// One INI-style profile file: reads single entries and replaces or adds one entry at a time,
// keeping every other line. Which entries exist and what they mean is left to the callers.

#include <QString>
#include <QStringList>

class ProfileFile {
  public:
    // $XDG_CONFIG_HOME/ondrix/ondrix.ini, or ~/.config/ondrix/ondrix.ini when the variable is
    // unset, empty or not an absolute path.
    static QString DefaultPath();

    explicit ProfileFile(QString path);

    // Section and key compare case-insensitively, as the old profile files did. A missing,
    // unreadable or unparseable file, or one that is not a regular file, gives `defaultValue`;
    // a value in double quotes loses them.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Replaces or adds the entry, keeping every other line; creates the folder when needed and
    // writes atomically, so a failed or interrupted write leaves the old file whole. A file that
    // cannot be parsed is replaced. False on failure, and for texts that cannot be stored (line
    // breaks anywhere, "]" in the section, "=" in the key, an empty section or key).
    bool WriteString(const QString& section, const QString& key, const QString& value);

  private:
    struct Content {
        QStringList lines;
        bool crlf = false;
    };
    enum class Load { Missing, Parsed, Unparseable, Unreadable };

    Load Read(Content& content) const;
    bool Save(const Content& content) const;

    QString path_;
};
