#pragma once
// Small shell scripts that tests write and start as stand-in encoders.

#include <string>

// Writes `body` as an executable shell script at `path` and returns the path.
std::string WriteScript(const std::string& path, const std::string& body);
