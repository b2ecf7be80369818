#pragma once
// The texts the program takes from its fields and its profile are read into path-sized buffers,
// as the old program read them: 259 characters and the end. How they are used is the caller's.

#include <QString>

inline constexpr qsizetype kPathSizedChars = 259;

// The first kPathSizedChars characters; one outside the Basic Multilingual Plane counts once and
// is never split.
QString PathSized(const QString& text);
