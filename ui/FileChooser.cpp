#include "FileChooser.h"

#include <QDir>

#include "FileDialog.h"

FileChooser::FileChooser(QWidget* owner) : owner_(owner) {}

QString FileChooser::Choose(const QString& title, const QString& filter,
                            const QString& defaultSuffix) {
    const QString folder = folder_.isEmpty() ? QDir::currentPath() : folder_;
    // The desktop's own dialog where it has one (GTK's, KDE's, the desktop portal's), else Qt's.
    // Any of them opens one existing file, offers the filter and runs in a nested loop, so the
    // tick goes on meanwhile. The folder and the suffix are requests only: a portal may open
    // where it stood last, and only Qt's dialog adds the suffix to a typed name; neither is
    // needed, since the file must exist and its path comes back absolute.
    FileDialog dialog(owner_, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().constFirst();
    // The next dialog starts where this one ended. The process's own folder stays where it was:
    // moving it into the chosen folder would keep that folder's disk busy, so it could not be
    // unmounted, and nothing needs it there since the chosen path is absolute.
    folder_ = QFileInfo(path).absolutePath();
    return path;
}
