#pragma once

#include "settings/NameListPage.h"

// The receptionists of the studio (table 接待小姐), the editor's receptionist choices.
class CReceptionistPage final : public CNameListPage {
    Q_OBJECT
  public:
    CReceptionistPage(int* pChanged, CAccessDb* pDb, QWidget* parent = nullptr);
};
