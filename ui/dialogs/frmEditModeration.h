// The moderation settings dialog: the moderation switches of the settings in memory on twelve
// pages, one shown at a time, all stored through their setters when the operator presses Save.
// Modal; made afresh at every opening, so it shows the settings as they are at that moment.
#pragma once

#include "core/clsSettings.h"

#include <QDialog>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmEditModeration : public QDialog {
    Q_OBJECT
public:
    static constexpr int PageCount = 12;

    // Opens on the page named modMode; empty, or a name no page has, opens the first page.
    explicit frmEditModeration(const QString& modMode, QWidget* parent = nullptr);

    void cboOption_Click();
    void chkAllClients_Click();
    void cmdSave_Click();

    // The outer height the window has now, in twips, which follows the page shown.
    int HeightTwips() const { return heightTwips_; }

    QComboBox* cboOption = nullptr;
    QGroupBox* fr[PageCount] = {};
    QPushButton* cmdSave = nullptr;

private:
    class PageBuilder;
    using Switch = clsSettings::Switch;

    void BuildPages();
    void FillFromSettings();
    // The ban-limit capacity typed, or nothing (after a box) when it is beyond 32 bits.
    std::optional<qint32> TypedCapacity() const;
    void Store(Switch which);
    void StoreEverySetting(qint32 capacity);
    void ShowPage(int frame, int heightTwips);

    std::map<Switch, QCheckBox*> boxes_;
    QCheckBox* chkAllClients_ = nullptr;
    QLineEdit* txtBanLimit_ = nullptr;
    QRadioButton* optFlood_[3] = {};
    QRadioButton* optIdle_[3] = {};
    int heightTwips_ = 0;
};
