#pragma once
// Every key of the profile's [Ondrix]: the encoder location (Path) and how many encoders a batch
// may run at once (Jobs). Read once at start and written by Save; the file's line-for-line rules
// are ProfileFile's, what the values do is left to the callers.

#include <QString>

#include "JobsSetting.h"
#include "ProfileFile.h"

inline const QString kSettingsSection = QStringLiteral("Ondrix");

class Settings {
  public:
    explicit Settings(const QString& profilePath);

    // Whole, as the profile holds it; the encoder's default name without an entry.
    const QString& EncoderLocation() const { return storedLocation_; }
    // The location as the field shows it. The field shows no more than the path-sized start of a
    // long stored value; left as it was shown, the stored value is kept whole.
    void SetShownEncoderLocation(const QString& shown);

    int Jobs() const { return jobs_.Jobs(); }
    void SetJobs(int jobs) { jobs_.SetJobs(jobs); }

    // Writes Path, and Jobs when it was changed, each whether or not the other could be written;
    // false when either failed, and a later Save tries again.
    bool Save();

  private:
    ProfileFile profile_;
    JobsSetting jobs_;
    QString storedLocation_;
    QString locationToSave_;
};
