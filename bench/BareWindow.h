// The bare window that start-up is set against: a text pane, a list and a combo box.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

inline void BuildBareWindow(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QTextEdit);
    layout->addWidget(new QListWidget);
    layout->addWidget(new QComboBox);
}
