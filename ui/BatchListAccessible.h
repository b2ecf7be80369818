#pragma once
// How a screen reader meets the batch window's files in flight: as a list with an item for each
// row, where Qt would take the list for a mere filler and each row, a frame, for a window of its
// own. What the rows hold keeps the roles Qt gives it.

class QWidget;

// Marks `list` as the list of the rows and tells Qt's accessibility layer how to read both.
void ReadAsListOfRows(QWidget& list);
