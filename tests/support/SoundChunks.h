#pragma once
// Builds WAV and AIFF files chunk by chunk, for the sources a sound library would not write:
// odd-sized chunks with or without their pad byte, sizes that disagree with the bytes.

#include <cstdint>
#include <string>
#include <string_view>

// A chunk with its size in little-endian order (big-endian when `bigEndian`), followed by a pad
// byte when its size is odd and `padded`.
std::string Chunk(std::string_view id, std::string_view body, bool padded = true,
                  bool bigEndian = false);
// The same with a size of its own, whatever the body holds.
std::string ChunkClaiming(std::string_view id, std::uint32_t size, std::string_view body,
                          bool bigEndian = false);

// "RIFF" (or `container`), the size of what follows, "WAVE" and `chunks`.
std::string WaveFile(std::string_view chunks, std::string_view container = "RIFF");
// "FORM", the size of what follows, "AIFF" and `chunks`, big-endian.
std::string AiffFile(std::string_view chunks);

// A PCM "fmt " chunk.
std::string FormatChunk(int channels, int sampleRate, int bits);
// `frames` of a tone at a third of full scale, little-endian PCM of 8 (unsigned) or 16 bits.
std::string ToneBytes(long frames, int channels, int bits);

std::string LittleEndian(std::uint64_t value, int bytes);
std::string BigEndian(std::uint64_t value, int bytes);
