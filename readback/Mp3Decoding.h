#pragma once
// Decodes an MP3 with libmpg123, gapless where its LAME tag gives the encoder's delay and padding,
// measures how long it is and how loud a stretch of it is, and hands that stretch's samples on.
// Whether those are right is left to the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

struct mpg123_handle_struct;

struct Mp3Layout {
    int sampleRate = 0;
    int channels = 0;
    int samplesPerMp3Frame = 0;
    bool gapless = false;  // the encoder's delay and padding are already cut off
    int lowpassHz = 0;     // as the LAME tag records it; 0 without one
};

struct Mp3Measure {
    std::uint64_t frames = 0;  // sample frames decoded
    double meanSquare = 0;     // over the stretch asked for, every channel, full scale 1
};

class Mp3Decoding {
  public:
    // Nothing when the path is no regular file or its first frame does not decode.
    static std::unique_ptr<Mp3Decoding> Open(const std::string& path);
    ~Mp3Decoding();
    Mp3Decoding(const Mp3Decoding&) = delete;
    Mp3Decoding& operator=(const Mp3Decoding&) = delete;

    const Mp3Layout& Layout() const { return layout_; }
    using Samples = std::function<void(std::span<const float>)>;
    // Decodes to the end, taking the level over the sample frames [from, from + count) and
    // handing their samples, interleaved, to `stretch`. Nothing when a frame does not decode or
    // when stopped.
    std::optional<Mp3Measure> Measure(std::uint64_t from, std::uint64_t count,
                                      const std::stop_token& stop, const Samples& stretch = {});

  private:
    Mp3Decoding(int fd, mpg123_handle_struct* handle) : fd_(fd), handle_(handle) {}
    bool ReadLayout();
    int ReadLowpass() const;

    int fd_;
    mpg123_handle_struct* handle_;
    Mp3Layout layout_;
};
