#pragma once
// The line of the LAME window that names the file its run encodes and the file's place in the
// batch: "SONG.WAV, 3 of 12". A name too long for the line loses its middle, never the place;
// the whole line is the tool tip. What the place is is left to the engine.

#include <QLabel>

#include "BatchFiles.h"

class BatchPlaceLabel : public QLabel {
    Q_OBJECT

  public:
    explicit BatchPlaceLabel(QWidget* parent);

    void SetPlace(const BatchPlace& place);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString Line(const QString& name) const;
    void Fit();

    QString name_;
    QString number_;
    QString count_;
};
