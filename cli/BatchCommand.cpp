/*
 * Turns the arguments of a batch call into a BatchCommand: a request ready to run, the help text
 * or the reason for a usage error. The Parser's constructor registers the options; Read then
 * parses, answers a wish for help and lets Fill copy the values into the request. Fill and its
 * helpers return an error text or nothing, and the first error ends the reading, so the order of
 * the checks decides which complaint the user sees. kCheckOptions serves both the registering and
 * the reading, which keeps the two in step.
 */
#include "BatchCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>
#include <optional>

#include "EncoderContract.h"
#include "JobsSetting.h"
#include "LocalFileName.h"

namespace {

// The window's own words under the window's own name, so that one translation serves both.
QString WindowText(const char* text) {
    // The text must equal the window's source string letter for letter; otherwise no translation
    // is found and the English comes back.
    return QCoreApplication::translate("TMainWindow", text);
}

QString NotNumericText(NumericField field) {
    switch (field) {
        case NumericField::VbrQuality:
            return WindowText("!!! ERROR at vbr quality settings: only numeric values are allowed");
        case NumericField::Bitrate:
            return WindowText("!!! ERROR at bitrate settings: only numeric values are allowed");
        case NumericField::ResampleRate:
            return WindowText("!!! ERROR at resample settings: only numeric values are allowed");
    }
    // Reached only by a value outside the cases above. Fill would still report a usage error then,
    // with an empty text.
    return {};
}

// A check box of the window: its option sets the state, and for a box checked at first a
// "--no-" option clears it.
struct CheckOption {
    const char* name;
    // A pointer to member, so that one loop can set whichever field the row names.
    bool EncoderOptions::*state;
    // True also means that a clearing "--no-" option is registered and looked for.
    bool firstState;
    const char* description;
};

// A new row is enough for a new check box: the constructor registers it and FillChecks reads it.
const CheckOption kCheckOptions[] = {
    {"disable-psycho-acoustics", &EncoderOptions::disablePsychoAcoustics, false,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"disable psycho-accoustics\".")},
    {"disable-band21-cutoff", &EncoderOptions::disableBand21Cutoff, false,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"disable band 21 cutoff\".")},
    {"allow-block-types", &EncoderOptions::allowBlockTypes, false,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"allow block types\".")},
    {"higher-quality", &EncoderOptions::higherQuality, true,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"higher quality\" (on; --no-higher-quality: off).")},
    {"vbr", &EncoderOptions::enableVbr, true,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"enable vbr\" (on; --no-vbr: off).")},
    {"swap-bytes", &EncoderOptions::swapBytes, false,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"swap bytes\".")},
    {"crc", &EncoderOptions::crcProtection, true,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"CRC error protection\" (on; --no-crc: off).")},
    {"mark-copyrighted", &EncoderOptions::markCopyrighted, false,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"mark as copyrighted\".")},
    {"mark-copy", &EncoderOptions::markCopy, false,
     QT_TRANSLATE_NOOP("BatchCommand", "As \"mark as copy\".")},
};

// The mode's radio buttons, in the window's order.
const std::pair<const char*, bool EncoderOptions::*> kModes[] = {
    {"mono", &EncoderOptions::mono},
    {"stereo", &EncoderOptions::stereo},
    {"joint-stereo", &EncoderOptions::jointStereo},
    {"mid-side-stereo", &EncoderOptions::midSideStereo},
};

// Used for registering and for reading, so both spell the option alike: "vbr" gives "no-vbr".
QString NoName(const char* name) {
    return QStringLiteral("no-") + QLatin1String(name);
}

