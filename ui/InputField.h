#pragma once
// The input field's text: what a file or folder taken in from outside the field becomes there
// (the long name the file services find; for a folder its "*.WAV"), and the pattern "make batch"
// makes of it. Whether input may be taken now is left to the window, the scrolling to Marquee.

#include <QString>

#include "DroppedInput.h"
#include "LfnServices.h"

class QPlainTextEdit;

class InputField {
  public:
    InputField(QPlainTextEdit* edit, LfnServices& files);

    QString Text() const;
    // As if chosen with the input's "...".
    void TakeFile(const QString& path);
    // A folder gone meanwhile leaves the text as it was.
    void TakeDrop(const DroppedInput& drop);
    // Every WAV file of the input's folder.
    void MakeBatchPattern();

  private:
    QPlainTextEdit* edit_;
    LfnServices& files_;
};
