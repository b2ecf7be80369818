#include "EncoderContract.h"

#include <array>

#include "Utf8Characters.h"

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
    // Counted in characters, so a name such as "song.wäv" keeps no half of a character.
    const std::size_t replacedFrom = Utf8LastCharactersStart(producedName, 7);
    return producedName.substr(0, replacedFrom) + "mp3";
}
