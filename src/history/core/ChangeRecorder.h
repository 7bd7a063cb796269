#pragma once

#include "db/core/Statement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// One field of a customer record as a change found it and left it.
struct FieldChange {
    QString field;
    QString oldText;
    QString newText;
    bool operator==(const FieldChange&) const = default;
};

// What kind of change a history row records.
namespace HistoryActions {
inline const QString kEdit = QStringLiteral("修改");
inline const QString kInsert = QStringLiteral("新增");
inline const QString kDelete = QStringLiteral("删除");
inline const QString kPutBack = QStringLiteral("恢复");
inline const QString kMerge = QStringLiteral("合并");
inline const QString kImport = QStringLiteral("导入");
inline const QString kUndoImport = QStringLiteral("撤销导入");
} // namespace HistoryActions

// The fields whose texts differ, in the order of `names`.
QList<FieldChange> FieldDifferences(const QStringList& names, const QStringList& oldValues,
                                    const QStringList& newValues);

// Writes down who changes a customer record, when, and as part of which step: the connection
// layer hands it every change it writes and runs the statements it returns beside the change, in
// the same transaction. A step groups many changes (an import, a merge, a delete of many records)
// under one id and one action, so that the whole step can be looked up and put back together;
// a change made outside any step is a step of its own.
class ChangeRecorder {
  public:
    using Clock = std::function<QDateTime()>;

    explicit ChangeRecorder(Clock clock = &QDateTime::currentDateTime);

    void SetAuthor(const QString& user, const QString& desk);
    const QString& User() const { return m_user; }
    const QString& Desk() const { return m_desk; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime Now() const { return m_clock(); }

    // Steps nest: an inner one joins the outer one, whose action wins.
    void BeginStep(const QString& action);
    void EndStep();
    // The id of the step being made; empty outside one.
    const QString& StepId() const { return m_stepId; }

    // The statement that records `changes` of record `record` (the step's action where one is
    // being made, else `action`); nothing when the list is empty.
    std::optional<Sql::Statement> HistoryRows(std::int64_t record, const QString& action,
                                              const QList<FieldChange>& changes) const;
    // The statement that keeps a deleted record (its 列表 fields by name) in the trash.
    std::optional<Sql::Statement> TrashRow(const QStringList& names, const QStringList& values) const;

  private:
    static std::optional<Sql::Statement> Parsed(const QString& text, const QStringList& values);
    QString TimeText() const;

    Clock m_clock;
    QString m_user;
    QString m_desk;
    QString m_stepId;
    QString m_stepAction;
    int m_stepDepth = 0;
};

// A step of many changes for as long as the object lives.
class HistoryStep {
  public:
    HistoryStep(ChangeRecorder& recorder, const QString& action);
    ~HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

  private:
    ChangeRecorder& m_recorder;
};
