#pragma once
// A taskbar on a test's bus: records every progress update a program sends its entry.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "PrivateBus.h"

struct TaskbarUpdate {
    QString application;
    double progress = 0;
    bool visible = false;
};

class RecordingTaskbar : public QObject {
    Q_OBJECT

  public:
    // Listens on the bus's services connection.
    explicit RecordingTaskbar(const PrivateBus& bus);

    const std::vector<TaskbarUpdate>& Updates() const { return updates_; }

  private slots:
    void Update(const QString& application, const QVariantMap& properties);

  private:
    std::vector<TaskbarUpdate> updates_;
};
