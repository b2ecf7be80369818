#include "AllCoresChoice.h"

#include <QAction>

#include "UsableCores.h"

AllCoresChoice::AllCoresChoice(QAction* choice, Settings& settings, Conversion& conversion)
    : QObject(choice), settings_(settings), conversion_(conversion) {
    // A number of two or more set by hand is the user's "all cores", given back when the item is
    // checked again; otherwise it is every core this process may use.
    allCoresJobs_ = settings_.Jobs() >= 2 ? settings_.Jobs() : UsableCores();
    choice->setObjectName(QStringLiteral("AllCoresChoice"));
    choice->setChecked(settings_.Jobs() >= 2);
    // With one usable core there is nothing to switch to.
    choice->setEnabled(allCoresJobs_ >= 2);
    conversion_.SetJobs(settings_.Jobs());
    connect(choice, &QAction::toggled, this, &AllCoresChoice::EncodeOnAllCores);
}

void AllCoresChoice::EncodeOnAllCores(bool on) {
    settings_.SetJobs(on ? allCoresJobs_ : 1);
    // A batch under way keeps its number; the next one takes the new one.
    conversion_.SetJobs(settings_.Jobs());
}
