#pragma once
// Shows a one-line text field's view at a sideways offset straight on its X window: the line as
// Qt paints it is kept in a server-side pixmap, and each move is one copy from it. Whether the
// copy can show exactly what Qt would is decided here, at every move; moving Qt's own view, and
// doing so when the copy cannot, is left to the caller.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWindow>
#include <cstdint>

class QPlainTextEdit;
struct xcb_connection_t;

class DirectFieldView : public QObject {
  public:
    explicit DirectFieldView(QPlainTextEdit* field);
    ~DirectFieldView() override;
    DirectFieldView(const DirectFieldView&) = delete;
    DirectFieldView& operator=(const DirectFieldView&) = delete;

    // Draws the field's viewport as Qt paints it with the view `offset` pixels in; false when
    // that cannot be done exactly, and nothing was drawn.
    bool Show(int offset);
    // Whether every view from the text's start to `maxOffset` pixels in can be copied exactly,
    // as things stand; the line is kept for them.
    bool Ready(int maxOffset);
    // Draws the view `offset` pixels in, which Ready() allowed, with nothing changed since. Uses
    // only the kept line and Qt's connection to the server (which takes requests from any
    // thread), so it may run on another thread while the window's thread handles nothing.
    void Copy(int offset);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the kept line depends on; a change of any of it draws the line again.
    struct Look {
        int revision = -1;
        // Counts the changes of the field's font, colours, style, state and screen.
        int appearance = 0;
        QSize size;
        QPoint place;
        std::uint32_t window = 0;
        bool operator==(const Look&) const = default;
    };

    // What Qt holds of the field may be older than the last copy: the whole field is painted
    // again.
    void QtMoved();
    bool CanCopy() const;
    bool Unobscured() const;
    Look CurrentLook() const;
    void KeepLine(const Look& look);
    void FreePixmap();

    QPlainTextEdit* field_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t pixmap_ = 0;
    std::uint32_t gc_ = 0;
    // The window whose pixel layout was last asked of the server, and the answer.
    std::uint32_t checkedWindow_ = 0;
    bool windowTakesQtImages_ = false;
    Look kept_;
    int appearance_ = 0;
    int lineWidth_ = 0;
    // True while what Qt last painted of the field may be older than the last copy.
    bool qtBehind_ = false;
    QPointer<QWindow> watchedWindow_;
};
