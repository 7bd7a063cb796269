#pragma once

#include <QDateTime>
#include <QList>

// Which automatic backups a folder keeps, by the times they were taken: the ten newest whatever
// their age (so an evening's backup never replaces the morning's), the newest backup of each of
// the last seven days that have one, and the newest backup of each of the four weeks (Monday to
// Sunday) that have one before the week of the oldest of those days. Everything else may be
// removed. The result is in the order of `taken`.
QList<QDateTime> BackupsToKeep(const QList<QDateTime>& taken);

constexpr int kKeptDays = 7;
constexpr int kKeptWeeks = 4;
constexpr int kKeptLatest = 10;
