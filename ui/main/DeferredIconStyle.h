// The application's style, unchanged but for the icon of a menu bar's overflow button, which
// is read from its image file when first drawn. A menu bar asks for that icon when it is made,
// and the first image file read loads every image-format plugin: a few milliseconds of
// start-up for a button that shows only on a window too narrow for its menus.
#pragma once

#include <QProxyStyle>

class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style a DeferredIconStyle over the style in use; once is enough.
void DeferStandardIcons();
