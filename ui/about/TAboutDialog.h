#pragma once
// The about box: lays out its form from dialog units and ends with OK (1), Cancel (2) or after
// handing a mail to the author to the desktop's mail handler (1). Running it is left to the caller.

#include <QDialog>
#include <memory>

namespace Ui {
class AboutForm;
}

class TAboutDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    explicit TAboutDialog(QWidget* parent);
    ~TAboutDialog() override;

    // Escape and the close button end the box with kCancel rather than QDialog's 0.
    void reject() override;
    // Once the box's last frame is answered (AfterLastFrame).
    void done(int result) override;

  private:
    void ApplyDialogUnits();
    void ShowIcons();
    void MailAuthor();

    std::unique_ptr<Ui::AboutForm> form_;
};
