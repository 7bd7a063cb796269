/*
 * Fills a read-only table, which selects whole rows, with the sign-in log once, at construction.
 * The connection is ensured, SignInLog reads its newest entries, and each entry becomes one row of
 * time, user, desk, action and a success word. The only button is Close, which rejects.
 */
#include "users/SignInLogDlg.h"

#include "db/AccessDb.h"
#include "roles/SignInLog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

SignInLogDlg::SignInLogDlg(CAccessDb& db, QWidget* parent) : QDialog(parent) {
    setWindowTitle("登录记录");
    m_tableLog = new QTableWidget(this);
    m_tableLog->setObjectName("m_tableLog");
    m_tableLog->setColumnCount(5);
    m_tableLog->setHorizontalHeaderLabels({"时间", "用户名", "计算机", "动作", "结果"});
    m_tableLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableLog->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tableLog);
    layout->addWidget(buttons);

    // A failed connection and a failed read both leave the optional empty, and value_or turns that
    // into an empty list, so the dialog then opens with zero rows instead of an error.
    const std::optional<QList<SignInLog::Entry>> entries =
        EnsureConnection(db) ? SignInLog(db).Newest() : std::nullopt;
    const QList<SignInLog::Entry> shown = entries.value_or(QList<SignInLog::Entry>{});
    m_tableLog->setRowCount(int(shown.size()));
    for (int row = 0; row < shown.size(); ++row) {
        const SignInLog::Entry& entry = shown[row];
        const QStringList texts = {entry.time, entry.user, entry.desk, entry.action,
                                   entry.success ? "成功" : "失败"};
        for (int column = 0; column < texts.size(); ++column)
            m_tableLog->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    m_tableLog->resizeColumnsToContents();
    resize(600, 400);
}
