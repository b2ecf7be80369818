/*
 * Keeps the current number beside the one last read or written, and writes only when they differ.
 */
#include "JobsSetting.h"

#include <algorithm>

#include "ProfileFile.h"
#include "Settings.h"

namespace {

const QString kJobsKey = QStringLiteral("Jobs");

int WithinJobsRange(int jobs) {
    return std::clamp(jobs, 1, JobsSetting::kMostJobs);
}

}  // namespace

JobsSetting::JobsSetting(ProfileFile& profile) : profile_(profile) {
    bool number = false;
    const int read = profile_.ReadString(kSettingsSection, kJobsKey, QString()).toInt(&number);
    // An entry of 100 makes both numbers 64, so Save leaves the 100 in place until another number
    // is set.
    saved_ = number ? WithinJobsRange(read) : 1;
    jobs_ = saved_;
}

void JobsSetting::SetJobs(int jobs) {
    jobs_ = WithinJobsRange(jobs);
}

bool JobsSetting::Save() {
    if (jobs_ == saved_) {
        return true;
    }
    if (!profile_.WriteString(kSettingsSection, kJobsKey, QString::number(jobs_))) {
        return false;
    }
    // Only after a successful write, so that the next Save tries a failed one again.
    saved_ = jobs_;
    return true;
}
