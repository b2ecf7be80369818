#pragma once
// One row of the tables that encode on a disk filling at the tail: the encoder's options and
// the sound they are tried on.

#include <ostream>

#include "SoundFileWriter.h"

struct DiskCase {
    const char* name;
    const char* options;
    SoundFile source;
};

inline void PrintTo(const DiskCase& c, std::ostream* out) {
    *out << c.name;
}
