#include "FileDialog.h"

#include <QApplication>

void FileDialog::done(int result) {
    // Qt 6.4.2: Return in the list of completions under a typed name takes the answer, yet the
    // list stays open, holding the pointer, until the dialog is deleted; by then the window below
    // is active again, and a click on it meanwhile only closes the list, or is lost with it.
    // Closed before the dialog hides, so the window is active only once it takes clicks; drop
    // when Qt closes the list as the dialog ends.
    if (QWidget* list = QApplication::activePopupWidget()) {
        list->close();
    }
    QFileDialog::done(result);
}
