/*
 * Both directions use QFile's own encoding of names, so they match each other.
 */
#include "LocalFileName.h"

#include <QFile>

std::string ToLocalFileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString FromLocalFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}
