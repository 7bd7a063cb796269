/*
 * Turns customer-record changes into parsed insert statements for the history and trash tables,
 * stamped with the recorder's clock, user and desk. BeginStep and EndStep keep a depth count, so
 * only the outermost pair sets and clears the step id and action that HistoryRows writes.
 * HistoryStep ties one such pair to an object's lifetime.
 */
#include "history/core/ChangeRecorder.h"

#include "db/core/SideTables.h"
#include "db/core/StatementParser.h"

#include <QUuid>

QList<FieldChange> FieldDifferences(const QStringList& names, const QStringList& oldValues,
                                    const QStringList& newValues) {
    QList<FieldChange> changes;
    // Value lists shorter than names read as empty texts past their end.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (oldValues.value(i) != newValues.value(i))
            changes.append({names[i], oldValues.value(i), newValues.value(i)});
    return changes;
}

ChangeRecorder::ChangeRecorder(Clock clock) : m_clock(std::move(clock)) {}

void ChangeRecorder::SetAuthor(const QString& user, const QString& desk) {
    m_user = user;
    m_desk = desk;
}

void ChangeRecorder::BeginStep(const QString& action) {
    // Only the outermost call makes the id and action; inner calls just count.
    if (m_stepDepth++ > 0)
        return;
    m_stepId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_stepAction = action;
}

void ChangeRecorder::EndStep() {
    // An EndStep with no BeginStep open is ignored at depth zero.
    if (m_stepDepth == 0 || --m_stepDepth > 0)
        return;
    m_stepId.clear();
    m_stepAction.clear();
}

QString ChangeRecorder::TimeText() const {
    return m_clock().toString(SideTables::kTimeFormat);
}

std::optional<Sql::Statement> ChangeRecorder::HistoryRows(std::int64_t record, const QString& action,
                                                          const QList<FieldChange>& changes) const {
    if (changes.isEmpty())
        return std::nullopt;
    // Outside a step, each call gets a fresh id, so its rows form a step of their own.
    const QString step = m_stepId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : m_stepId;
    const QString rowAction = m_stepId.isEmpty() ? action : m_stepAction;
    const QString time = TimeText();
    const QStringList columns = HistoryTable::WrittenColumns();
    const QString row = "(" + QStringList(columns.size(), "?").join(", ") + ")";
    QStringList rows;
    QStringList values;
    for (const FieldChange& change : changes) {
        rows.append(row);
        // These nine values per change must match WrittenColumns in order and count. Two changes
        // give two placeholder groups and 18 values.
        values << time << m_user << m_desk << QString::number(record) << change.field << change.oldText
               << change.newText << rowAction << step;
    }
    return Parsed("INSERT INTO " + HistoryTable::kTable + " (" + columns.join(", ") + ") VALUES " +
                      rows.join(", "),
                  values);
}

std::optional<Sql::Statement> ChangeRecorder::TrashRow(const QStringList& names,
                                                       const QStringList& values) const {
    const QStringList columns =
        names + QStringList{TrashTable::kDeletedAt, TrashTable::kUser, TrashTable::kDesk};
    // `values` must line up with `names`; the time, user and desk follow them, as the three added
    // columns do.
    return Parsed("INSERT INTO " + TrashTable::kTable + " (" + columns.join(", ") + ") VALUES (" +
                      QStringList(columns.size(), "?").join(", ") + ")",
                  values + QStringList{TimeText(), m_user, m_desk});
}

std::optional<Sql::Statement> ChangeRecorder::Parsed(const QString& text, const QStringList& values) {
    QString refusal;
    // The refusal text is dropped here.
    return StatementParser::Parse(text, values, &refusal);
}

HistoryStep::HistoryStep(ChangeRecorder& recorder, const QString& action) : m_recorder(recorder) {
    m_recorder.BeginStep(action);
}

HistoryStep::~HistoryStep() {
    m_recorder.EndStep();
}
