// The channel search: the search box (txtSearch), the result pane (lvSearch), the action panel
// (picSearch) with its four action labels, and the panel for no match (picFail). A search
// lists every channel user whose full name fits the pattern; the actions act on every result.
#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class ImageList;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;

class SearchPane : public QObject {
    Q_OBJECT
public:
    // The controls are children of `parent`; `channelPane` is hidden while results are shown,
    // and `layout` lays the window out after a search.
    SearchPane(QWidget* parent, const ImageList& clientIcons, QWidget& channelPane,
               std::function<void()> layout);

    // Shows the results of the search box's pattern, or the channel pane again when it is empty.
    void RunChannelSearch();
    // Hides the result pane and both panels.
    void HideResults();

    // The four actions, each followed by its count line.
    void BanThem();
    void KickThem();
    void IgnoreThem();
    void IpbanThem();

    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvSearch = nullptr;
    QFrame* picSearch = nullptr;
    QLabel* lblBanUsers = nullptr;
    QLabel* lblKickUsers = nullptr;
    QLabel* lblIgnoreUsers = nullptr;
    QLabel* lblIpbanUsers = nullptr;
    QFrame* picFail = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeSearchBox(QWidget* parent);
    void MakeActionPanel(QWidget* parent);
    void MakeFailPanel(QWidget* parent);
    void SizeLabelsWhenFirstShown(QWidget* panel);
    void SizeLabels(QWidget* panel);
    void FillResults();
    bool SameSearchAgain(const QString& pattern) const;
    QStringList ResultNames() const;
    // Calls QueueModerationAction with each action for every result, when `allowed`; prints
    // the count line `verb` + count + " users.".
    void ActOnResults(bool allowed, const QStringList& actions, const QString& verb);

    const ImageList& clientIcons_;
    QWidget& channelPane_;
    std::function<void()> layout_;
    QList<QWidget*> unsizedPanels_;
    // The search the result pane holds: its pattern and the channel it was made from.
    struct Search {
        QString pattern;
        quint64 channel = 0; // ChannelUsers().Generation()
        int results = 0;
    };
    std::optional<Search> searched_;
};
