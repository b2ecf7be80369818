#pragma once
// The program's own command line: --help and --version are answered on standard output before
// any window, display or single-instance guard is touched. Qt's own options are left to Qt.

#include <optional>

// The exit status when the command line was answered and the program ends here; none when it
// is to start as usual.
std::optional<int> AnswerCommandLine(int& argc, char** argv);
