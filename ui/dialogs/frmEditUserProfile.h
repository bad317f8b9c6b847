// The bot profile editor: asks the chat server for the bot's own profile when it opens, shows
// a waiting notice until the profile arrives, and writes the sex, location and description
// back with Save. Save waits for the profile, so that it never writes empty boxes over it.
// Not modal.
#pragma once

#include <QDialog>

class IBotProfileRequests;
class QPlainTextEdit;
class QPushButton;

class frmEditUserProfile : public QDialog {
    Q_OBJECT
public:
    explicit frmEditUserProfile(IBotProfileRequests& requests, QWidget* parent = nullptr);

    // Asks for the profile.
    void Form_Load();
    // The profile has arrived: fills the boxes, takes the waiting notice away, allows Save.
    void ShowProfile(const QString& sex, const QString& location, const QString& description);
    void cmdSave_Click();

    bool ProfileArrived() const { return arrived_; }

    QPlainTextEdit* txtSex = nullptr;
    QPlainTextEdit* txtLocation = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QWidget* pWait = nullptr;
    QPushButton* cmdSave = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetupControls();

    IBotProfileRequests& requests_;
    QWidget* boxes_ = nullptr;
    bool arrived_ = false;
};
