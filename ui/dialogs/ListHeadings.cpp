/*
 * Lays a strip of bold labels over a list whose own header is hidden, and keeps each label over
 * its column. The hidden header still supplies section sizes and positions, and its resize and
 * move signals, together with the horizontal scroll bar and resize, move and show events of the
 * list and strip, all lead to PlaceLabels. Presses and releases on a label come through the same
 * event filter, which drives the red pressed look and the sorting click. The sort order is one
 * field shared by every label.
 */
#include "ui/dialogs/ListHeadings.h"

#include "ui/dialogs/CutCellTips.h"
#include "ui/dialogs/DialogLook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

namespace {
const QColor HeadingBlue(0, 0, 255);
const QColor PressedRed(255, 0, 0);
} // namespace

ListHeadings::ListHeadings(QTreeWidget& list, const QStringList& texts, QWidget& parent)
    : QObject(&parent), list_(list), strip_(new QWidget(&parent)), row_(new QHBoxLayout) {
    // The hidden header is still read in PlaceLabels, and its signals still fire when columns
    // change.
    list.header()->hide();
    // Without a header the columns cannot be widened: a cut cell shows its whole text as a tip.
    new CutCellTips(list);
    strip_->setObjectName("Label1");
    int height = 0;
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts[i], strip_);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->installEventFilter(this);
        Show(label, false);
        labels_.append(label);
        height = std::max(height, label->sizeHint().height());
    }
    // The strip is as tall as its tallest label.
    strip_->setFixedHeight(height);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->addWidget(strip_);
    FitColumnsToLabels();

    QHeaderView* header = list.header();
    connect(header, &QHeaderView::sectionResized, this, &ListHeadings::PlaceLabels);
    connect(header, &QHeaderView::sectionMoved, this, &ListHeadings::PlaceLabels);
    connect(list.horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &ListHeadings::PlaceLabels);
    list.installEventFilter(this);
    strip_->installEventFilter(this);
}

void ListHeadings::FitColumnsToLabels() {
    // The last column stretches to the list's edge.
    for (int i = 0; i + 1 < labels_.size(); ++i)
        list_.setColumnWidth(i, std::max(list_.columnWidth(i), labels_[i]->sizeHint().width()));
}

void ListHeadings::PlaceLabels() {
    const QHeaderView* header = list_.header();
    // The viewport's x offset from the strip. sectionViewportPosition is already shifted by
    // scrolling, so adding this origin puts it in strip coordinates: with the viewport 2 pixels
    // right of the strip and a section scrolled to -30, the label goes to -28.
    const int origin =
        list_.viewport()->mapToGlobal(QPoint()).x() - strip_->mapToGlobal(QPoint()).x();
    for (int i = 0; i < labels_.size(); ++i)
        labels_[i]->setGeometry(origin + header->sectionViewportPosition(i), 0,
                                header->sectionSize(i), strip_->height());
}

void ListHeadings::Show(QLabel* label, bool pressed) {
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(pressed);
    label->setFont(font);
    SetTextColour(label, pressed ? PressedRed : HeadingBlue);
}

// Sorting turns on and the order flips before the list is sorted, so the first click sorts
// in descending order.
void ListHeadings::Click(int index) {
    // The order is shared by every label, so a click on another label still flips it.
    order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    list_.setSortingEnabled(true);
    list_.sortItems(index, order_);
}

void ListHeadings::MouseDown(int index) {
    Show(labels_.value(index), true);
}

void ListHeadings::MouseUp(int index) {
    Show(labels_.value(index), false);
}

bool ListHeadings::eventFilter(QObject* watched, QEvent* event) {
    // Layout changes of the list or strip only re-place the labels and are passed on.
    if (watched == &list_ || watched == strip_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
            event->type() == QEvent::Show)
            PlaceLabels();
        return false;
    }
    // indexOf compares pointers, so any other watched object gives -1 and passes through.
    const int index = int(labels_.indexOf(static_cast<QLabel*>(watched)));
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MouseDown(index);
        break;
    case QEvent::MouseButtonRelease:
        MouseUp(index);
        // The pressed look clears on every release, but the click counts only when the release
        // lands inside the label, so dragging off cancels the sort.
        if (labels_[index]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            Click(index);
        break;
    default:
        break;
    }
    // No event is consumed, so the labels and the list still handle their own input.
    return false;
}
