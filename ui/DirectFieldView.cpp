#include "DirectFieldView.h"

#include <xcb/xcb.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSysInfo>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The only layout copied to the server as it stands: Qt's opaque 32-bit image is the X server's
// usual true-colour visual of depth 24 on a machine of the same byte order.
constexpr std::uint8_t kDepth = 24;
constexpr std::uint8_t kBitsPerPixel = 32;
constexpr std::uint32_t kRedMask = 0xff0000;
constexpr std::uint32_t kGreenMask = 0x00ff00;
constexpr std::uint32_t kBlueMask = 0x0000ff;
// Room in a request for its own header.
constexpr std::uint32_t kRequestHeaderBytes = 64;
// The widest pixmap the protocol can name.
constexpr int kMaxPixmapWidth = 32767;

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id) {
                    return visuals.data;
                }
            }
        }
    }
    return nullptr;
}

bool PixmapsOfDepthTakeQtImages(const xcb_setup_t* setup) {
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order !=
        (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) {
        return false;
    }
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == kDepth) {
            return formats.data->bits_per_pixel == kBitsPerPixel &&
                   formats.data->scanline_pad == kBitsPerPixel;
        }
    }
    return false;
}

// Whether the window's pixels are laid out as Qt's opaque 32-bit image: asked of the server, so
// only when the kept line is drawn again.
bool WindowTakesQtImages(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &std::free);
    if (!geometry || !attributes || geometry->depth != kDepth) {
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    return visual != nullptr && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
           visual->red_mask == kRedMask && visual->green_mask == kGreenMask &&
           visual->blue_mask == kBlueMask && PixmapsOfDepthTakeQtImages(setup);
}

// The image's rows in bands that each fit one request.
void PutImage(xcb_connection_t* connection, xcb_pixmap_t pixmap, xcb_gcontext_t gc,
              const QImage& image) {
    const auto rowBytes = static_cast<std::uint32_t>(image.bytesPerLine());
    const std::uint32_t requestBytes = xcb_get_maximum_request_length(connection) * 4;
    const int bandRows = std::max<int>(1, int((requestBytes - kRequestHeaderBytes) / rowBytes));
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows),
                      0, static_cast<std::int16_t>(top), 0, kDepth, rows * rowBytes,
                      image.constScanLine(top));
    }
}

// A widget shown inside its parent. Asked of every control on each tick, so without a cast
// through the meta-object.
bool ShownInside(const QObject* child) {
    if (!child->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<const QWidget*>(child);
    return !widget->isWindow() && widget->isVisible();
}

// What else the field's picture depends on: the colour group follows the window's activation.
bool ChangesAppearance(QEvent::Type type) {
    switch (type) {
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::ReadOnlyChange:
        case QEvent::ScreenChangeInternal:
            return true;
        default:
            return false;
    }
}

}  // namespace

DirectFieldView::DirectFieldView(QPlainTextEdit* field)
    : field_(field), connection_(QtConnection()) {
    // Qt moved its own view (a fallback tick, a new layout): its picture of the field is then
    // the old one moved, and must be painted whole.
    connect(field_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &DirectFieldView::QtMoved);
    field_->installEventFilter(this);
}

DirectFieldView::~DirectFieldView() {
    FreePixmap();
}

bool DirectFieldView::Show(int offset) {
    if (offset < 0 || !Ready(offset)) {
        return false;
    }
    Copy(offset);
    return true;
}

bool DirectFieldView::Ready(int maxOffset) {
    if (!CanCopy()) {
        return false;
    }
    const Look look = CurrentLook();
    if (!(look == kept_)) {
        KeepLine(look);
    }
    if (pixmap_ == 0 || maxOffset + look.size.width() > lineWidth_) {
        return false;
    }
    // An expose of the window would show Qt's picture of the field, older than the copy.
    if (QWindow* window = field_->window()->windowHandle(); watchedWindow_ != window) {
        window->installEventFilter(this);
        watchedWindow_ = window;
    }
    return true;
}

void DirectFieldView::Copy(int offset) {
    const QSize size = kept_.size;
    xcb_copy_area(
        connection_, pixmap_, kept_.window, gc_, static_cast<std::int16_t>(offset), 0,
        static_cast<std::int16_t>(kept_.place.x()), static_cast<std::int16_t>(kept_.place.y()),
        static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()));
    xcb_flush(connection_);
    qtBehind_ = true;
}

