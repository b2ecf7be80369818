/*
 * Keeps two numbers, the one in use and the one last read or written, and touches the profile only
 * when they differ.
 */
#include "JobsSetting.h"

#include <algorithm>

#include "ProfileFile.h"

namespace {

const QString kSection = QStringLiteral("Ondrix");
const QString kJobsKey = QStringLiteral("Jobs");

int Bounded(int jobs) {
    return std::clamp(jobs, 1, JobsSetting::kMostJobs);
}

}  // namespace

JobsSetting::JobsSetting(ProfileFile& profile) : profile_(profile) {
    bool number = false;
    const int read = profile_.ReadString(kSection, kJobsKey, QString()).toInt(&number);
    // The bounded number counts as saved, so an entry of 200 loads as 64 yet stays 200 until
    // changed.
    saved_ = number ? Bounded(read) : 1;
    jobs_ = saved_;
}

void JobsSetting::SetJobs(int jobs) {
    jobs_ = Bounded(jobs);
}

bool JobsSetting::Save() {
    if (jobs_ == saved_) {
        return true;
    }
    if (!profile_.WriteString(kSection, kJobsKey, QString::number(jobs_))) {
        return false;
    }
    saved_ = jobs_;
    return true;
}
