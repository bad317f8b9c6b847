// The bold blue labels above the columns of a list view, as the list editors and the
// banned-users viewer show them: each label stands over its column and follows it when the
// column is resized or the list scrolled sideways; a click sorts the list by the label's column
// and flips the order at every click, on the same label or another; a pressed label shows red
// and underlined until it is released. A cell its column cuts shows its whole text as a tip.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QTreeWidget;
class QWidget;

class ListHeadings : public QObject {
    Q_OBJECT
public:
    // One label per text, the i-th heading the list's column i; the list's own header is
    // hidden, the labels stand in for it. A column narrower than its heading is widened to it.
    ListHeadings(QTreeWidget& list, const QStringList& texts, QWidget& parent);

    // The labels in column order, in a strip to be put right above the list.
    const QList<QLabel*>& Labels() const { return labels_; }
    QHBoxLayout* Row() const { return row_; }

    void Click(int index);
    void MouseDown(int index);
    void MouseUp(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(QLabel* label, bool pressed);
    void FitColumnsToLabels();
    // Puts every label over its column as the list shows it now.
    void PlaceLabels();

    QTreeWidget& list_;
    QWidget* strip_ = nullptr;
    QList<QLabel*> labels_;
    QHBoxLayout* row_ = nullptr;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};
