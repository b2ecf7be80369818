// Whole runs of `ondrix --batch` as a script or a server starts it: the built program, the real
// encoder, no display, no session bus, and a platform name no window could start on, so that a
// run that made any window object would fail.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Mp3Decoder.h"
#include "Scripts.h"
#include "SoundFileWriter.h"
#include "TempDir.h"
#include "TmpfsMount.h"
#include "WavWriter.h"

namespace {

// How one run ended and what it printed. A run on pipes fills both texts; OnTerminal fills only
// `out`, where both streams arrive mixed, and leaves `err` empty.
struct Ended {
    // No exit status is negative, so -1 can stand for a terminal run that did not exit by itself.
    int status = -1;
    std::string out;
    std::string err;
};

// What one run said of one file on standard output.
struct Record {
    std::string source;
    std::string output;  // "-" for none
    std::string outcome;
    std::string reason;

    // Gives the sorting that std::multiset needs and the equality that the vector comparisons use,
    // field by field in the order declared.
    auto operator<=>(const Record&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Record's own namespace;
// without it a failed comparison would print the records as raw bytes.
void PrintTo(const Record& r, std::ostream* out) {
    *out << "{" << r.source << ", " << r.output << ", " << r.outcome << ", " << r.reason << "}";
}

// Each line must be one JSON object of exactly the four keys.
std::vector<Record> Records(const std::string& out) {
    std::vector<Record> records;
    // The last line ends in a newline too, and skipping empty parts drops the empty piece behind
    // it.
    for (const QString& line : QString::fromStdString(out).split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        // A line that does not parse fails the test but does not end the loop: it goes on as a
        // record of empty strings, so the records still count the lines.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        const QJsonObject object = document.object();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order
        // the program prints them in.
        EXPECT_EQ(object.keys(), (QStringList{"outcome", "output", "reason", "source"}));
        const QJsonValue output = object.value(QStringLiteral("output"));
        records.push_back({object.value(QStringLiteral("source")).toString().toStdString(),
                           output.isNull() ? "-" : output.toString().toStdString(),
                           object.value(QStringLiteral("outcome")).toString().toStdString(),
                           object.value(QStringLiteral("reason")).toString().toStdString()});
    }
    return records;
}

// For runs with several jobs, whose records may come in any order. A multiset rather than a set,
// so that a file reported twice does not pass for one reported once.
std::multiset<Record> RecordSet(const std::string& out) {
    const std::vector<Record> records = Records(out);
    return {records.begin(), records.end()};
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& [name, content] : FolderContents(folder)) {
        names.insert(name);
    }
    return names;
}

// Gives each test a folder of its own, with `in` for the sources and `runtime` beside it, and
// starts the program with that folder as its working directory. This is why the tests pass and
// expect relative names such as in/good.wav, while they reach the same files themselves through
// In().
class BatchCliTest : public testing::Test {
  protected:
    BatchCliTest() {
        std::filesystem::create_directory(dir_.File("runtime"));
        // The XDG rules want the runtime folder open to its owner alone. Setting the mode
        // afterwards makes it so whatever the umask left at creation.
        chmod(dir_.File("runtime").c_str(), 0700);
        std::filesystem::create_directory(dir_.File("in"));
        // Starts from the caller's environment, so that PATH and the rest stay as they are; only
        // what would lead to a display, a session bus or the user's own files is taken out or
        // turned elsewhere.
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
            environment_.remove(QString::fromLatin1(name));
        }
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-display"));
        // Home and configuration both lie in the test's folder, so the settings of whoever runs
        // the tests are neither read nor changed, and a test can put a profile of its own there.
        environment_.insert(QStringLiteral("HOME"), QString::fromStdString(dir_.Path()));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"),
                            QString::fromStdString(dir_.File("config")));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                            QString::fromStdString(dir_.File("runtime")));
    }

    // The window's single-instance lock and socket live there; a batch leaves none.
    void TearDown() override { EXPECT_TRUE(Names(dir_.File("runtime")).empty()); }

    std::string In(const std::string& name) const { return dir_.File("in/" + name); }
    // Makes the folders on the way as well, so names such as one/a.wav work, and so does adding a
    // file after a test has removed the whole of `in`.
    void AddWav(const std::string& name, int milliseconds = 300) const {
        std::filesystem::create_directories(std::filesystem::path(In(name)).parent_path());
        WriteWav(In(name), {.milliseconds = milliseconds});
    }

    // Without a program it starts the one under test and puts --batch in front; another program
    // gets its arguments untouched. It returns void because ASSERT_TRUE needs that, and a failed
    // assertion leaves only this function, not the test that called it.
    void Start(QProcess& process, const QStringList& arguments, const QString& program = {}) {
        process.setProcessEnvironment(environment_);
        process.setWorkingDirectory(QString::fromStdString(dir_.Path()));
        process.start(program.isEmpty() ? QStringLiteral(ONDRIX_EXECUTABLE) : program,
                      program.isEmpty() ? QStringList{"--batch"} + arguments : arguments);
        ASSERT_TRUE(process.waitForStarted());
    }
    // Waits up to two minutes. The normal exit is checked apart from the status, so a program that
    // died of a signal fails here even where a test expects a stop: it has to catch the signal and
    // exit by itself.
    static Ended Finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(120'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
    Ended Ondrix(const QStringList& arguments) {
        QProcess process;
        Start(process, arguments);
        return Finish(process);
    }

    TempDir dir_;
    QProcessEnvironment environment_;
};

