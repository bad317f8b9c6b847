#include "ui/dialogs/ListHeadings.h"

#include "ui/dialogs/DialogLook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {
const QColor HeadingBlue(0, 0, 255);
const QColor PressedRed(255, 0, 0);
} // namespace

ListHeadings::ListHeadings(QTreeWidget& list, const QStringList& texts, QWidget& parent)
    : QObject(&parent), list_(list), row_(new QHBoxLayout) {
    list.header()->hide();
    row_->setSpacing(0);
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts[i], &parent);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->installEventFilter(this);
        Show(label, false);
        labels_.append(label);
        row_->addWidget(label, 1);
    }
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
    const int index = int(labels_.indexOf(static_cast<QLabel*>(watched)));
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MouseDown(index);
        break;
    case QEvent::MouseButtonRelease:
        MouseUp(index);
        if (labels_[index]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            Click(index);
        break;
    default:
        break;
    }
    return false;
}
