#pragma once
// What this process has used so far, as the measuring programs report it.

// User and system CPU time in seconds.
double CpuSeconds();
// The peak resident memory (VmHWM) in KiB; 0 when it cannot be read.
long PeakKib();
