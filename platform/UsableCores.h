#pragma once
// How many processor cores this process may run on, as its affinity mask allows, which may be
// fewer than the machine has. What to run on them is left to the caller.

int UsableCores();