// Decodes into a scratch file outside `in`, overwritten by each call, so the folder listings stay
// as the run left them. At 44.1 kHz a frame of 1152 samples lasts about 26 ms, which fits in the
// 30 ms allowed.
void ExpectWholeMp3(const std::string& mp3, double seconds, const TempDir& scratch) {
    // Within one frame and the encoder's padding.
    EXPECT_NEAR(DecodedSeconds(mp3, scratch.File("decoded.wav")), seconds, 0.03) << mp3;
}

TEST_F(BatchCliTest, AFolderOfGoodOddAndFailingFilesEndsAsTheWindowsRulesDecide) {
    AddWav("good.wav");
    // The ending is matched whatever its case, and the part before it keeps its own: LOUD.WAV
    // becomes LOUD.mp3.
    AddWav("LOUD.WAV");
    // The encoder scales a float source to full scale, so its level is off.
    WriteSoundFile(In("float.wav"),
                   {.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, .frames = 30011, .level = 0.1});
    std::ofstream(In("junk.wav")) << "no sound at all";
    AddWav("taken.wav");
    // Occupies the name the encoder would write to. The file must be reported as kept with no
    // output, and the earlier content must still be there at the end.
    std::ofstream(In("taken.wav.mp3")) << "earlier";
    // Opening a FIFO for reading the ordinary way waits for a writer, and none ever comes here; a
    // run that tried it would hang until Finish gives up.
    ASSERT_EQ(mkfifo(In("pipe.wav").c_str(), 0600), 0);
    // Has no record below and stays in the folder: a folder yields its WAV files, whereas an AIFF
    // is converted when it is named itself, as a later test does with e.aif.
    WriteSoundFile(In("song.aiff"), {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16});

    const Ended run = Ondrix({"--replace-original", "--json", "in"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        RecordSet(run.out),
        (std::multiset<Record>{
            {"in/good.wav", "in/good.mp3", "converted", ""},
            {"in/LOUD.WAV", "in/LOUD.mp3", "converted", ""},
            {"in/float.wav", "in/float.wav.mp3", "kept", "MP3's level differs from the source"},
            {"in/junk.wav", "in/junk.wav.mp3", "kept", "source could not be read back"},
            {"in/taken.wav", "-", "kept", "in/taken.wav.mp3 already exists"},
            {"in/pipe.wav", "-", "kept", "not a regular file"},
        }));
    // Only the two converted files lost their source and got the short name. Outputs that failed
    // their judgement keep the longer one, such as float.wav.mp3, beside a source that stays even
    // under --replace-original.
    EXPECT_EQ(Names(dir_.File("in")),
              (std::set<std::string>{"LOUD.mp3", "float.wav", "float.wav.mp3", "good.mp3",
                                     "junk.wav", "junk.wav.mp3", "pipe.wav", "song.aiff",
                                     "taken.wav", "taken.wav.mp3"}));
    EXPECT_EQ(ReadFile(In("taken.wav.mp3")), "earlier");
    ExpectWholeMp3(In("good.mp3"), 0.3, dir_);
    // The window's summary, where the window prints it.
    EXPECT_NE(run.err.find("2 of 6 converted\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kept: in/pipe.wav (not a regular file)\n"), std::string::npos);
}

TEST_F(BatchCliTest, ASourceThatCannotBeDeletedIsNamedAndTheBatchGoesOn) {
    AddWav("locked.wav");
    AddWav("free.wav");
    // Deleting a file depends on its folder's permissions, and root passes those anyway, so taking
    // away write access would not do; the immutable flag stops root as well.
    const ImmutableFile locked(In("locked.wav"));
    if (!locked.IsSet()) {
        GTEST_SKIP() << "the immutable flag needs root on a file system that has it";
    }
    // One job at a time makes the order certain, so the records are compared as a list: free.wav
    // comes before locked.wav.
    const Ended run = Ondrix({"--replace-original", "--json", "--jobs", "1", "in"});

    EXPECT_EQ(run.status, 1);
    // The MP3 of the locked file is good and already has its final name, in/locked.mp3; "kept"
    // speaks of the source that is still there.
    EXPECT_EQ(Records(run.out),
              (std::vector<Record>{
                  {"in/free.wav", "in/free.mp3", "converted", ""},
                  {"in/locked.wav", "in/locked.mp3", "kept", "source could not be deleted"}}));
    EXPECT_NE(run.err.find("ondrix: in/locked.wav can not be erased\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(Names(dir_.File("in")),
              (std::set<std::string>{"free.mp3", "locked.mp3", "locked.wav"}));
}

TEST_F(BatchCliTest, EachKindOfUsageErrorEndsWithTwoBeforeAnyFileIsTouched) {
    // A file that would convert, so that a run which started work before refusing its arguments
    // would leave an MP3 beside it and fail the listing below.
    AddWav("a.wav");
    // Some cases look nearly right on purpose: "12a" must not be read as 12, nor "4 8" as 4. In
    // the last one a good folder comes before the missing name, so every input has to be checked
    // before the first file is encoded.
    const struct {
        const char* label;
        QStringList arguments;
        const char* says;
    } kCases[] = {
        {"unknown option", {"--fast", "in"}, "Unknown option 'fast'."},
        {"option without its value", {"in", "--bitrate"}, "Missing value after '--bitrate'."},
        {"bitrate no number",
         {"--bitrate", "12a", "in"},
         "!!! ERROR at bitrate settings: only numeric values are allowed"},
        {"vbr quality no number",
         {"--vbr-quality", "best", "in"},
         "!!! ERROR at vbr quality settings: only numeric values are allowed"},
        {"resample rate no number",
         {"--resample", "4 8", "in"},
         "!!! ERROR at resample settings: only numeric values are allowed"},
        {"no VBR and no bitrate",
         {"--no-vbr", "in"},
         "You disabled VBR. So enter a valid bitrate."},
        {"both ways", {"--crc", "--no-crc", "in"}, "--crc and --no-crc exclude each other"},
        {"unknown mode", {"--mode", "quad", "in"}, "--mode takes mono, stereo"},
        {"jobs no number", {"--jobs", "many", "in"}, "--jobs takes a whole number from 1"},
        {"no jobs", {"--jobs", "0", "in"}, "--jobs takes a whole number from 1"},
        {"priority out of range", {"--priority", "5", "in"}, "--priority takes 0 to 4"},
        {"empty encoder", {"--encoder", "", "in"}, "first you have to specify a path to LAME.EXE"},
        {"no input", {"--json"}, "no input"},
        {"input that names nothing", {"in", "gone.wav"}, "no such file or folder: gone.wav"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const Ended run = Ondrix(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'ondrix --batch --help'."), std::string::npos);
        // Usage errors go to standard error alone, so a script that reads the records never meets
        // one among them.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Names(dir_.File("in")), std::set<std::string>{"a.wav"});
    }
}

TEST_F(BatchCliTest, TheExitStatusSaysWhetherEveryFileWasConverted) {
    AddWav("one/a.wav");
    AddWav("two/a.wav");
    std::ofstream(In("two/b.wav")) << "no sound";
    std::filesystem::create_directory(In("empty"));
    // An empty folder is no error and ends with 0, unlike a name that does not exist, which ends
    // with 2. The summary also changes its wording: "1 file converted" when all were, "1 of 2
    // converted" when one was kept.
    const struct {
        const char* label;
        const char* input;
        int status;
        const char* out;
        const char* summary;
    } kCases[] = {
        {"all converted", "in/one", 0, "converted: in/one/a.wav\n", "1 file converted\n"},
        {"one kept", "in/two", 1,
         "converted: in/two/a.wav\nkept: in/two/b.wav (source could not be read back)\n",
         "1 of 2 converted\nkept: in/two/b.wav (source could not be read back)\n"},
        {"nothing found", "in/empty", 0, "", "0 files converted\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // One at a time, so that the lines come in the batch's order.
        const Ended run = Ondrix({"--jobs", "1", QString::fromLatin1(c.input)});
        EXPECT_EQ(run.status, c.status);
        // Both streams are compared whole, not searched, so a progress line or a stray warning in
        // a run without a terminal would fail here.
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.summary);
    }
}

TEST_F(BatchCliTest, TheEncoderIsTheWindowsLameLocationUnlessGiven) {
    std::filesystem::create_directories(dir_.File("config/ondrix"));
    // XDG_CONFIG_HOME points at `config`, so this is the profile the program finds. The path leads
    // nowhere, which shows in the record whether it was used.
    dir_.Write("config/ondrix/ondrix.ini", "[Ondrix]\nPath=/no/such/lame\n");
    const struct {
        const char* label;
        QStringList options;
        Record record;
    } kCases[] = {
        {"the profile's",
         {},
         {"in/a.wav", "-", "kept", "encoder could not be started: /no/such/lame not found"}},
        {"given", {"--encoder", "lame"}, {"in/a.wav", "in/a.mp3", "converted", ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // Written anew each turn. The first turn must leave no output behind, or the second would
        // be kept because in/a.wav.mp3 already exists.
        AddWav("a.wav");
        const Ended run = Ondrix(c.options + QStringList{"--json", "--replace-original", "in"});
        EXPECT_EQ(Records(run.out), std::vector<Record>{c.record});
    }
    // The encoder given on the command line holds for that run only and is not written back to the
    // profile.
    EXPECT_EQ(ReadFile(dir_.File("config/ondrix/ondrix.ini")), "[Ondrix]\nPath=/no/such/lame\n");
}

TEST_F(BatchCliTest, ThePriorityTakesTheWindowsNicenessTable) {
    // Writes its niceness where the MP3 would go, which the read-back then keeps aside.
    const std::string encoder =
        WriteScript(dir_.File("encoder"), "#!/bin/sh\nfor last; do :; done\nnice >\"$last\"\n");
    // Higher priority means lower niceness, from 0 with 19 to 4 with 0. The script's empty loop
    // leaves `last` holding the last argument, the output path, and `nice` without arguments
    // prints the niceness it runs at, with a newline.
    const struct {
        const char* priority;
        const char* niceness;
    } kCases[] = {{"0", "19\n"}, {"1", "15\n"}, {"2", "10\n"}, {"3", "5\n"}, {"4", "0\n"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.priority);
        // The a.wav.mp3 of the turn before would otherwise stand in the way, and the encoder would
        // not be started again.
        std::filesystem::remove_all(dir_.File("in"));
        AddWav("a.wav");
        const Ended run = Ondrix({"--encoder", QString::fromStdString(encoder), "--priority",
                                  QString::fromLatin1(c.priority), "in"});
        EXPECT_EQ(run.out, "kept: in/a.wav (output is not a whole MP3)\n");
        EXPECT_EQ(ReadFile(In("a.wav.mp3")), c.niceness);
    }
}

TEST_F(BatchCliTest, FoldersFilesAndPatternsAreTakenAsTheWindowTakesThemSubfoldersWhenAsked) {
    // What the three inputs yield without subfolders: tree/a.wav but nothing below it, the AIFF
    // named itself, and the two files that match x*.wav. No shell stands between the test and the
    // program, so the program expands the pattern itself.
    const std::set<std::string> given = {"in/tree/a.wav", "in/e.aif", "in/more/xa.wav",
                                         "in/more/xb.wav"};
    std::set<std::string> recursive = given;
    recursive.insert({"in/tree/sub/b.wav", "in/tree/sub/deep/c.wav", "in/tree/other/d.wav"});
    const struct {
        const char* label;
        QStringList options;
        std::set<std::string> converted;
    } kCases[] = {
        {"a folder, a file and a pattern", {}, given},
        {"recursive", {"--recursive"}, recursive},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dir_.File("in"));
        for (const char* name : {"tree/a.wav", "tree/sub/b.wav", "tree/sub/deep/c.wav",
                                 "tree/other/d.wav", "more/xa.wav", "more/xb.wav", "more/y.wav"}) {
            AddWav(name);
        }
        // 13230 frames are 0.3 seconds at 44.1 kHz, the length checked at the end of the turn.
        WriteSoundFile(In("e.aif"), {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .frames = 13230});
        const Ended run = Ondrix(c.options + QStringList{"--json", "--replace-original", "in/tree",
                                                         "in/e.aif", "in/more/x*.wav"});
        std::set<std::string> converted;
        for (const Record& record : Records(run.out)) {
            EXPECT_EQ(record.outcome, "converted") << record.source;
            converted.insert(record.source);
        }
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Exists(In("more/y.wav")));
        // The source in the subfolder must be gone exactly when it was converted: still there in
        // the first turn, deleted in the recursive one.
        EXPECT_EQ(Exists(In("tree/sub/b.wav")), !c.converted.contains("in/tree/sub/b.wav"));
        ExpectWholeMp3(In("e.mp3"), 0.3, dir_);
    }
    // Looks at what the last turn left, so the recursive case has to stay last in the table.
    ExpectWholeMp3(In("tree/sub/deep/c.mp3"), 0.3, dir_);
}

// The state and parent of a process from its line in /proc; none once it has gone, which it may
// do while the line is read.
std::optional<std::pair<char, pid_t>> StateAndParent(const std::string& pid) {
    const int fd = open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    char line[512];
    // Keeps one byte for the terminator, which read() does not add. The state and the parent are
    // the third and fourth fields, so a line cut short here still holds them.
    const ssize_t count = read(fd, line, sizeof line - 1);
    close(fd);
    if (count <= 0) {
        return std::nullopt;
    }
    line[count] = '\0';
    // The name in parentheses may hold anything; the fields after it hold none.
    const char* fields = std::strrchr(line, ')');
    char state = 0;
    int parent = 0;
    // Starting behind the last parenthesis copes with a name that has one inside: "42 (a) b) S 7"
    // leaves " S 7", which gives state S and parent 7.
    if (fields == nullptr || std::sscanf(fields + 1, " %c %d", &state, &parent) != 2) {
        return std::nullopt;
    }
    return std::pair(state, static_cast<pid_t>(parent));
}

// The processes the program has started and not yet reaped.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only the entries of /proc made of digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto process = StateAndParent(name);
        // A child that has ended but still waits to be reaped shows the state Z and is left out,
        // since it can no longer be frozen.
        if (process && process->second == parent && process->first != 'Z') {
            children.push_back(std::stoi(name));
        }
    }
    return children;
}

// The binary a process is running now, which changes at its exec while its pid stays. The error
// code keeps an unreadable link from throwing; the result is then empty.
std::string ProgramOf(pid_t pid) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
}

// Freezes the first `count` encoders the program starts, so that the stop finds them running.
// A child is an encoder once it runs a program of its own: until its exec the program that
// starts it waits for it.
std::vector<pid_t> FreezeEncoders(pid_t program, std::size_t count) {
    // The count is looked at between scans, not within one, so more could be frozen if more were
    // running; the caller asks for as many as it gave --jobs. After 60 seconds it returns what it
    // has, and the caller checks the number.
    std::set<pid_t> frozen;
    const std::string front = ProgramOf(program);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frozen.size() < count && std::chrono::steady_clock::now() < deadline) {
        for (const pid_t child : ChildrenOf(program)) {
            // insert() reports true only the first time a pid is seen, so each encoder is stopped
            // once however many scans find it.
            if (ProgramOf(child) != front && frozen.insert(child).second) {
                kill(child, SIGSTOP);
            }
        }
    }
    return {frozen.begin(), frozen.end()};
}

