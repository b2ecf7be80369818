#pragma once
// The open-file dialog of the window's "..." buttons and the folder it remembers between them.
// What each dialog lists and what becomes of the chosen file is left to the window.

#include <QString>

class QWidget;

class FileChooser {
  public:
    explicit FileChooser(QWidget* owner);

    // An existing file the user chose, as an absolute path; empty when the dialog was cancelled.
    // The title says what the file is chosen for, since a desktop's own dialog shows no other.
    QString Choose(const QString& title, const QString& filter, const QString& defaultSuffix);

  private:
    QWidget* owner_;
    // Where the next dialog opens; empty until one was used, so the first opens in the
    // process's folder.
    QString folder_;
};