void DirectFieldView::QtMoved() {
    if (qtBehind_) {
        field_->viewport()->update();
        qtBehind_ = false;
    }
}

bool DirectFieldView::eventFilter(QObject* watched, QEvent* event) {
    // Seen before Qt answers the expose, so that it paints the field instead of showing the
    // picture it holds.
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) {
        QtMoved();
    }
    // Followed by their events rather than asked on each tick, which would cost the idle window
    // more than the copy itself.
    if (watched == field_ && ChangesAppearance(event->type())) {
        ++appearance_;
    }
    return false;
}

bool DirectFieldView::CanCopy() const {
    if (connection_ == nullptr) {
        return false;
    }
    const QWindow* window = field_->window()->windowHandle();
    // Qt draws the cursor and a selection over the line; the copy has neither.
    // The line is kept for a view that moves rightwards from the text's start.
    return window != nullptr && window->isExposed() && field_->isVisible() &&
           !field_->isRightToLeft() && window->devicePixelRatio() == 1.0 && !field_->hasFocus() &&
           !field_->textCursor().hasSelection() && Unobscured();
}

// The field's view lies whole inside each widget around it, and no widget is shown over it.
bool DirectFieldView::Unobscured() const {
    const QWidget* viewport = field_->viewport();
    for (const QObject* child : viewport->children()) {
        if (ShownInside(child)) {
            return false;
        }
    }
    QRect area = viewport->rect();
    for (const QWidget* widget = viewport; !widget->isWindow(); widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        area.translate(widget->pos());
        if (!parent->rect().contains(area)) {
            return false;
        }
        const QObjectList& siblings = parent->children();
        // Siblings after it in the list are stacked above it.
        for (auto above = siblings.begin() + siblings.indexOf(widget) + 1; above != siblings.end();
             ++above) {
            if (ShownInside(*above) &&
                static_cast<const QWidget*>(*above)->geometry().intersects(area)) {
                return false;
            }
        }
    }
    return true;
}

DirectFieldView::Look DirectFieldView::CurrentLook() const {
    const QWidget* viewport = field_->viewport();
    const QWidget* window = field_->window();
    return {field_->document()->revision(), appearance_, viewport->size(),
            viewport->mapTo(window, QPoint(0, 0)),
            static_cast<std::uint32_t>(window->internalWinId())};
}

void DirectFieldView::KeepLine(const Look& look) {
    FreePixmap();
    kept_ = look;
    if (look.window != checkedWindow_) {
        checkedWindow_ = look.window;
        windowTakesQtImages_ = WindowTakesQtImages(connection_, look.window);
    }
    if (!windowTakesQtImages_) {
        return;
    }
    // Up to the text's end at the field's left edge, where the marquee may take the view.
    const QTextDocument* document = field_->document();
    const int textWidth =
        std::max(static_cast<int>(std::ceil(document->documentLayout()->documentSize().width())),
                 (document->characterCount() - 1) * field_->fontMetrics().averageCharWidth());
    const QSize size = look.size;
    lineWidth_ = textWidth + size.width();
    if (lineWidth_ > kMaxPixmapWidth || size.isEmpty()) {
        return;
    }
    QImage line(lineWidth_, size.height(), QImage::Format_RGB32);
    // Qt paints the field a view's width at a time, its own view moved there meanwhile without a
    // word to anyone.
    QScrollBar* sideways = field_->horizontalScrollBar();
    const QSignalBlocker quiet(sideways);
    const int maximum = sideways->maximum();
    const int value = sideways->value();
    sideways->setMaximum(lineWidth_);
    for (int left = 0; left < lineWidth_; left += size.width()) {
        sideways->setValue(left);
        field_->viewport()->render(&line, QPoint(left, 0), QRegion(QRect(QPoint(), size)));
    }
    sideways->setMaximum(maximum);
    sideways->setValue(value);

    pixmap_ = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, kDepth, pixmap_, look.window,
                      static_cast<std::uint16_t>(lineWidth_),
                      static_cast<std::uint16_t>(size.height()));
    // No exposure events: a copy then costs the server's answer nothing.
    const std::uint32_t noExposures = 0;
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    PutImage(connection_, pixmap_, gc_, line);
}

void DirectFieldView::FreePixmap() {
    if (pixmap_ == 0 || qGuiApp == nullptr) {
        return;
    }
    xcb_free_gc(connection_, gc_);
    xcb_free_pixmap(connection_, pixmap_);
    xcb_flush(connection_);
    pixmap_ = 0;
    gc_ = 0;
}