// A zombie counts as gone: it runs no more, and once the program has ended it is up to another
// process to reap it.
bool Gone(pid_t pid) {
    const auto process = StateAndParent(std::to_string(pid));
    return !process || process->first == 'Z';
}

TEST_F(BatchCliTest, AStopSignalStopsTheRunningEncodersKeepsEverySourceAndRenamesNothing) {
    // The statuses follow the shell's habit of 128 plus the signal's number: 130 for SIGINT (2)
    // and 143 for SIGTERM (15).
    const struct {
        const char* label;
        int signal;
        bool encodersGoOn;  // continued at once, so that they meet the stop running
        int status;
    } kCases[] = {
        {"Ctrl+C, encoders killed after the grace", SIGINT, false, 130},
        {"SIGTERM, encoders killed after the grace", SIGTERM, false, 143},
        {"Ctrl+C, encoders running", SIGINT, true, 130},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dir_.File("in"));
        std::map<std::string, std::string> sources;
        for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"}) {
            // Twenty seconds of sound give the encoders enough work to be caught running.
            AddWav(name, 20'000);
            sources[name] = ReadFile(In(name));
        }
        QProcess process;
        Start(process, {"--jobs", "2", "--replace-original", "--json", "in"});
        const std::vector<pid_t> encoders = FreezeEncoders(process.processId(), 2);
        ASSERT_EQ(encoders.size(), 2u);
        // Goes to the program alone, not to its process group, so the encoders hear of the stop
        // only through it. One that is still frozen cannot act on a polite signal until it is
        // continued; only SIGKILL ends it as it is.
        kill(process.processId(), c.signal);
        if (c.encodersGoOn) {
            for (const pid_t encoder : encoders) {
                kill(encoder, SIGCONT);
            }
        }
        const Ended run = Finish(process);

        EXPECT_EQ(run.status, c.status);
        const std::vector<Record> records = Records(run.out);
        // Four files and two jobs: two were started and get a record each, the other two appear
        // only in the "2 more not started" line.
        ASSERT_EQ(records.size(), 2u) << run.out;
        // Starts with all that lies in the folder and loses the partial outputs below. What
        // remains must equal the sources, names and contents, so a deleted source, a changed one
        // or a 1.mp3 would each show.
        std::map<std::string, std::string> left = FolderContents(dir_.File("in"));
        for (const Record& record : records) {
            EXPECT_EQ(record.outcome, "kept");
            EXPECT_EQ(record.reason, "stopped");
            // What the encoder left keeps the produced name; an empty output is removed.
            const std::string produced = record.source + ".mp3";
            EXPECT_EQ(record.output, Exists(dir_.File(produced)) ? produced : "-");
            left.erase(std::filesystem::path(produced).filename());
        }
        EXPECT_EQ(left, sources) << "a source went, or a name was given";
        for (const pid_t encoder : encoders) {
            EXPECT_TRUE(Gone(encoder)) << "encoder " << encoder << " outlived the program";
        }
        EXPECT_NE(run.err.find("0 of 2 converted\n"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("interrupted: 2 more not started\n"), std::string::npos);
    }
}

