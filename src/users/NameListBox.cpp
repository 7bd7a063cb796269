/*
 * Fills a single-selection list with names from a table through the connection, looks names up and
 * reports the selected row. Two free helpers make the page buttons and lay out a page around the
 * list.
 */
#include "users/NameListBox.h"

#include "db/AccessDb.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

NameListBox::NameListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int NameListBox::Fill(CAccessDb& db, const QString& table, const QString& column) {
    // Only a return of 1 counts as success. Any other value ends the fill with 0 before anything
    // is inserted.
    if (db.OpenRecordset("SELECT * FROM " + table) != 1)
        return 0;
    const int rows = db.GetRecordCount();
    for (int row = 0; row < rows; ++row, db.MoveNext()) {
        QString name;
        // A read failure partway returns 0, but the names inserted so far stay in the list.
        if (db.GetFieldText(column, name) != 1)
            return 0;
        // Inserting at row 0 reverses the order: rows A, B, C show as C, B, A.
        insertItem(0, name);
    }
    return 1;
}

bool NameListBox::Contains(const QString& name) const {
    for (int row = 0; row < count(); ++row)
        if (item(row)->text() == name)
            return true;
    return false;
}

int NameListBox::SelectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Single selection allows at most one selected item, so the first is the only one.
    return selected.isEmpty() ? -1 : row(selected.first());
}

QPushButton* NewPageButton(const QString& text, const char* name, QWidget* page) {
    auto* button = new QPushButton(text, page);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void ArrangeListPage(QWidget* page, const QString& groupCaption, NameListBox* list,
                     std::initializer_list<QWidget*> buttons) {
    auto* group = new QGroupBox(groupCaption, page);
    group->setObjectName("m_groupList");
    list->setParent(group);
    (new QVBoxLayout(group))->addWidget(list);
    auto* column = new QVBoxLayout;
    // Moves the buttons down by one line of the group's font, the height of its caption line.
    column->addSpacing(group->fontMetrics().height());
    for (QWidget* button : buttons)
        column->addWidget(button);
    column->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addLayout(column);
}
