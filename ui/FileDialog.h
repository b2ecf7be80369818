#pragma once
// Qt's open-file dialog, which closes any list it has open before it goes, so that the window
// below takes the user's next click. What it lists and what becomes of the answer are left to
// its owner.

#include <QFileDialog>

class FileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void done(int result) override;
};