TEST_F(BatchCliTest, TwoRunsOverOneFolderAtOnceConvertEachFileOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("song" + std::to_string(i) + ".wav");
        AddWav(names.back(), 1000);
    }
    QProcess first;
    QProcess second;
    // Sources are not replaced here, so both runs can find all twelve files, and each must report
    // all twelve: a file is converted by one run and kept by the other because its MP3 already
    // exists.
    Start(first, {"--json", "--jobs", "2", "in"});
    Start(second, {"--json", "--jobs", "2", "in"});
    // Both are already running, so waiting for the first does not hold up the second.
    const Ended ends[] = {Finish(first), Finish(second)};

    std::map<std::string, int> conversions;
    for (const Ended& run : ends) {
        // Which run wins a file is chance; one ends with 0 only if it won all twelve.
        EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
        const std::vector<Record> records = Records(run.out);
        EXPECT_EQ(records.size(), names.size());
        for (const Record& record : records) {
            if (record.outcome == "converted") {
                ++conversions[record.source];
            } else {
                EXPECT_TRUE(record.reason.ends_with("already exists")) << record.reason;
            }
        }
    }
    for (const std::string& name : names) {
        // A name that neither run converted reads as 0 here, so the check catches a file left out
        // as well as one converted twice.
        EXPECT_EQ(conversions["in/" + name], 1) << name;
        EXPECT_TRUE(Exists(In(name)));
        ExpectWholeMp3(In(std::filesystem::path(name).replace_extension(".mp3")), 1.0, dir_);
        // Nor was any encoded a second time beside it.
        EXPECT_FALSE(Exists(In(name + ".mp3"))) << name;
    }
}

