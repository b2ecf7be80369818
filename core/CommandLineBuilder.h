#pragma once
// Turns the states of the option controls into the encoder command line, checking the three
// numeric fields. Gathering the states from the window is left to the window.

#include <string>

#include "CommandLine.h"

struct EncoderOptions {
    std::string encoderLocation;

    bool mono = false;
    bool stereo = false;
    bool jointStereo = false;
    bool midSideStereo = false;

    bool disablePsychoAcoustics = false;
    bool disableBand21Cutoff = false;
    bool allowBlockTypes = false;
    bool higherQuality = false;
    bool enableVbr = false;
    bool resample = false;
    bool swapBytes = false;
    bool crcProtection = false;
    bool markCopyrighted = false;
    bool markCopy = false;

    std::string vbrQuality;
    std::string bitrate;
    std::string resampleRate;
};

CommandLine BuildCommandLine(const EncoderOptions& options);
