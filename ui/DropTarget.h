#pragma once
// Makes the whole window the target of drops: answers the drag with the drop cursor for what
// DroppedInput takes and hands a dropped input on once the drop has returned. What becomes of the
// input is left to the window.

#include <QObject>

#include "DroppedInput.h"

class QDropEvent;
class QWidget;

class DropTarget : public QObject {
    Q_OBJECT

  public:
    // Installs itself on `window`, whose controls then take no drops of their own.
    explicit DropTarget(QWidget* window);

  signals:
    void Dropped(const DroppedInput& drop);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Drop(QDropEvent* event);
};
