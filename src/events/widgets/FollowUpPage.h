#pragma once

#include "events/core/EventWindow.h"

#include <QWidget>

#include <vector>

class CAccessDb;
class QPushButton;
class QTableWidget;

// The settings page of the follow-ups: each a name and the days after the shoot it is due
// ("选片" after 14 days). Saved, the events tab lists them from its next reading on.
class CFollowUpPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxDays = 3650;

    // The flag and the connection belong to the settings dialog and the main window.
    CFollowUpPage(int* pChanged, CAccessDb* pDb, QWidget* parent = nullptr);

    void OnSave();

  private:
    void CreateControls();
    void Load();
    void AddRow(const FollowUpRule& rule);
    // The rules as typed; nothing, after saying why, when a line is not a rule.
    std::optional<std::vector<FollowUpRule>> TypedRules();

    int* m_pChanged;
    CAccessDb* m_pDb;
    QTableWidget* m_tableRules = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonSave = nullptr;
};
