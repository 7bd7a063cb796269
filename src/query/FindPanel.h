#pragma once

#include "query/QueryCondition.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class CAccessDb;
class CRecordList;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
struct QueryStatement;

// The query panel on the main window's second tab: finds customer records by a keyword in one
// of fifteen fields within a range of shoot dates (or of any date), or within the previous
// results, or by one of three quick queries, and fills the record list with what it found.
class CFindPanel : public QWidget {
    Q_OBJECT
  public:
    // Where the panel learns today's date.
    using Clock = std::function<QDate()>;

    // The list and the connection are the main window's, lent for the panel's life.
    CFindPanel(CRecordList* list, CAccessDb* db, QWidget* parent = nullptr,
               Clock clock = &QDate::currentDate);

    // Allows or refuses searching within the results; refusing also unticks it, enables the
    // date pickers and forgets the conditions.
    void EnableWithinResults(bool enable);
    // Leaves a field out of the fields a query may look in.
    void LeaveOutField(const QString& caption);

    // The conditions of the last query, which a search within its results builds on.
    const QList<QueryCondition>& Conditions() const { return m_conditions; }
    // The list filling dialog's pause before its first step (benchmarks leave it out).
    void SetFillStartDelay(int ms) { m_fillStartDelay = ms; }

  private:
    void CreateControls();
    void OnInitDialog();
    void OnQuery();
    void OnRecentCustomers();
    void OnTodayWedding();
    void OnTodayBirthday();
    void ShowDateRangeState();
    void RunQuickQuery(const QueryStatement& statement, const QList<QueryCondition>& conditions);
    void ShowResults();
    QString MakeTodayPattern() const;

    CRecordList* m_pList;
    CAccessDb* m_pDb;
    Clock m_clock;
    int m_fillStartDelay;
    QList<QueryCondition> m_conditions;

    QLineEdit* m_editKeyword = nullptr;
    QComboBox* m_comboField = nullptr;
    QDateEdit* m_dtFrom = nullptr;
    QDateEdit* m_dtTo = nullptr;
    QCheckBox* m_chkAnyDate = nullptr;
    QCheckBox* m_chkWithin = nullptr;
    QPushButton* m_buttonQuery = nullptr;
    QPushButton* m_buttonRecent = nullptr;
    QPushButton* m_buttonTodayWedding = nullptr;
    QPushButton* m_buttonTodayBirthday = nullptr;
};
