#pragma once
// The main window's 43 controls, stated once in a table in creation order, which is also their
// stacking order and the order the radio buttons' group follows, and built from it onto the
// window at the desktop font's scale. What the controls do is left to the window, which finds
// them by their names.

#include <QCoreApplication>
#include <QRect>
#include <utility>
#include <vector>

#include "ButtonKeyFilter.h"
#include "CellScale.h"
#include "FocusFrameFilter.h"
#include "MarkOutline.h"
#include "ScrollBarKeys.h"

class QWidget;

class MainForm {
    Q_DECLARE_TR_FUNCTIONS(MainForm)

  public:
    // The encoder location's text before the profile is read, and what "make batch" takes for
    // none.
    static constexpr const char* kNotAvailable = QT_TR_NOOP("n/a");

    MainForm(QWidget* window, const CellScale& scale);

    // The control of that name and class; asking for one the table does not have is a fault of
    // the caller.
    template <class Control>
    Control* Get(const char* name) const {
        auto* control = qobject_cast<Control*>(Find(name));
        Q_ASSERT_X(control != nullptr, "MainForm::Get", name);
        return control;
    }

    // Gives each radio button back its stop of Tab, which Qt takes from the others of the group
    // whenever one of them gets the focus; the arrow keys do not move between them here, so each
    // must be reached by Tab.
    void KeepEachRadioATabStop() const;

  private:
    enum class Kind {
        GroupBox,
        InputField,
        Field,
        Button,
        DefaultButton,
        Text,
        ScrollBar,
        CheckBox,
        RadioButton
    };
    // A control's first text: words are translated, a value is shown as it is.
    struct Text {
        // Implicit, so that the words of a row stand as they are.
        constexpr Text(const char* words) : source(words) {}
        const char* source;
        bool translated = true;
    };
    static constexpr Text Value(const char* value) {
        Text text(value);
        text.translated = false;
        return text;
    }
    // One row of the table; a later column takes a default, so the rows that need it name it.
    struct Row {
        Kind kind;
        const char* name;  // object name; "" for a control nothing refers to
        Text text;
        QRect place;  // client-area pixels at the reference font
        // Said by a screen reader where the control's own text is no name: a field, the bar,
        // a button that shows only "...".
        const char* accessibleName = nullptr;
    };

    static const std::vector<Row>& Rows();
    QWidget* Build(const Row& row);
    // Sets every control to its place in the table at the scale and the window's font.
    void Place() const;
    void WidenIntoFreeSpace(QWidget* control) const;
    std::pair<int, int> FreeEdges(const QWidget* control) const;
    QWidget* Find(const char* name) const;
    void ShowCutTextsAsToolTips() const;

    QWidget* window_;
    CellScale scale_;
    ButtonKeyFilter buttonKeys_;
    ScrollBarKeys priorityKeys_;
    FocusFrameFilter focusFrames_;
    MarkOutline markOutlines_;
    std::vector<QWidget*> controls_;  // in the table's order
};