TEST_F(BatchCliTest, GnuParallelSpreadsFoldersOverRunsOfTheirOwn) {
    for (const char* name : {"a/1.wav", "a/2.wav", "b/1.wav", "c/1.wav", "c/2.wav", "c/3.wav"}) {
        AddWav(name);
    }
    QProcess process;
    // Since another program is started, --batch has to be given here. Each folder after ":::"
    // takes the place of "{}" in a run of its own, "--halt never" lets the others finish when one
    // fails, and --will-cite silences the citation notice. Parallel ends with 0 only if every run
    // did.
    Start(process,
          {"--will-cite", "--jobs", "3", "--halt", "never", QStringLiteral(ONDRIX_EXECUTABLE),
           "--batch", "--json", "--jobs", "2", "{}", ":::", "in/a", "in/b", "in/c"},
          QStringLiteral("parallel"));
    const Ended run = Finish(process);

    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> converted;
    for (const Record& record : Records(run.out)) {
        EXPECT_EQ(record.outcome, "converted") << record.source;
        converted.insert(record.source);
    }
    EXPECT_EQ(converted, (std::set<std::string>{"in/a/1.wav", "in/a/2.wav", "in/b/1.wav",
                                                "in/c/1.wav", "in/c/2.wav", "in/c/3.wav"}));
    EXPECT_TRUE(Exists(In("c/3.mp3")));
}

