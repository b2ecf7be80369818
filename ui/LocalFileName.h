#pragma once
// File names between the window's texts and the core's bytes, in the local 8-bit encoding, so a
// name that is no valid text in it still names the same file both ways.

#include <QString>
#include <string>

std::string ToLocalFileName(const QString& name);
QString FromLocalFileName(const std::string& name);
