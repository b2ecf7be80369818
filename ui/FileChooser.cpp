#include "FileChooser.h"

#include <QDir>
#include <QFileDialog>

FileChooser::FileChooser(QWidget* owner) : owner_(owner) {}

QString FileChooser::Choose(const QString& filter, const QString& defaultSuffix) {
    const QString folder = folder_.isEmpty() ? QDir::currentPath() : folder_;
    QFileDialog dialog(owner_, QString(), folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
