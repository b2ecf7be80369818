/*
 * Sorts dragged data into a folder, a WAV file or no input, by asking the disk about the one local
 * path it names.
 */
#include "DroppedInput.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "LocalFileName.h"

DroppedInput ReadDroppedInput(const QMimeData* data) {
    if (data == nullptr || data->urls().size() != 1) {
        return {};
    }
    const QString path = LocalFileOfUrl(data->urls().constFirst());
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo info(path);
    // Asked before the suffix, so a folder named "take.wav" still counts as a folder.
    if (info.isDir()) {
        return {DroppedInput::Kind::Folder, path};
    }
    // The same files the input's file dialog lists.
    if (info.isFile() && info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0) {
        return {DroppedInput::Kind::WavFile, path};
    }
    return {};
}
