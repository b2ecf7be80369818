#pragma once
// File names between texts and the bytes the system takes. Valid UTF-8 reads as its characters;
// a byte that is not part of any stands as one reserved character of its own, so every name,
// whatever its bytes, comes back to the same bytes and names the same file.

#include <QString>
#include <string>

class QUrl;

std::string ToLocalFileName(const QString& name);
QString FromLocalFileName(const std::string& name);
// True for an existing regular file, links followed, looked up by the name's own bytes.
bool IsLocalFile(const QString& name);
// The path of a file URL of this machine, its percent-encoded bytes as they are; empty for any
// other URL.
QString LocalFileOfUrl(const QUrl& url);
