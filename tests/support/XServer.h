#pragma once
// A virtual X server of the test's own (Xvfb), and on demand a window manager (openbox) on it:
// real processes, ready when the constructor returns and ended when the object goes.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryFile>

class XServer {
  public:
    enum class WindowManager { None, Openbox };

    explicit XServer(WindowManager windowManager = WindowManager::None,
                     QSize screen = QSize(1280, 1024));
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False when the server or the window manager did not come up.
    bool Running() const { return running_; }
    // The display's name, such as ":3".
    const QString& Display() const { return display_; }
    // The environment of this process with DISPLAY set to this server and no other display.
    QProcessEnvironment Environment() const;

  private:
    bool StartServer(QSize screen);
    bool StartWindowManager();

    QProcess server_;
    // What the server writes on its error output, shown when it ends by itself.
    QTemporaryFile messages_;
    QProcess windowManager_;
    QString display_;
    bool running_ = false;
};
