// The About box: the program's version, the hashing library's version and the change log
// ("Changes.txt" among the program's files).
#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Reads the change log from the folder given (that of the program's files by default).
    explicit frmAbout(QWidget* parent = nullptr, const QString& folder = QString());

    QLabel* lblVersion = nullptr;
    QLabel* lblBNCSutil = nullptr;
    QTextEdit* rtbChanges = nullptr;

private:
    void Form_Load(const QString& folder);
};
