// The tool tip of a list view's cells: a cell whose column is too narrow for its text shows the
// whole text as its tip; a cell shown whole has none.
#pragma once

#include <QObject>

class QAbstractItemView;
class QModelIndex;
class QWidget;

class CutCellTips : public QObject {
public:
    // Made a child of the view.
    explicit CutCellTips(QAbstractItemView& view);

    // The cell's whole text when the view cuts it, else an empty text.
    static QString WholeTextIfCut(const QAbstractItemView& view, const QModelIndex& cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& view_;
    QWidget* viewport_;
};
