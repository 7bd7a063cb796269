#pragma once

#include "settings/NameListPage.h"

// The photo packages the studio sells (table 套系名称), the editor's package choices.
class CPackagePage final : public CNameListPage {
    Q_OBJECT
  public:
    CPackagePage(int* pChanged, CAccessDb* pDb, QWidget* parent = nullptr);
};
