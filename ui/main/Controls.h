// What the main window's controls share: their colours, the labels, the list views and the
// placing of a control in twips.
#pragma once

#include "ui/main/MainLayout.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QLabel;
class QTreeWidget;
class QWidget;

// The window's own background.
inline const QColor WindowGrey(64, 64, 64);

// Paints the widget's background and text in the two colours.
void SetColours(QWidget* widget, const QColor& background, const QColor& text);

// A label with a transparent background; `name` may be nullptr for a label nobody looks up.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour);

// Names the list view and gives it its columns (widths in twips), headers and colours.
void SetUpListView(QTreeWidget* view, const char* name, const QList<int>& columnTwips,
                   const QStringList& headers);

void Place(QWidget* widget, const TwipRect& rect);
TwipRect PlaceOf(const QWidget* widget);
