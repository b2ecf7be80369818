#pragma once
// A Wayland compositor of the test's own (weston without any screen, or in a window of an X
// server with that server's keyboard, its desktop shell on an output of 1024x640 unless told) in a
// runtime folder of its own: a real process, ready when the constructor returns and ended when the
// object goes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include "TempDir.h"

class Weston {
  public:
    // Given an X server's display, the compositor runs in a window there and takes its keys;
    // `scale` is the output's, as a desktop's scaling sets it, and `output` its size in the
    // windows' pixels.
    explicit Weston(const QString& xDisplay = QString(), int scale = 1,
                    QSize output = QSize(1024, 640));
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    bool Running() const { return running_; }
    // This process's environment with the compositor as its only display, for Qt's Wayland
    // platform.
    QProcessEnvironment Environment() const;
    // What the compositor wrote about itself and its clients.
    QString Log() const;
    // Stops the compositor where it stands, as one that hangs, and lets it go on again.
    void Stop();
    void Continue();

  private:
    TempDir runtime_;
    QProcess compositor_;
    bool running_ = false;
};