// Good for one command line. parser_ holds the result of parse(), which the const Fill methods
// read, so Read has to parse before it calls them.
class Parser {
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)

  public:
    Parser();

    BatchCommand Read(const QStringList& arguments, const QString& storedEncoder, int usableCores);

  private:
    // The description and the value's name come in untranslated, marked by QT_TRANSLATE_NOOP, and
    // are translated when the option is added.
    void AddValueOption(const QString& name, const char* description, const char* valueName,
                        const QString& defaultValue = {});
    void AddFlag(const QString& name, const char* description);
    // Returns the error's text, or nothing on success. After an error the request may be partly
    // filled and is not to be used.
    std::optional<QString> Fill(BatchRequest& request, const QString& storedEncoder,
                                int usableCores) const;
    std::optional<QString> FillChecks(EncoderOptions& options) const;
    std::optional<QString> FillMode(EncoderOptions& options) const;
    std::optional<QString> FillNumbers(BatchRequest& request, int usableCores) const;

    QCommandLineParser parser_;
};

Parser::Parser() {
    parser_.setApplicationDescription(
        tr("Converts WAV and AIFF files to MP3 with lame, without a window, under the same rules "
           "as the window: nothing is overwritten, and a source goes with --replace-original "
           "only when its MP3, read back, holds all of its sound. Exit status: 0 when every "
           "file was converted, 1 when any was kept, 2 for a usage error, 130 or 143 when "
           "interrupted."));
    // What brought the program here; the usage line names it.
    QCommandLineOption batch(QStringLiteral("batch"));
    // It has to be registered, since the arguments still contain it and parse() refuses an unknown
    // option; it only stays out of the help.
    batch.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(batch);
    // An ordinary option: parse() does not act on it, and Read looks for it and returns the text.
    parser_.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                         tr("Displays this help.")));
    // The default lets FillMode read and check a value even when the option is not given.
    AddValueOption(QStringLiteral("mode"),
                   QT_TRANSLATE_NOOP("BatchCommand",
                                     "The mode: mono, stereo, joint-stereo or mid-side-stereo."),
                   QT_TRANSLATE_NOOP("BatchCommand", "mode"), QStringLiteral("stereo"));
    // Without a default the value reads as empty, which Fill takes as "not given" and accepts only
    // while VBR is on.
    AddValueOption(QStringLiteral("bitrate"),
                   QT_TRANSLATE_NOOP("BatchCommand", "As \"bitrate [kbps] (vbr min. bitrate)\"."),
                   QT_TRANSLATE_NOOP("BatchCommand", "kbps"));
    AddValueOption(QStringLiteral("vbr-quality"),
                   QT_TRANSLATE_NOOP("BatchCommand", "As \"quality (0=highest, 9=lowest)\"."),
                   QT_TRANSLATE_NOOP("BatchCommand", "quality"), QStringLiteral("0"));
    AddValueOption(QStringLiteral("resample"),
                   QT_TRANSLATE_NOOP("BatchCommand", "Resamples to this rate in kHz (off)."),
                   QT_TRANSLATE_NOOP("BatchCommand", "kHz"));
    for (const CheckOption& check : kCheckOptions) {
        AddFlag(QLatin1String(check.name), check.description);
        // Only a box that starts checked needs a way to be cleared; for the others, leaving the
        // option out does it.
        if (check.firstState) {
            // Named in the description of the option it clears.
            QCommandLineOption clear(NoName(check.name));
            clear.setFlags(QCommandLineOption::HiddenFromHelp);
            parser_.addOption(clear);
        }
    }
    AddFlag(QStringLiteral("replace-original"),
            QT_TRANSLATE_NOOP("BatchCommand",
                              "Deletes each source once its MP3 holds all of its sound."));
    AddValueOption(
        QStringLiteral("encoder"),
        QT_TRANSLATE_NOOP("BatchCommand", "The encoder (the window's lame location, else lame)."),
        QT_TRANSLATE_NOOP("BatchCommand", "path"));
    // No default here, because the number of usable cores is known only to Read; FillNumbers asks
    // isSet instead.
    AddValueOption(
        QStringLiteral("jobs"),
        QT_TRANSLATE_NOOP("BatchCommand", "How many encoders run at once (the usable cores)."),
        QT_TRANSLATE_NOOP("BatchCommand", "n"));
    AddValueOption(
        QStringLiteral("priority"),
        QT_TRANSLATE_NOOP("BatchCommand", "The encoder's priority, 0 (idle) to 4 (highest)."),
        QT_TRANSLATE_NOOP("BatchCommand", "0..4"), QStringLiteral("4"));
    AddFlag(QStringLiteral("recursive"),
            QT_TRANSLATE_NOOP("BatchCommand", "Also converts the WAV files of subfolders."));
    AddFlag(
        QStringLiteral("json"),
        QT_TRANSLATE_NOOP("BatchCommand", "One JSON object per finished file on standard output."));
    parser_.addPositionalArgument(
        QStringLiteral("INPUT"),
        tr("A WAV or AIFF file, a folder (its WAV files) or a pattern such as 'dir/*.wav'."),
        QStringLiteral("INPUT..."));
}

