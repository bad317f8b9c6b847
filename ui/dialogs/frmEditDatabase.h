// The user database editor: lists the loaded profile's user database as the store holds it,
// adds, removes and clears entries, and after every change has the database in memory read
// again so that moderation and commands follow at once. Not modal; one window.
#pragma once

#include "channel/UserDatabase.h"

#include <QDialog>
#include <QHash>
#include <QSet>

class ListHeadings;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmEditDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmEditDatabase(QWidget* parent = nullptr);

    // Without a loaded profile it says so and closes; else the ranks and the list.
    void Form_Load();
    void LoadDatabase();
    // Shows the newly loaded profile's database, or closes when no profile is loaded.
    void ProfileLoaded();
    // Whether a row has the name, letter case aside.
    bool Exists(const QString& username) const;
    // Writes the rows this window filled in or added, where the store still has their entry
    // or they are new: an entry removed elsewhere since the last load stays removed, and one
    // changed elsewhere keeps its new values.
    void SaveDatabase();

    void Command1_Click(); // "Add New User"
    void Command2_Click(); // "Remove Selected User"
    void lvDatabase_DblClick();
    void cmdClearDB_Click();
    void cmdClone_Click();
    void Command3_Click(); // "Close"

    ListHeadings* Label1 = nullptr;
    QTreeWidget* lvDatabase = nullptr;
    QLineEdit* txtUsername = nullptr;
    QComboBox* cboRank = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdClearDB = nullptr;
    QPushButton* cmdClone = nullptr;
    QPushButton* Command3 = nullptr;

private:
    void SetupControls();
    void ShowEntries(const QList<DatabaseUser>& entries);
    void AddRow(const DatabaseUser& entry);
    // Saves, reads the database into memory again and shows it.
    void SaveAndReload();

    QSet<QString> rowNames_; // case folded
    // Rows not yet written as shown: true for one added here, false for one whose adder or
    // time this window filled in.
    QHash<QString, bool> unsaved_;
};
