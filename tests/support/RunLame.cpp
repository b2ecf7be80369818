/*
 * Runs the lame program to its end and returns its exit code, or nothing when it could not be
 * started or was killed by a signal.
 */
#include "RunLame.h"

#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <vector>

std::optional<int> RunLame(const std::string& options, const std::string& wav,
                           const std::string& mp3) {
    std::vector<std::string> words = {"lame", "--quiet"};
    std::istringstream split(options);
    // Splits at white space only, so "-b 128" becomes two arguments and quotes have no effect.
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    words.push_back(wav);
    words.push_back(mp3);
    // These pointers refer into `words`, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}