// The program on a terminal of its own: all it prints to the terminal, up to its end.
Ended OnTerminal(const std::vector<std::string>& arguments, const std::string& folder,
                 const QProcessEnvironment& environment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // execve() wants pointers to non-const characters but does not write through them. They
        // point into the caller's strings, which outlive the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const QStringList pairs = environment.toStringList();
    std::vector<std::string> strings;
    for (const QString& pair : pairs) {
        strings.push_back(pair.toStdString());
    }
    std::vector<char*> envp;
    // A second loop, because the pointers may be taken only once the vector has stopped growing: a
    // push_back can move the strings and leave earlier pointers dangling.
    for (std::string& pair : strings) {
        envp.push_back(pair.data());
    }
    envp.push_back(nullptr);
    int terminal = -1;
    // The child gets a new session with the terminal as its input, output and error. All its
    // arguments were built beforehand, so between fork and exec it makes only plain system calls.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (chdir(folder.c_str()) == 0) {
            execve(argv[0], argv.data(), envp.data());
        }
        // Reached only if the folder or the program could not be used; 127 is what a shell reports
        // then. _exit() leaves the test's own buffers and exit handlers, copied by the fork,
        // alone.
        _exit(127);
    }
    Ended ended;
    char buffer[4096];
    ssize_t count = 0;
    // The terminal ends with EIO once the program and its children have closed it.
    while ((count = read(terminal, buffer, sizeof buffer)) > 0) {
        ended.out.append(buffer, static_cast<std::size_t>(count));
    }
    close(terminal);
    int status = 0;
    // Only after the reading: a program whose output fills the terminal's buffer would wait for a
    // reader, and this would wait for the program.
    waitpid(pid, &status, 0);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

