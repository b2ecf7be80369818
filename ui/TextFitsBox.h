#pragma once
// Whether the text of a button, check box, radio button or static text shows whole in its box at
// its own font and style. Other controls scroll their texts and always count as fitting.

class QWidget;

bool TextFitsBox(const QWidget* control);
// The width at which a button's, check box's or radio button's text shows whole on its line; the
// control's own width for any other control, whose text wraps or scrolls.
int WidthForText(const QWidget* control);
