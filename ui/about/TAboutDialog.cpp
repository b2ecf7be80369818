#include "TAboutDialog.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "AfterLastFrame.h"
#include "FixedFrame.h"
#include "ui_10002.h"

namespace {

// Where the box opens, in dialog units from the owner's client area; the form gives the size.
constexpr QPoint kPlace(53, 56);

// Dialog base units of a font: the average width of the Latin letters and the line height.
QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = (metrics.horizontalAdvance(letters) + letters.size() / 2) / letters.size();
    return {width, metrics.height()};
}

QRect ToPixels(const QRect& units, const QSize& base) {
    const auto x = [&](int value) { return (value * base.width() + 2) / 4; };
    const auto y = [&](int value) { return (value * base.height() + 4) / 8; };
    return {x(units.x()), y(units.y()), x(units.width()), y(units.height())};
}

}  // namespace

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      form_(std::make_unique<Ui::AboutForm>()) {
    form_->setupUi(this);
    setWindowModality(Qt::WindowModal);
    ApplyDialogUnits();
    new FixedFrame(this);
    ShowIcons();
    connect(form_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(form_->mailButton, &QPushButton::clicked, this, &TAboutDialog::MailAuthor);
}

TAboutDialog::~TAboutDialog() = default;

void TAboutDialog::reject() {
    done(kCancel);
}

void TAboutDialog::done(int result) {
    if (!AfterLastFrame(*this, [this, result] { QDialog::done(result); })) {
        QDialog::done(result);
    }
}

void TAboutDialog::ApplyDialogUnits() {
    const QSize base = DialogBaseUnits(font());
    for (QWidget* item : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        item->setGeometry(ToPixels(item->geometry(), base));
    }
    const QRect place = ToPixels(QRect(kPlace, size()), base);
    setFixedSize(place.size());
    if (parentWidget() != nullptr) {
        move(parentWidget()->mapToGlobal(place.topLeft()));
    }
}

void TAboutDialog::ShowIcons() {
    // Icon controls take the system's icon size, whatever size their template gives them.
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
    const std::pair<QLabel*, const char*> icons[] = {{form_->icon10001, ":/icons/10001.svg"},
                                                     {form_->icon10003, ":/icons/10003.svg"},
                                                     {form_->icon10004, ":/icons/10004.svg"}};
    for (const auto& [label, file] : icons) {
        label->setPixmap(QIcon(QString::fromLatin1(file)).pixmap(size, size));
        label->resize(size, size);
    }
    // The template's first item lies on top of the later ones.
    form_->icon10003->raise();
}

void TAboutDialog::MailAuthor() {
    // The desktop's URL handler, never a shell; the box ends whether or not a mailer started.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + form_->mailButton->text()));
    done(kOk);
}
