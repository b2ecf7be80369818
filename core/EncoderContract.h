#pragma once
// What is fixed about the outside encoder: how a priority position launches it, how its
// arguments are laid out and how its output file is named.

#include <optional>
#include <string>

#include "CommandLine.h"
#include "EncoderLauncher.h"

inline constexpr const char* kDefaultEncoderLocation = "lame";

struct PrioritySettings {
    ShowState showState;
    int niceness;
};

// Positions 0 to 4; any other position launches nothing.
std::optional<PrioritySettings> SettingsForPriority(int position);

// The encoder location as the program, then the option words, the input and the produced file.
LaunchRequest MakeLaunchRequest(const CommandLine& command, const std::string& inputPath,
                                PrioritySettings settings);

// The name the encoder gives its output: the input's name followed by ".mp3".
std::string ProducedName(const std::string& name);
// The source's name with its own extension, whatever its length, replaced by ".mp3"; a name
// without one gains it. `producedName` is ProducedName(source).
std::string FinalName(const std::string& producedName);
