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

bool Settings::Save() {
    return profile_.WriteString(kSettingsSection, kPathKey, locationToSave_) && jobs_.Save();
}
