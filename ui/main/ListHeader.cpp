/*
 * Swaps a tree view's header for one whose size hint is the largest size among its shown sections.
 * Each section is measured by the style in the section's font role, or else in the header's own
 * font. UseListHeader copies the old header's interaction settings onto the new one before setting
 * it on the view.
 */
#include "ui/main/ListHeader.h"

#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>

ListHeader::ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// As QHeaderView's own hint, over every shown section (these views have a few columns).
QSize ListHeader::sizeHint() const {
    // With no model, or no shown sections, the hint stays 0 by 0.
    QSize hint(0, 0);
    if (!model())
        return hint;
    for (int section = 0; section < count(); ++section)
        if (!isSectionHidden(section))
            hint = hint.expandedTo(SectionSize(section));
    return hint;
}

// QHeaderView::sectionSizeFromContents, but in the font the section is painted in.
QSize ListHeader::SectionSize(int logicalIndex) const {
    ensurePolished();
    // A size hint supplied by the model wins outright, and the style measure is skipped.
    const QVariant size = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (size.isValid())
        return size.toSize();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    // The FontRole value is used only when it converts to a QFont; otherwise the header's font is
    // used.
    option.fontMetrics = QFontMetrics(
        font.isValid() && font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration =
        model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = qvariant_cast<QIcon>(decoration);
    if (option.icon.isNull())
        option.icon = qvariant_cast<QPixmap>(decoration);
    // SortDown is set only so that the measure keeps room for the indicator.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

void UseListHeader(QTreeView* view) {
    const QHeaderView* own = view->header();
    auto* header = new ListHeader(view);
    header->setSectionsMovable(own->sectionsMovable());
    header->setFirstSectionMovable(own->isFirstSectionMovable());
    header->setStretchLastSection(own->stretchLastSection());
    header->setDefaultAlignment(own->defaultAlignment());
    header->setHighlightSections(own->highlightSections());
    header->setSectionsClickable(own->sectionsClickable());
    view->setHeader(header);
}
