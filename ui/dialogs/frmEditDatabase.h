// The user database editor: lists the loaded profile's user database as the store holds it,
// adds, removes and clears entries, and after every change has the database in memory read
// again so that moderation and commands follow at once. Not modal; one window.
#pragma once

#include "channel/UserDatabase.h"

#include <QBrush>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <optional>

class ListHeadings;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmEditDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmEditDatabase(QWidget* parent = nullptr);

    // Without a loaded profile it says so and closes; else the ranks and the list.
    void Form_Load();
    void LoadDatabase();
    // Whether a row has the name, letter case aside.
    bool Exists(const QString& username) const;
    // Writes the rows whose adder or time this window filled in, where the store still has
    // their entry: an entry removed elsewhere since the last load stays removed. The rows it
    // wrote, or none when the store refused them.
    QList<DatabaseUser> SaveDatabase();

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
    // False (after the box, the window closing) while no profile is loaded.
    bool HaveProfile();
    void SetupControls();
    // Puts the rows in place of all rows; without sorting, in the entries' order.
    void ShowRows(const QList<DatabaseUser>& entries);
    QTreeWidgetItem* MakeRow(const DatabaseUser& entry);
    // The filled-in rows to write, in row order, leaving out `except`.
    QList<DatabaseUser> PendingRows(const QString& except = QString()) const;
    // After the store took the change: the database in memory follows it as reading the
    // store again would make it, and the rows show the database.
    void FollowChange(const QList<DatabaseUser>& written, const QStringList& deleted);
    void UpdateRows(const QList<DatabaseUser>& written, const QStringList& deleted);
    void ChooseFirstRow();

    QHash<QString, QTreeWidgetItem*> rows_; // by the case-folded name
    QSet<QString> filledIn_;                // rows shown with an adder or time not stored
    QHash<QString, QBrush> rankColours_;
    // The generation of the database in memory whose entries the rows show, in the store's
    // order; none while they show the store as it differs from memory.
    std::optional<quint64> shownGeneration_;
};
