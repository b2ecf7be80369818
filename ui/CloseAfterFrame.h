#pragma once
// Holds the close of a shown window until the compositor has answered the last frame the window
// drew. Qt 6.4.2's Wayland plugin drops a closing window's frame callback on the window's thread
// while its frame thread may be handling the compositor's answer to that callback; when the two
// meet, the callback is released twice and the program aborts. A held window draws nothing
// more; once the answer to its last frame is handled, nothing is outstanding. A window that is
// not exposed gets no answer and closes at once. Installed on the application on Wayland; drop
// when the Qt in use drops the callback under its frame lock (Qt 6.5).

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

class CloseAfterFrame : public QObject {
  public:
    explicit CloseAfterFrame(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Held {
        QPointer<QWidget> window;
        bool askedAgain = false;
    };

    bool Hold(QObject* watched, QEvent* event);
    void UpdateDelivered(QObject* handle);
    void CloseHeld(QObject* handle);

    // Each held window by the Qt window that draws it.
    QHash<QObject*, Held> held_;
    // The window being closed after its answer, whose close goes through.
    QWidget* closing_ = nullptr;
};
