/*
 * Carries state between the form's named controls and plain values: a table is written to the
 * buttons at start-up, and the encoder's options are read back on request. Nothing is cached
 * between the two, so OptionsOf gives what the controls hold at the moment of the call. Both
 * directions find a control by its name and type.
 */
#include "FormStates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <utility>

#include "LocalFileName.h"
#include "MainForm.h"
#include "PathSized.h"

namespace {

// The check states of start-up, in the order they are set.
const std::pair<const char*, bool> kFirstStates[] = {
    {"MonoRadio", false},       {"StereoRadio", true},      {"JointRadio", false},
    {"MidSideRadio", false},    {"PsychoCheck", false},     {"Band21Check", false},
    {"BlockTypesCheck", false}, {"HighQualityCheck", true}, {"VbrCheck", true},
    {"SwapBytesCheck", false},  {"CrcCheck", true},         {"CopyrightCheck", false},
    {"CopyCheck", false},
};

std::string FieldText(const MainForm& form, const char* name) {
    // The result is UTF-8 whatever the locale.
    return PathSized(form.Get<QLineEdit>(name)->text()).toStdString();
}

}  // namespace

void SetFirstStates(const MainForm& form) {
    for (const auto& [name, checked] : kFirstStates) {
        // A button signals toggled only on a real change, so an entry equal to its present state
        // sets off no handler.
        form.Get<QAbstractButton>(name)->setChecked(checked);
    }
    // Disabled, it stays unchecked: the resample option cannot be switched on.
    form.Get<QCheckBox>("ResampleCheck")->setEnabled(false);
}

bool Checked(const MainForm& form, const char* name) {
    if (const auto* box = qobject_cast<QCheckBox*>(form.Get<QAbstractButton>(name))) {
        // isChecked() is true for a partially checked box as well, so the state itself is
        // compared.
        return box->checkState() == Qt::Checked;
    }
    return form.Get<QRadioButton>(name)->isChecked();
}

EncoderOptions OptionsOf(const MainForm& form) {
    // Designated initializers must keep the order in which EncoderOptions declares its members;
    // one left out takes its default without an error.
    return {
        .encoderLocation = ToLocalFileName(form.Get<QLineEdit>("EncoderEdit")->text()),
        .mono = Checked(form, "MonoRadio"),
        .stereo = Checked(form, "StereoRadio"),
        .jointStereo = Checked(form, "JointRadio"),
        .midSideStereo = Checked(form, "MidSideRadio"),
        .disablePsychoAcoustics = Checked(form, "PsychoCheck"),
        .disableBand21Cutoff = Checked(form, "Band21Check"),
        .allowBlockTypes = Checked(form, "BlockTypesCheck"),
        .higherQuality = Checked(form, "HighQualityCheck"),
        .enableVbr = Checked(form, "VbrCheck"),
        .resample = Checked(form, "ResampleCheck"),
        .swapBytes = Checked(form, "SwapBytesCheck"),
        .crcProtection = Checked(form, "CrcCheck"),
        .markCopyrighted = Checked(form, "CopyrightCheck"),
        .markCopy = Checked(form, "CopyCheck"),
        .vbrQuality = FieldText(form, "QualityEdit"),
        .bitrate = FieldText(form, "BitrateEdit"),
        .resampleRate = FieldText(form, "ResampleEdit"),
    };
}
