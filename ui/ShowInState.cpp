#include "ShowInState.h"

#include <QWidget>

void ShowInState(QWidget& window, ShowState showState) {
    switch (showState) {
        case ShowState::Hide:
            break;
        case ShowState::Minimize:
        case ShowState::ShowMinimized:
            // A minimized window cannot hold the focus, so it leaves it where it is.
            window.setAttribute(Qt::WA_ShowWithoutActivating);
            window.showMinimized();
            break;
        case ShowState::ShowNoActivate:
            window.setAttribute(Qt::WA_ShowWithoutActivating);
            window.show();
            break;
        case ShowState::Restore:
            window.showNormal();
            window.raise();
            window.activateWindow();
            break;
    }
}
