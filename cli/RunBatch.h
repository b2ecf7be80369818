#pragma once
// `ondrix --batch`: the whole run of a batch without a window, from the command line to the
// exit status, on a core application alone, so that no display, session bus or instance lock
// is needed or touched.

// 0 when every file was converted, 1 when any was kept, 2 for a usage error, 128 and the
// signal's number when interrupted.
int RunBatch(int argc, char** argv);
