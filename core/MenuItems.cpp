#include "core/MenuItems.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace {

const char* const TickProperty = "quorvanelTick";

struct Registry {
    QPointer<QObject> owner; // parent of items no window has adopted yet
    QHash<QString, QPointer<QAction>> items;
};

Registry& Items() {
    static Registry registry;
    return registry;
}

QObject* Owner() {
    Registry& registry = Items();
    if (!registry.owner)
        registry.owner = new QObject(QCoreApplication::instance());
    return registry.owner;
}

QAction* CreateItem(const QString& name) {
    auto* item = new QAction(Owner());
    item->setObjectName(name);
    // A click toggles a checkable action by itself; putting the tick back keeps it equal to
    // the setting, which only the setting's setter changes.
    QObject::connect(item, &QAction::triggered, item,
                     [item] { item->setChecked(item->property(TickProperty).toBool()); });
    return item;
}

} // namespace

QAction* MenuItem(const QString& name) {
    QPointer<QAction>& item = Items().items[name];
    if (!item)
        item = CreateItem(name);
    return item;
}

void SetMenuTick(const QString& name, bool on) {
    QAction* item = MenuItem(name);
    item->setCheckable(true);
    item->setProperty(TickProperty, on);
    item->setChecked(on);
}

bool MenuTick(const QString& name) {
    return MenuItem(name)->isChecked();
}

void SetMenuEnabled(const QString& name, bool on) {
    MenuItem(name)->setEnabled(on);
}

void ResetMenuItems() {
    Registry& registry = Items();
    for (const QPointer<QAction>& item : std::as_const(registry.items))
        delete item.data();
    registry.items.clear();
}
