#pragma once

// The SQLite API of SQLCipher, with the encryption functions declared.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
