#include "EncoderContract.h"

#include <array>

std::optional<PrioritySettings> SettingsForPriority(int position) {
    // The niceness makes "0=idle, 4=highest" true for the process as well as for its window.
    static constexpr std::array<PrioritySettings, 5> kSettings{{
        {ShowState::Hide, 19},
        {ShowState::Minimize, 15},
        {ShowState::ShowNoActivate, 10},
        {ShowState::ShowMinimized, 5},
        {ShowState::Restore, 0},
    }};
    if (position < 0 || position >= static_cast<int>(kSettings.size())) {
        return std::nullopt;
    }
    return kSettings[position];
}

LaunchRequest MakeLaunchRequest(const CommandLine& command, const std::string& inputPath,
                                PrioritySettings settings) {
    LaunchRequest request;
    request.program = command.Location();
    request.arguments = command.OptionWords();
    request.arguments.push_back(inputPath);
    // Naming the output keeps the encoder from choosing its own name, which would replace an
    // existing NAME.mp3 of the same folder.
    request.arguments.push_back(inputPath + ".mp3");
    request.niceness = settings.niceness;
    request.showState = settings.showState;
    return request;
}

std::string ProducedName(const std::string& name) {
    return name + ".mp3";
}

std::string FinalName(const std::string& producedName) {
    const std::string source =
        producedName.substr(0, producedName.size() - ProducedName("").size());
    // Only a dot after the first character starts an extension: ".wav" is a name of its own.
    const std::size_t dot = source.rfind('.');
    const bool extension = dot != std::string::npos && dot > 0;
    return (extension ? source.substr(0, dot) : source) + ".mp3";
}
