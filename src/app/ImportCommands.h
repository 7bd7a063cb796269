#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AutoBackup;
class CAccessDb;
class CRecordPanel;
class QWidget;

// The import as the main window offers it: "导入客户资料..." (the wizard, after a restore point
// "导入前") and "撤销导入" of the last import, each followed by `reload` (list, search, editor).
class ImportCommands : public QObject {
    Q_OBJECT
  public:
    ImportCommands(CAccessDb& db, CRecordPanel* panel, AutoBackup* backups, std::function<void()> reload,
                   QWidget* window);

    void Import();
    void UndoImport();

  private:
    CAccessDb& m_db;
    QPointer<CRecordPanel> m_panel;
    AutoBackup* m_backups;
    std::function<void()> m_reload;
    QWidget* m_window;
};
