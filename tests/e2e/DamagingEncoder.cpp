// An encoder that misbehaves one way: it damages its input's sound, then hands it to the real
// encoder with the options it was given. Called as `damaging_encoder DAMAGE SCRATCH OPTIONS...
// INPUT OUTPUT`; the damaged sound is written into SCRATCH, never beside the input.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "SoundKinds.h"

int main(int argc, char** argv) {
    static const std::map<std::string, Damage> kDamages = {
        {"noise", Damage::Noise},
        {"backwards", Damage::Backwards},
        {"pitch-up", Damage::PitchUp},
        {"sped-up", Damage::SpedUp},
        {"channel-zeroed", Damage::ChannelZeroed},
        {"left-only", Damage::LeftOnly},
        {"silent-second", Damage::SilentSecond},
        {"last-two-silent", Damage::LastTwoSilent},
        {"last-forty-silent", Damage::LastFortySilent}};
    if (argc < 5 || !kDamages.contains(argv[1])) {
        std::fprintf(stderr, "usage: damaging_encoder DAMAGE SCRATCH OPTIONS... INPUT OUTPUT\n");
        return 2;
    }
    const std::string damaged = std::string(argv[2]) + "/damaged.wav";
    WriteSound(damaged, Damaged(ReadSound(argv[argc - 2]), kDamages.at(argv[1])));
    std::vector<char*> words = {const_cast<char*>("lame")};
    for (int i = 3; i < argc - 2; ++i) {
        words.push_back(argv[i]);
    }
    words.push_back(const_cast<char*>(damaged.c_str()));
    words.push_back(argv[argc - 1]);
    words.push_back(nullptr);
    execvp("lame", words.data());
    std::perror("lame");
    return 127;
}
