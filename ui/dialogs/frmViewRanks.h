// The rank viewer: one rank of the rank table at a time, read-only, with the commands it has
// of its own and those it inherits from its additional ranks. Modal.
#pragma once

#include <QDialog>

struct RankDefinition;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the commands box shows for the rank: its Commands, then for each rank that its
// AdditionalRanks names (trimmed, letter case aside) and that has commands, CR LF, CR LF,
// "Inherited Commands from: ", the name as written, CR LF and that rank's Commands.
QString RankCommandsText(const RankDefinition& rank);

class frmViewRanks : public QDialog {
    Q_OBJECT
public:
    explicit frmViewRanks(QWidget* parent = nullptr);

    void Form_Load();
    void cboRanks_Click();

    QComboBox* cboRanks = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPlainTextEdit* txtCmd = nullptr;
    QLineEdit* txtRanks = nullptr;
    QCheckBox* chkBan = nullptr;
    QCheckBox* chkIgn = nullptr;
    QCheckBox* chkAdd = nullptr; // no rank value fills it: it stays unticked
    QCheckBox* chkSafe = nullptr;

private:
    void SetupControls();
    void Show(const RankDefinition& rank);
};
