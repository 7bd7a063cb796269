/*
 * Settings dialog setup, run when DoModal calls OnInitDialog before exec. Five tabs hold empty
 * widgets, while the real pages are children of the tab control laid over them. Only the current
 * tab's page is shown. The pages get their rectangle on the first paint and again after each move,
 * and nothing places them before that paint.
 */
#include "settings/SettingsDlg.h"

#include "events/widgets/FollowUpPage.h"
#include "settings/PackagePage.h"
#include "settings/ReceptionistPage.h"
#include "settings/SystemParamPage.h"
#include "users/UserPage.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kMargin = 7;

} // namespace

CSettingsDlg::CSettingsDlg(int* pChanged, CAccessDb* pDb, QWidget* parent)
    : QDialog(parent), m_pChanged(pChanged), m_pDb(pDb) {
    setObjectName("CSettingsDlg");
    setWindowTitle("系统参数设置");
    m_tab = new QTabWidget(this);
    m_tab->setObjectName("m_tab");
}

int CSettingsDlg::DoModal() {
    OnInitDialog();
    return exec();
}

// The pages are built hidden, each opening the connection if it is closed and filling its
// controls; the first paint shows the page of the selected tab.
void CSettingsDlg::OnInitDialog() {
    // The captions must follow the Page enum's order, since a tab's index is what Page maps to a
    // page.
    for (const char* caption : {"接待小姐", "套系名称", "用户管理", "系统参数", "跟进提醒"})
        m_tab->addTab(new QWidget, caption);
    // Wide enough for the page and for all the tabs in the look's font.
    const QSize tabSize(std::max(kPageRect.right() + 5, m_tab->tabBar()->sizeHint().width() + 4),
                        kPageRect.bottom() + 5);
    // kPageRect's right edge is 2 + 310 - 1 = 311 and its bottom is 30 + 262 - 1 = 291. The tab
    // control is therefore at least 316 by 296, and the dialog adds 7 on each side, making it 330
    // by 310.
    m_tab->setGeometry(QRect(QPoint(kMargin, kMargin), tabSize));
    setFixedSize(tabSize + QSize(2 * kMargin, 2 * kMargin));
    for (int i = 0; i < PAGE_COUNT; ++i)
        m_tab->setTabVisible(i, !m_hiddenPages[size_t(i)]);
    m_tab->setCurrentIndex(m_initialPage);
    *m_pChanged = 0;
    m_receptionistPage = new CReceptionistPage(m_pChanged, m_pDb, m_tab);
    m_userPage = new CUserPage(m_pChanged, m_pDb, m_tab);
    m_systemParamPage = new CSystemParamPage(m_pChanged, m_pDb, m_tab);
    m_packagePage = new CPackagePage(m_pChanged, m_pDb, m_tab);
    m_followUpPage = new CFollowUpPage(m_pChanged, m_pDb, m_tab);
    // All five pages exist from here on, so Page(i) is not null in these loops.
    for (int i = 0; i < PAGE_COUNT; ++i)
        Page(i)->hide();
    // The signal is connected after the current index is set, so that first switch shows no page;
    // the first paint does.
    connect(m_tab, &QTabWidget::currentChanged, this, &CSettingsDlg::ShowCurrentPage);
}

QWidget* CSettingsDlg::Page(int index) const {
    switch (index) {
    case PAGE_RECEPTIONISTS:
        return m_receptionistPage;
    case PAGE_PACKAGES:
        return m_packagePage;
    case PAGE_USERS:
        return m_userPage;
    case PAGE_SYSTEM:
        return m_systemParamPage;
    case PAGE_FOLLOWUPS:
        return m_followUpPage;
    default:
        return nullptr;
    }
}

void CSettingsDlg::ShowCurrentPage() {
    for (int i = 0; i < PAGE_COUNT; ++i)
        Page(i)->hide();
    if (QWidget* page = Page(m_tab->currentIndex())) {
        page->show();
        page->raise();
    }
}

void CSettingsDlg::PlacePages() {
    // Moves before the first paint place nothing.
    if (!m_pagesPlaced)
        return;
    for (int i = 0; i < PAGE_COUNT; ++i)
        Page(i)->setGeometry(kPageRect);
}

void CSettingsDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_pagesPlaced)
        return;
    ShowCurrentPage();
    // The flag is set before PlacePages, which returns at once while it is 0.
    m_pagesPlaced = 1;
    PlacePages();
}

void CSettingsDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    PlacePages();
}
