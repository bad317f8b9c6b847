// What the three copy windows share: two lists of the configuration profiles, each item the
// profile's name and the number of entries of its list in the store, and a Copy that replaces
// the destination's list in the store by the source's, then reloads the loaded profile's list
// in memory. A copy that is refused, or that the store cannot take whole, changes nothing in
// the store.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPushButton;

struct ListCopyKind {
    const char* objectName;
    const char* caption;
    QString listKey;            // below the profile's key, as "Database"
    QStringList copiedValues;   // the text values copied from each entry key
    QString keyNameValue;       // a value written as the entry key's name; empty for none
    QString sameProfileRefusal; // titled "Cannot Copy"
    QString emptySourceRefusal; // titled with the program's name
    bool createsMissingSource = false;
    bool createsMissingDestination = false;
    std::function<void()> reload; // reloads the loaded profile's list from the store
    QString notCopied;            // "The database was not copied", when the store refuses it
};

class ListCopyWindow : public QDialog {
    Q_OBJECT
public:
    ListCopyWindow(ListCopyKind kind, QWidget* parent);

    // Lists the profiles in both lists, each list on its first item.
    void Form_Load();
    void cmdCloneReset_Click();
    void cmdClose_Click();

    QComboBox* Combo1 = nullptr; // source
    QComboBox* Combo2 = nullptr; // destination
    QPushButton* cmdCloneReset = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    QString ListKeyOf(const QString& profile) const;
    // False (after its box) when the copy is refused.
    bool MayCopy(const QString& source, const QString& destination);
    void DeleteEntries(const QString& profile);
    void CopyEntries(const QString& source, const QString& destination);

    ListCopyKind kind_;
};