void Parser::AddValueOption(const QString& name, const char* description, const char* valueName,
                            const QString& defaultValue) {
    QCommandLineOption option(name, tr(description), tr(valueName));
    option.setDefaultValue(defaultValue);
    parser_.addOption(option);
}

void Parser::AddFlag(const QString& name, const char* description) {
    parser_.addOption(QCommandLineOption(name, tr(description)));
}

BatchCommand Parser::Read(const QStringList& arguments, const QString& storedEncoder,
                          int usableCores) {
    // Starts as a UsageError, so the failing paths below set only the text.
    BatchCommand command;
    // Unlike process(), parse() neither prints nor exits, so the caller decides where the text
    // goes and with which status the program ends.
    if (!parser_.parse(arguments)) {
        command.text = parser_.errorText();
        return command;
    }
    // Before Fill, so that help comes even without inputs or with a bad value beside it. An
    // unknown option has already failed above.
    if (parser_.isSet(QStringLiteral("help"))) {
        command.kind = BatchCommand::Kind::Help;
        // The parser names the program as it was called, and knows nothing of --batch.
        const QString help = parser_.helpText();
        // Everything up to the first line break, the parser's own usage line, is replaced; the
        // break itself is kept.
        command.text =
            tr("Usage: ondrix --batch [OPTION...] INPUT...") + help.mid(help.indexOf(u'\n'));
        return command;
    }
    if (const std::optional<QString> error = Fill(command.request, storedEncoder, usableCores)) {
        command.text = *error;
        return command;
    }
    // Set only once Fill has accepted everything, so Run vouches for a complete request.
    command.kind = BatchCommand::Kind::Run;
    return command;
}

// The mode and the check boxes come first, since the bitrate check below needs enableVbr already
// settled.
std::optional<QString> Parser::Fill(BatchRequest& request, const QString& storedEncoder,
                                    int usableCores) const {
    EncoderOptions& options = request.encoder;
    if (std::optional<QString> error = FillMode(options)) {
        return error;
    }
    if (std::optional<QString> error = FillChecks(options)) {
        return error;
    }
    options.bitrate = ToLocalFileName(parser_.value(QStringLiteral("bitrate")));
    options.vbrQuality = ToLocalFileName(parser_.value(QStringLiteral("vbr-quality")));
    // Giving a rate also checks the window's resample box; there is no separate switch for it.
    options.resample = parser_.isSet(QStringLiteral("resample"));
    options.resampleRate = ToLocalFileName(parser_.value(QStringLiteral("resample")));
    // Asks isSet and not for an empty value, so an explicit empty --encoder is an error instead of
    // falling back to the stored one.
    const QString encoder = parser_.isSet(QStringLiteral("encoder"))
                                ? parser_.value(QStringLiteral("encoder"))
                                : storedEncoder;
    if (encoder.isEmpty()) {
        return WindowText("first you have to specify a path to LAME.EXE");
    }
    options.encoderLocation = ToLocalFileName(encoder);
    // "start" asks for a bitrate when VBR is off, before any field is checked.
    if (options.bitrate.empty() && !options.enableVbr) {
        return WindowText("You disabled VBR. So enter a valid bitrate.");
    }
    // The command line is built here only to learn whether a field fails as not numeric; the
    // result is dropped, and the options go on in the request.
    if (const std::optional<NumericField> field = BuildCommandLine(options).FailedField()) {
        return NotNumericText(*field);
    }
    request.replaceOriginal = parser_.isSet(QStringLiteral("replace-original"));
    request.recursive = parser_.isSet(QStringLiteral("recursive"));
    request.json = parser_.isSet(QStringLiteral("json"));
    if (std::optional<QString> error = FillNumbers(request, usableCores)) {
        return error;
    }
    // Read last, so a bad option is reported before a missing input.
    request.inputs = parser_.positionalArguments();
    if (request.inputs.isEmpty()) {
        return tr("no input: name a WAV or AIFF file, a folder or a pattern");
    }
    return std::nullopt;
}

