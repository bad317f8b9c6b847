// The clan pane: one item per clan member in the main window's lvClan, with its rank picture,
// online colour and tooltip, kept by the clan member list.
#pragma once

#include "channel/ClanPane.h"
#include "ui/main/ImageList.h"

#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

class ClanPaneView : public QObject, public IClanPane {
    Q_OBJECT
public:
    // A child of the list; on its way out it uninstalls itself from the clan member list.
    ClanPaneView(QTreeWidget* list, const ImageList& icons);
    ~ClanPaneView() override;

    void ClearMembers() override;
    void AddMember(const ClanPaneItem& item) override;
    void UpdateMember(const ClanPaneItem& item) override;
    void RemoveMember(const QString& name) override;

private:
    void Fill(QTreeWidgetItem* widgetItem, const ClanPaneItem& item) const;
    QList<QTreeWidgetItem*> ItemsNamed(const QString& name) const; // last to first

    QTreeWidget* list_;
    const ImageList icons_;
};
