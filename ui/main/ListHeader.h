// The channel pane's column header. Qt measures a header's sections in the bold cut of its font,
// room kept for a highlighted section; this header never highlights, and its height is all the
// view takes from that measure. Measured in the header's own font the height is the same (the
// cuts of one face share their line height), and start-up need not load a bold face that
// nothing shows. Fitting a column to its contents still measures in bold, as Qt does.
#pragma once

#include <QHeaderView>

class QTreeView;

class ListHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit ListHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

private:
    QSize SectionSize(int logicalIndex) const;
};

// Gives the view a ListHeader in place of its own, set up as the view set up its own.
void UseListHeader(QTreeView* view);
