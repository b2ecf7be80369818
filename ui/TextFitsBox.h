#pragma once
// Whether the text of a button, check box, radio button or static text shows whole in its box at
// its own font and style. Other controls scroll their texts and always count as fitting.

class QWidget;

bool TextFitsBox(const QWidget* control);
