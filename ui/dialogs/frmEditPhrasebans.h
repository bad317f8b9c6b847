// The phrase-ban editor of the loaded profile. Not modal; one window.
#pragma once

#include "ui/dialogs/BanListEditor.h"

class frmEditPhrasebans : public BanListEditor {
    Q_OBJECT
public:
    explicit frmEditPhrasebans(QWidget* parent = nullptr);
    void cmdClone_Click() override;

    // The constructor sets these to the base editor's list, entry box and clear button, under the
    // names this window's controls carry.
    QTreeWidget* lvPhrases = nullptr;
    QLineEdit* txtPhrase = nullptr;
    QPushButton* cmdClearPB = nullptr;

protected:
    QList<BanListRow> Rows() const override;
    std::optional<Refusal> CheckNew(const QString& phrase) const override;
    ListEdit AddEntry(const QString& phrase) override;
    void WriteList() override;
    ListEdit RemoveEntry(const QString& phrase) override;
    void ClearEntries() override;
};
