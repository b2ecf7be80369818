#pragma once
// The states of the form's controls that the program reads as a whole: the check states it
// starts with, and the encoder's options they stand for. The controls themselves are MainForm's.

#include "CommandLineBuilder.h"

class MainForm;

// Sets the check states of start-up, in the order the old window set them.
void SetFirstStates(const MainForm& form);
// A check box or radio button counts as checked only in its checked state.
bool Checked(const MainForm& form, const char* name);
// The encoder's options as the controls now hold them; each field's text read path-sized.
EncoderOptions OptionsOf(const MainForm& form);
