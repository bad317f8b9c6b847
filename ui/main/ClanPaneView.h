// The clan pane: one item per clan member in the main window's lvClan, with its rank picture,
// online colour and tooltip, kept by the clan member list.
#pragma once

#include "channel/ClanPane.h"
#include "ui/main/ImageList.h"

#include <QTreeWidget>

class ClanPaneView : public QTreeWidget, public IClanPane {
    Q_OBJECT
public:
    ClanPaneView(QWidget* parent, const ImageList& clanIcons);

    void ClearMembers() override;
    void AddMember(const ClanPaneItem& item) override;
    void UpdateMember(const ClanPaneItem& item) override;
    void RemoveMember(const QString& name) override;

private:
    void Fill(QTreeWidgetItem* widgetItem, const ClanPaneItem& item) const;
    QList<QTreeWidgetItem*> ItemsNamed(const QString& name) const; // last to first

    const ImageList& icons_;
};
