#include "DroppedInput.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

DroppedInput ReadDroppedInput(const QMimeData* data) {
    if (data == nullptr || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().constFirst();
    // A file URL naming another host is a share this machine cannot open by that path.
    if (!url.isLocalFile() || !url.host().isEmpty()) {
        return {};
    }
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (info.isDir()) {
        return {DroppedInput::Kind::Folder, path};
    }
    // The same files the input's file dialog lists.
    if (info.isFile() && info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0) {
        return {DroppedInput::Kind::WavFile, path};
    }
    return {};
}
