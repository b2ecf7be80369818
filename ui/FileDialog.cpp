#include "FileDialog.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

#include "AfterLastFrame.h"

void FileDialog::showEvent(QShowEvent* event) {
    // Qt's widgets exist only once the dialog knows that no desktop dialog stands in for it.
    FollowTyping();
    QFileDialog::showEvent(event);
}

void FileDialog::FollowTyping() {
    if (name_) {
        return;
    }
    name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name_) {
        return;
    }
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { typed_ = text; });
    // A change the user could have made (a file picked in the list) replaces what was typed; one
    // while the dialog is not the active window can only be the dialog's own.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != typed_ && isActiveWindow()) {
            typed_.clear();
        }
    });
}

void FileDialog::accept() {
    if (fileMode() == QFileDialog::ExistingFile && !typed_.isEmpty() &&
        QFileInfo(directory(), typed_).isFile()) {
        TakeTyped();
    }
    QFileDialog::accept();
}

// Qt 6.4.2: on X11 the dialog can lose the active window for a moment while its list of
// completions opens and closes. Meanwhile each typed step of a path selects the folder it names
// in the file list without deselecting the last one, and every selection rewrites the name with
// the selected files; the answer then comes from that selection, a folder, which the dialog
// enters instead of taking the file. So a typed name of an existing file is taken as it stands.
// Drop when the dialog keeps its selection to what is typed while it is inactive.
void FileDialog::TakeTyped() {
    if (auto* list = findChild<QListView*>(QStringLiteral("listView"))) {
        list->selectionModel()->clearSelection();
    }
    const QSignalBlocker quiet(name_);
    name_->setText(typed_);
}

void FileDialog::done(int result) {
    if (AfterLastFrame(*this, [this, result] { done(result); })) {
        return;
    }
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
