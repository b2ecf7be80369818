#pragma once
// The menu's "encode on all cores": checked while more than one encoder may run at once. Checked,
// it sets every core the process may use, or the number of two or more the user set by hand;
// unchecked, one. It keeps the settings and the conversion's number in step; the item's text and
// place in the menu are the window's.

#include <QObject>

#include "Conversion.h"
#include "Settings.h"

class QAction;

class AllCoresChoice : public QObject {
  public:
    // Takes over `choice`, a checkable item, and shows the number `settings` hold.
    AllCoresChoice(QAction* choice, Settings& settings, Conversion& conversion);

  private:
    void EncodeOnAllCores(bool on);

    Settings& settings_;
    Conversion& conversion_;
    // What checking the item sets.
    int allCoresJobs_ = 1;
};
