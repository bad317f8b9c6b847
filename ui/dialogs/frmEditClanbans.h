// The clan-ban editor of the loaded profile. Not modal; one window.
#pragma once

#include "ui/dialogs/BanListEditor.h"

// Each override fills in one step of the base editor for clan tags.
class frmEditClanbans : public BanListEditor {
    Q_OBJECT
public:
    explicit frmEditClanbans(QWidget* parent = nullptr);
    void cmdClone_Click() override;

    // These four members are set in the constructor. The first three point at the base's list,
    // entry box and clear button under the clan names.
    QTreeWidget* lvClan = nullptr;
    QLineEdit* txtTag = nullptr;
    QPushButton* cmdClearCB = nullptr;
    QPushButton* cmdHelp = nullptr; // does nothing

protected:
    QList<BanListRow> Rows() const override;
    std::optional<Refusal> CheckNew(const QString& tag) const override;
    ListEdit AddEntry(const QString& tag) override;
    void WriteList() override;
    ListEdit RemoveEntry(const QString& tag) override;
    void ClearEntries() override;
};
