#pragma once

#include "common/widgets/DbMessages.h"
#include "db/AccessDb.h"

// A connection whose errors show as the program's messages, as those of the main window and the
// login do: for the tests of the windows.
class WindowDb final : public CAccessDb {
  public:
    WindowDb() { DbMessages::ShowErrorsOf(*this); }
};
