#pragma once

#include "db/AccessDb.h"
#include "settings/SystemParamPage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The system settings page shown on a connection, with the controls its tests look at.
struct ShownSystemParamPage {
    void ShowPage(CAccessDb& connection) {
        page = std::make_unique<CSystemParamPage>(&changed, &connection);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        folder = page->findChild<QLineEdit*>("m_editFolder");
        labelsPerRow = page->findChild<QComboBox*>("m_comboLabelsPerRow");
    }

    int changed = 0;
    std::unique_ptr<CSystemParamPage> page;
    QLineEdit* folder = nullptr;
    QComboBox* labelsPerRow = nullptr;
};
