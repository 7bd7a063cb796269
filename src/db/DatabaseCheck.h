#pragma once

#include <QString>

// True when the file opens with the password and holds the program's five tables: a customer
// database, its mirror or a backup of it. Shows nothing; the caller says what a refusal means.
bool IsCustomerDatabase(const QString& path, const QString& password);
