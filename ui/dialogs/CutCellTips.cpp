#include "ui/dialogs/CutCellTips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

CutCellTips::CutCellTips(QAbstractItemView& view)
    : QObject(&view), view_(view), viewport_(view.viewport()) {
    viewport_->installEventFilter(this);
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
    // The viewport's events go on while the view is taken down: the view is asked nothing then.
    if (event->type() != QEvent::ToolTip || watched != viewport_)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex cell = view_.indexAt(help->pos());
    const QString whole = WholeTextIfCut(view_, cell);
    if (whole.isEmpty())
        return false; // the view's own tip, if the cell has one
    QToolTip::showText(help->globalPos(), whole, viewport_, view_.visualRect(cell));
    return true;
}
