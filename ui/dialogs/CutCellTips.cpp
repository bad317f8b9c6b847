#include "ui/dialogs/CutCellTips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

CutCellTips::CutCellTips(QAbstractItemView& view) : QObject(&view), view_(view) {
    view.viewport()->installEventFilter(this);
}

// The style draws a cell's text inside a margin on either side; the part of the cell beyond
// the view's edge is not seen either.
QString CutCellTips::WholeTextIfCut(const QAbstractItemView& view, const QModelIndex& cell) {
    const QString text = cell.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return QString();
    const QRect shown = view.visualRect(cell).intersected(view.viewport()->rect());
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const QVariant cellFont = cell.data(Qt::FontRole);
    const QFontMetrics metrics(cellFont.isValid() ? cellFont.value<QFont>() : view.font());
    return metrics.horizontalAdvance(text) > shown.width() - 2 * margin ? text : QString();
}

bool CutCellTips::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_.viewport() || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex cell = view_.indexAt(help->pos());
    const QString whole = WholeTextIfCut(view_, cell);
    if (whole.isEmpty())
        return false; // the view's own tip, if the cell has one
    QToolTip::showText(help->globalPos(), whole, view_.viewport(), view_.visualRect(cell));
    return true;
}
