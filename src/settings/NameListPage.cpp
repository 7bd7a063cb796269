/*
 * The shared name list page, which lists one table's names and adds, renames and deletes them. The
 * constructor builds the list and three buttons, wires them and fills the list. Each button writes
 * the database before it touches the list, and every database step starts with EnsureConnection
 * and goes on only when it returns 1. A stored change sets the caller's flag through m_pChanged,
 * and rename and delete find their row by name through OpenRowsNamed.
 */
#include "settings/NameListPage.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "users/NameListBox.h"
#include "users/NamePasswordDlg.h"

#include <QPushButton>

CNameListPage::CNameListPage(const NameListTexts& texts, int* pChanged, CAccessDb* pDb, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_pChanged(pChanged), m_pDb(pDb) {
    m_listNames = new NameListBox(this);
    m_listNames->setObjectName("m_listNames");
    m_buttonAdd = NewPageButton(m_texts.addButton, "m_buttonAdd", this);
    m_buttonRename = NewPageButton("更改名字", "m_buttonRename", this);
    m_buttonDelete = NewPageButton(m_texts.deleteButton, "m_buttonDelete", this);
    ArrangeListPage(this, m_texts.groupCaption, m_listNames, {m_buttonAdd, m_buttonRename, m_buttonDelete});
    connect(m_buttonAdd, &QPushButton::clicked, this, &CNameListPage::OnOK);
    connect(m_buttonRename, &QPushButton::clicked, this, &CNameListPage::OnRename);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CNameListPage::OnDelete);
    // The list is filled once, at construction; when the connection fails it stays empty.
    OnInitDialog();
}

void CNameListPage::OnInitDialog() {
    if (EnsureConnection() == 1)
        m_listNames->Fill(*m_pDb, m_texts.names.table, m_texts.names.nameColumn);
}

int CNameListPage::EnsureConnection() {
    return ::EnsureConnection(*m_pDb);
}

// The list and the flag change only after the database took the change; an engine error has
// been shown by the connection.
void CNameListPage::OnOK() {
    CNamePasswordDlg prompt(m_texts.promptLabel, "", m_texts.addCaption, "添加", 1, this);
    // Only a name already listed shows the prompt again. Any other answer ends after one try, so a
    // failed write closes the prompt with the list unchanged.
    while (prompt.DoModal() == QDialog::Accepted) {
        const QString name = prompt.m_result1;
        if (m_listNames->Contains(name)) {
            Inform(m_texts.addDuplicate);
            continue;
        }
        // The && chain stops at the first step that does not return 1, leaving the list and the
        // flag as they were.
        if (EnsureConnection() == 1 && m_pDb->OpenRecordset(m_texts.names.SelectAll()) == 1 &&
            m_pDb->AddNewRecord({m_texts.names.nameColumn}, {name}) == 1) {
            m_listNames->insertItem(0, name);
            *m_pChanged = 1;
        }
        return;
    }
}

void CNameListPage::OnRename() {
    const int row = m_listNames->SelectedRow();
    if (row < 0) {
        Inform(m_texts.renameNoneSelected);
        return;
    }
    const QString oldName = m_listNames->item(row)->text();
    CNamePasswordDlg prompt(m_texts.promptLabel, "", m_texts.renameCaption, "重命名", 1, this);
    prompt.m_initial1 = oldName;
    while (prompt.DoModal() == QDialog::Accepted) {
        const QString name = prompt.m_result1;
        // The old name is still listed, so keeping it unchanged is refused as taken too.
        if (m_listNames->Contains(name)) {
            Inform("此名已经被站用，未被重命名！");
            continue;
        }
        // The first row with the old name is the current one.
        if (OpenRowsNamed(oldName) == 1 && m_pDb->UpdateRecord({m_texts.names.nameColumn}, {name}) == 1) {
            // The renamed entry leaves its row and goes to the top, like an added one.
            delete m_listNames->takeItem(row);
            m_listNames->insertItem(0, name);
            *m_pChanged = 1;
        }
        return;
    }
}

void CNameListPage::OnDelete() {
    const int row = m_listNames->SelectedRow();
    if (row < 0) {
        Inform(m_texts.deleteNoneSelected);
        return;
    }
    // The last remaining name cannot be deleted.
    if (m_listNames->count() < 2) {
        Inform(m_texts.deleteLast);
        return;
    }
    if (!MessageService::Confirm(this, m_texts.deleteQuestion, "确认删除"))
        return;
    long id = -1;
    if (LookUpId(m_listNames->item(row)->text(), id) != 1 ||
        m_pDb->Execute(m_texts.names.DeleteById(), {QString::number(id)}) != 1)
        return;
    *m_pChanged = 1;
    // The row goes only after both the lookup and the database delete returned 1.
    delete m_listNames->takeItem(row);
}

int CNameListPage::LookUpId(const QString& name, long& id) {
    id = -1;
    if (OpenRowsNamed(name) != 1)
        return 0;
    // Only the first row's id is read. With no row the id stays -1 and the result is still 1.
    if (m_pDb->GetRecordCount() > 0)
        id = m_pDb->GetFieldInt(NameTable::kIdColumn);
    return 1;
}

int CNameListPage::OpenRowsNamed(const QString& name) {
    // When the connection fails nothing is opened and the result is 0.
    return EnsureConnection() == 1 ? m_pDb->OpenRecordset(m_texts.names.SelectNamed(), {name}) : 0;
}

void CNameListPage::Inform(const QString& text) {
    MessageService::Inform(this, text, ProgramInfo::ProgramName());
}
