// The queue profile editor: lists the queue profiles in the store, shows and edits the timings
// and the two filter switches of one, creates and deletes them, and selects the one the
// outgoing queue uses. Modal.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmEditQueueProfiles : public QDialog {
    Q_OBJECT
public:
    explicit frmEditQueueProfiles(QWidget* parent = nullptr);

    // Refreshes the window: the fields from the queue in use, then the list with the queue
    // profile in use (else the first listed) shown.
    void Form_Load();
    void cboProfiles_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdClose_Click();

    QComboBox* cboProfiles = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* txtBase1 = nullptr;
    QLineEdit* txtBase2 = nullptr;
    QLineEdit* txtBase3 = nullptr;
    QLineEdit* txtChar1 = nullptr;
    QLineEdit* txtChar2 = nullptr;
    QLineEdit* txtChar3 = nullptr;
    QLineEdit* txtSends = nullptr;
    QLineEdit* txtSendsDelay = nullptr;
    QCheckBox* Check1 = nullptr; // "Do not double ban"
    QCheckBox* Check2 = nullptr; // "Do not double send"
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void SetupControls();
    QLineEdit* TimingField(int timing) const;
    // Writes the shown queue profile's values; false (after a box) when nothing was written.
    bool SaveShownProfile();
};
