// What the phrase-ban and clan-ban editors share: the rows are the loaded profile's list in
// memory, rebuilt after every change; Add appends an entry once its checks pass and writes the
// whole list to the store, Remove takes out the chosen entry, Clear deletes every entry.
#pragma once

#include "channel/ProfileLists.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class ListHeadings;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;

struct BanListRow {
    QString entry;
    QString addedBy;
    QString addedTime;
};

struct Refusal {
    QString text;
    QString title;
    bool exclamation = true;
};

struct BanListTexts {
    const char* objectName;
    const char* caption;
    int widthTwips;
    int heightTwips;
    QStringList columns;
    QStringList headings;
    const char* entryLabel;
    const char* entryBox;
    const char* addCaption;
    const char* removeCaption;
    const char* clearName;
    const char* clearCaption;
    const char* copyCaption;
    QString clearQuestion;
    QString clearTitle;
    QString listKey;   // below the profile's key
    QString entryName; // "phrase ban": what the boxes call one entry
};

class BanListEditor : public QDialog {
    Q_OBJECT
public:
    BanListEditor(const BanListTexts& texts, QWidget* parent);

    // Fills the rows from the list in memory.
    void Form_Load();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void List_DblClick();
    void cmdClear_Click();
    void cmdDone_Click();
    virtual void cmdClone_Click() = 0;

    ListHeadings* Label1 = nullptr;
    QTreeWidget* list = nullptr;
    QLineEdit* entryBox = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClone = nullptr;
    QPushButton* cmdDone = nullptr;

protected:
    virtual QList<BanListRow> Rows() const = 0;
    // Why the typed entry cannot be added, checked in order, or nothing.
    virtual std::optional<Refusal> CheckNew(const QString& entry) const = 0;
    // Stores the entry's key and then appends it.
    virtual ListEdit AddEntry(const QString& entry) = 0;
    virtual void WriteList() = 0;
    virtual ListEdit RemoveEntry(const QString& entry) = 0;
    virtual void ClearEntries() = 0;
    // Whether a row holds the entry, letter case aside.
    bool Listed(const QString& entry) const;
    QHBoxLayout* buttonRow = nullptr;

private:
    // False (after the box, the window closing) while no profile is loaded.
    bool HaveProfile();
    void RefuseAsNotSaved(const QString& entry, const QString& notDone);

    QString entryName_;
    QString listKey_;
    QString clearQuestion_;
    QString clearTitle_;
};
