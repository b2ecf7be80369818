#pragma once
// Shows a LAME window as a run's show state asks: hidden, minimized or shown without taking the
// focus, or shown, raised and active.

#include "EncoderLauncher.h"

class QWidget;

void ShowInState(QWidget& window, ShowState showState);
