#pragma once

#include <QListWidget>

class CAccessDb;
class QPushButton;

// The list box of a settings page: the names of a table's rows, each new one at the top, so the
// rows show in the reverse of the order the database returns them. Names are compared exactly
// (letter case and blanks count).
class NameListBox final : public QListWidget {
    Q_OBJECT
  public:
    explicit NameListBox(QWidget* parent = nullptr);

    // Puts the `column` text of every row of `table` at the top in turn; 0 when the rows could not
    // be read (the connection has shown why).
    int Fill(CAccessDb& db, const QString& table, const QString& column);
    bool Contains(const QString& name) const;
    // The selected entry's row, or -1 when none is selected.
    int SelectedRow() const;
    QString SelectedName() const { return item(SelectedRow())->text(); }
};

// A button of a list page; Enter in the settings dialog never presses it.
QPushButton* NewPageButton(const QString& text, const char* name, QWidget* page);

// Arranges a list page: the list framed by a group box with the given caption, the buttons (and
// any other controls) in a column beside it.
void ArrangeListPage(QWidget* page, const QString& groupCaption, NameListBox* list,
                     std::initializer_list<QWidget*> buttons);