// Compares exactly, so "Stereo" is refused. Only the matching mode's field is set; the other three
// stay as they were.
std::optional<QString> Parser::FillMode(EncoderOptions& options) const {
    const QString mode = parser_.value(QStringLiteral("mode"));
    for (const auto& [name, state] : kModes) {
        if (mode == QLatin1String(name)) {
            options.*state = true;
            return std::nullopt;
        }
    }
    return tr("--mode takes mono, stereo, joint-stereo or mid-side-stereo, not '%1'").arg(mode);
}

std::optional<QString> Parser::FillChecks(EncoderOptions& options) const {
    for (const CheckOption& check : kCheckOptions) {
        const bool on = parser_.isSet(QLatin1String(check.name));
        // Asked only where the clearing option was registered, as Qt warns about a name it does
        // not know.
        const bool off = check.firstState && parser_.isSet(NoName(check.name));
        if (on && off) {
            return tr("--%1 and --%2 exclude each other")
                .arg(QLatin1String(check.name), NoName(check.name));
        }
        // For vbr, which starts on: no option gives true, --no-vbr gives false, and --vbr changes
        // nothing. For swap-bytes, which starts off, the right half is false and only the option
        // itself counts.
        options.*check.state = on || (check.firstState && !off);
    }
    return std::nullopt;
}

std::optional<QString> Parser::FillNumbers(BatchRequest& request, int usableCores) const {
    // Set by toInt: false for text such as "2.5", "high" or nothing, and for a number too large
    // for an int.
    bool whole = false;
    const QString priority = parser_.value(QStringLiteral("priority"));
    request.priority = priority.toInt(&whole);
    // The range is that of SettingsForPriority, so the numbers in the message have to follow it
    // when it changes.
    if (!whole || !SettingsForPriority(request.priority)) {
        return tr("--priority takes 0 to 4, not '%1'").arg(priority);
    }
    // The default passes the cap at the end too. More usable cores than kMostJobs, or a larger
    // --jobs, are lowered to it without an error, while 0 and negative numbers given by the user
    // are refused.
    request.jobs = usableCores;
    if (parser_.isSet(QStringLiteral("jobs"))) {
        const QString jobs = parser_.value(QStringLiteral("jobs"));
        request.jobs = jobs.toInt(&whole);
        if (!whole || request.jobs < 1) {
            return tr("--jobs takes a whole number from 1, not '%1'").arg(jobs);
        }
    }
    // As many as the profile's Jobs may ask for.
    request.jobs = std::min(request.jobs, JobsSetting::kMostJobs);
    return std::nullopt;
}

}  // namespace

// The texts are translated while this runs, so a translator has to be installed before the call.
BatchCommand ReadBatchCommand(const QStringList& arguments, const QString& storedEncoder,
                              int usableCores) {
    return Parser().Read(arguments, storedEncoder, usableCores);
}

// Works on the bare argv, without a parser or an application object. The search ends at "--",
// after which words are inputs: "ondrix -- --batch" names a file and gives false.
bool IsBatchCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--batch") == 0) {
            return true;
        }
    }
    return false;
}
