/*
 * Sorts a file by its first twelve bytes: 0 to 3 name the container, 8 to 11 the form, and the
 * four between are not looked at.
 */
#include "SoundHeader.h"

#include "ReadAt.h"
#include "RegularFile.h"

std::optional<SoundContainer> SoundContainerOf(std::string_view header) {
    if (header.size() < kSoundHeaderBytes) {
        return std::nullopt;
    }
    const std::string_view container = header.substr(0, 4);
    const std::string_view form = header.substr(8, 4);
    if (form == "WAVE") {
        if (container == "RIFF") {
            return SoundContainer::Riff;
        }
        if (container == "RIFX") {
            return SoundContainer::Rifx;
        }
        if (container == "RF64") {
            return SoundContainer::Rf64;
        }
    }
    // A mixed pair, such as RIFF with AIFF, matches nothing.
    if (container == "FORM" && (form == "AIFF" || form == "AIFC")) {
        return SoundContainer::Aiff;
    }
    return std::nullopt;
}

bool StartsWithSoundHeader(const std::string& path) {
    const RegularFile file(path);
    char header[kSoundHeaderBytes];
    // Only a full read is judged, since a shorter one would leave part of the buffer
    // uninitialised.
    return file.IsOpen() && ReadAt(file.Fd(), header, kSoundHeaderBytes, 0) == kSoundHeaderBytes &&
           SoundContainerOf({header, kSoundHeaderBytes});
}
