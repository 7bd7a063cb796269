#pragma once

#include "common/core/MessageService.h"
#include "db/core/DbError.h"

class CAccessDb;

// The window level's side of the connection layer's errors: the layer reports them as values,
// these are the message boxes the user sees for them.
namespace DbMessages {

// The message shown for `error`, with the program's name as caption and the exclamation icon.
Message For(const DbError& error);

// Shows each error `db` meets from now on as its message, at once, so it comes before whatever
// the caller's action shows next.
void ShowErrorsOf(CAccessDb& db);

} // namespace DbMessages
