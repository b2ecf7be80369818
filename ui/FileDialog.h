#pragma once
// Qt's open-file dialog, which takes a name the user typed as it stands and closes any list it
// has open before it goes, so that the window below takes the user's next click, and on Wayland
// goes once its last frame is answered (AfterLastFrame). What it lists and what becomes of the
// answer are left to its owner.

#include <QFileDialog>
#include <QPointer>

class QLineEdit;

class FileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override;
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FollowTyping();
    void TakeTyped();

    QPointer<QLineEdit> name_;
    // What the user last typed into the name, kept while the dialog alone rewrites it.
    QString typed_;
};
