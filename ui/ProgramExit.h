#pragma once
// How the process ends once the program's own work is done. On Wayland, Qt 6.4's teardown of
// its display connection can wait forever: it stops its first event-reading thread while that
// thread holds a read it has prepared, and the second reading thread then waits for that read.
// There the process ends without Qt's teardown; elsewhere the caller returns as usual. Qt 6.4.2;
// drop when the Qt in use ends its Wayland connection without that wait.

// True where the process must end without destroying the application object.
bool EndsWithoutQtTeardown();
// Flushes standard output and error and ends the process at once with `code`. Nothing runs at
// exit after it, a sanitizer build's leak check among them: everything Qt holds is still alive.
[[noreturn]] void ExitNow(int code);
