#pragma once
// How many encoders a batch may run at once, as the profile's [Ondrix] Jobs: read once, written
// back only when changed, so an untouched entry keeps its bytes. What the number does to a
// batch is left to the engine, the file to ProfileFile; Settings holds it beside the other keys.

class ProfileFile;

class JobsSetting {
  public:
    static constexpr int kMostJobs = 64;

    // Reads the entry: absent, no whole number or below 2 runs one at a time; above kMostJobs,
    // kMostJobs.
    explicit JobsSetting(ProfileFile& profile);

    int Jobs() const { return jobs_; }
    // Kept within 1 to kMostJobs.
    void SetJobs(int jobs);
    // Writes the entry when the number differs from the one read; false when that write failed.
    bool Save();

  private:
    ProfileFile& profile_;
    int saved_ = 1;
    int jobs_ = 1;
};
