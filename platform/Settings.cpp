#include "Settings.h"

#include "EncoderContract.h"
#include "PathSized.h"

namespace {

const QString kPathKey = QStringLiteral("Path");

}  // namespace

Settings::Settings(const QString& profilePath)
    : profile_(profilePath),
      jobs_(profile_),
      storedLocation_(profile_.ReadString(kSettingsSection, kPathKey,
                                          QString::fromUtf8(kDefaultEncoderLocation))),
      locationToSave_(storedLocation_) {}

void Settings::SetShownEncoderLocation(const QString& shown) {
    locationToSave_ = shown == PathSized(storedLocation_) ? storedLocation_ : shown;
}

// Each key is written whatever became of the other, so a location that cannot be stored costs
// no more than itself.
bool Settings::Save() {
    const bool locationSaved = profile_.WriteString(kSettingsSection, kPathKey, locationToSave_);
    const bool jobsSaved = jobs_.Save();
    return locationSaved && jobsSaved;
}