TEST_F(BatchCliTest, OnATerminalOneLineIsKeptUpToDateAndTheSummaryFollows) {
    for (const char* name : {"1.wav", "2.wav", "3.wav"}) {
        AddWav(name);
    }
    const Ended run =
        OnTerminal({ONDRIX_EXECUTABLE, "--batch", "--jobs", "2", "in"}, dir_.Path(), environment_);

    EXPECT_EQ(run.status, 0);
    // The line is drawn anew in place, never a line per file.
    EXPECT_EQ(run.out.find("converted: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\r0 of 3 done, "), std::string::npos) << run.out;
    // "\033[K" clears the rest of the line, so a shorter text leaves nothing of a longer one
    // behind. The terminal turns each newline into "\r\n".
    EXPECT_NE(run.out.find("\r3 of 3 done, 0 running, 0:00 left\033[K\r\n3 files converted\r\n"),
              std::string::npos)
        << run.out;
    // How many are done and running at a redraw depends on timing, so any state between the first
    // line and the last will do.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\r[12] of 3 done, [0-2] running, \\d+:\\d\\d left"))
            .match(QString::fromStdString(run.out))
            .hasMatch())
        << run.out;
}

TEST_F(BatchCliTest, TheHelpListsEveryOptionOfTheManualPage) {
    const Ended help = Ondrix({"--help"});
    EXPECT_EQ(help.status, 0);
    std::ifstream manual(ONDRIX_MANUAL);
    // The page writes each dash as "\\-".
    const std::string page =
        QString::fromStdString(std::string((std::istreambuf_iterator<char>(manual)), {}))
            .replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .toStdString();
    const QRegularExpression option(QStringLiteral("--([a-z][a-z0-9-]+)"));
    // Collects the names without their dashes, each once however often the text mentions it.
    const auto optionsIn = [&](const std::string& text) {
        std::set<std::string> found;
        for (const QRegularExpressionMatch& match :
             option.globalMatch(QString::fromStdString(text))) {
            found.insert(match.captured(1).toStdString());
        }
        return found;
    };
    const std::set<std::string> inHelp = optionsIn(help.out);
    const std::set<std::string> inManual = optionsIn(page);
    // The options as the help lists them, and those it names in another's description.
    EXPECT_TRUE(inHelp.contains("replace-original") && inHelp.contains("no-vbr"));
    for (const std::string& name : inHelp) {
        EXPECT_TRUE(inManual.contains(name)) << "--" << name << " is not in the manual page";
    }
}

}  // namespace
