/*
 * Gives the main window's controls their shared look: one background and text colour set across
 * the window, base and button palette roles, transparent labels, and flat list views whose column
 * widths are given in twips. Place and PlaceOf move a control's geometry between twips and pixels,
 * each of the four values converted on its own.
 */
#include "ui/main/Controls.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>

void SetColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    widget->setPalette(palette);
    // Without auto-fill, a child widget would not paint its Window colour as background.
    widget->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // The parent's background shows through behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void SetUpListView(QTreeWidget* view, const char* name, const QList<int>& columnTwips,
                   const QStringList& headers) {
    view->setObjectName(name);
    // No root decoration, so items sit flush left with no expand gap.
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setIconSize(QSize(16, 16));
    view->setHeaderLabels(headers);
    {
        // Quietly: told of each width, the view would lay itself out again at the next turn,
        // measuring its header even while hidden; its first showing lays it out anyway.
        const QSignalBlocker quiet(view->header());
        // Columns beyond the widths given keep the view's default width.
        for (int column = 0; column < columnTwips.size(); ++column)
            view->setColumnWidth(column, TwipsToPixels(columnTwips[column]));
    }
    SetColours(view, Qt::black, Qt::white);
}

void Place(QWidget* widget, const TwipRect& rect) {
    // PlaceOf does the reverse through PixelsToTwips.
    widget->setGeometry(TwipsToPixels(rect.left), TwipsToPixels(rect.top),
                        TwipsToPixels(rect.width), TwipsToPixels(rect.height));
}

TwipRect PlaceOf(const QWidget* widget) {
    const QRect g = widget->geometry();
    return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()),
            PixelsToTwips(g.height())};
}
