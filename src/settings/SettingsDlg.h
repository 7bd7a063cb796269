#pragma once

#include <QDialog>

#include <array>

class CAccessDb;
class CFollowUpPage;
class CPackagePage;
class CReceptionistPage;
class CSystemParamPage;
class CUserPage;
class QTabWidget;

// The settings dialog "系统参数设置": the receptionist, package, user, system parameter and follow-up pages
// under one tab control. It stores nothing itself; it lends its pages the main window's connection
// and the caller's changed flag, which a page sets after a stored change so that the main window
// reloads once the dialog has closed.
class CSettingsDlg : public QDialog {
    Q_OBJECT
  public:
    enum Page { PAGE_RECEPTIONISTS = 0, PAGE_PACKAGES, PAGE_USERS, PAGE_SYSTEM, PAGE_FOLLOWUPS, PAGE_COUNT };
    // The page rectangle in the tab control, in pixels (tall enough for the system page with its
    // automatic backup group).
    static constexpr QRect kPageRect{2, 30, 310, 262};

    CSettingsDlg(int* pChanged, CAccessDb* pDb, QWidget* parent = nullptr);

    void SetInitialPage(int page) { m_initialPage = page; }
    // A page the user's role may not use has no tab.
    void HidePage(int page) { m_hiddenPages[size_t(page)] = true; }
    // Builds the pages and runs the dialog.
    int DoModal();
    // Builds the four pages hidden, each filled from the database; the changed flag starts from 0.
    void OnInitDialog();

    // Enter does nothing; Esc and the close box close the dialog.
    void accept() override {}

    // The page of a tab; nullptr for no tab.
    QWidget* Page(int index) const;
    QTabWidget* m_tab = nullptr;
    int m_pagesPlaced = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void ShowCurrentPage();
    void PlacePages();

    int* m_pChanged;
    CAccessDb* m_pDb;
    int m_initialPage = 0;
    std::array<bool, PAGE_COUNT> m_hiddenPages{};
    CReceptionistPage* m_receptionistPage = nullptr;
    CUserPage* m_userPage = nullptr;
    CSystemParamPage* m_systemParamPage = nullptr;
    CPackagePage* m_packagePage = nullptr;
    CFollowUpPage* m_followUpPage = nullptr;
};
