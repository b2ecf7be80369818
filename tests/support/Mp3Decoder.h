#pragma once
// Decodes an MP3 with the real decoder (mpg123), to tell whether it is whole and how long.

#include <string>

// The stereo sample frames `mp3` decodes to, decoding into `scratchWav`; -1 when it cannot be
// decoded.
long DecodedStereoFrames(const std::string& mp3, const std::string& scratchWav);

// The seconds of sound `mp3` decodes to, of any rate and channel count, decoding into
// `scratchWav`; -1 when it cannot be decoded. Gapless where the LAME tag tells the encoder's
// delay and padding; without the tag they are played too.
double DecodedSeconds(const std::string& mp3, const std::string& scratchWav);
