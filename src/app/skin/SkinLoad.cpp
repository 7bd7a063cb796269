// The skin plugin: Lumestra's second look, a grey style sheet, loaded at run time from the
// program folder by the program's start-up when the user's configuration folder is missing.
// The program finds the two functions below by name.

#include "app/LookPalette.h"

#include <QApplication>
#include <QThread>

namespace {

// The only skin LoadSkin accepts. The name it is given must match byte for byte, case included,
// with no folder in front.
const char* const GreySkinName = "xp_zbj.skin";

// Qt style sheet for the whole application. It styles dialogs, the menu bar and menus, tabs,
// table, list and tree views with their headers, and push buttons. It also covers edit, date, spin
// and combo boxes, progress bars, group boxes, check and radio buttons, and scroll bars. The combo
// and spin arrows are images under :/skin/ in the program's resources, so they draw only where
// those images are found. The scroll bars' add-line and sub-line are sized to zero, which leaves
// them without arrow buttons. The selection colours on QWidget reach every widget that has no rule
// of its own.
const char* const GreySheet = R"(
QDialog {
    background-color: #d9dadc;
    color: #23272c;
}

QWidget {
    selection-background-color: #56606b;
    selection-color: #ffffff;
}

QToolTip {
    background-color: #f1f2f3;
    color: #23272c;
    border: 1px solid #8d9297;
    padding: 3px;
}

QMenuBar {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #e4e5e7, stop: 1 #c4c7cb);
    border-bottom: 1px solid #9ea3a8;
    padding: 2px;
}

QMenuBar::item {
    background: transparent;
    padding: 4px 10px;
    border-radius: 3px;
}

QMenuBar::item:selected {
    background-color: #b3b8be;
}

QMenuBar::item:pressed {
    background-color: #56606b;
    color: #ffffff;
}

QMenu {
    background-color: #eceded;
    border: 1px solid #8d9297;
    padding: 4px 0;
}

QMenu::item {
    padding: 5px 28px 5px 22px;
}

QMenu::item:selected {
    background-color: #56606b;
    color: #ffffff;
}

QMenu::item:disabled {
    color: #9a9ea3;
}

QMenu::separator {
    height: 1px;
    background: #b9bcc0;
    margin: 4px 10px;
}

QTabWidget::pane {
    background-color: #e6e7e8;
    border: 1px solid #979ca2;
    border-radius: 3px;
    top: -1px;
}

QTabBar::tab {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #d3d5d8, stop: 1 #b7bbc0);
    color: #3c4248;
    border: 1px solid #979ca2;
    border-bottom: none;
    border-top-left-radius: 3px;
    border-top-right-radius: 3px;
    padding: 5px 16px;
    margin-right: 2px;
}

QTabBar::tab:selected {
    background-color: #e6e7e8;
    color: #1c2024;
    border-top: 2px solid #56606b;
}

QTabBar::tab:hover:!selected {
    background-color: #c9ccd0;
}

QTableView, QListView, QTreeView {
    background-color: #f4f4f5;
    alternate-background-color: #e9eaeb;
    border: 1px solid #979ca2;
    gridline-color: #d3d5d8;
    selection-background-color: #56606b;
    selection-color: #ffffff;
}

QHeaderView::section {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #e1e2e4, stop: 1 #c2c5c9);
    color: #2b3036;
    border: none;
    border-right: 1px solid #a9adb2;
    border-bottom: 1px solid #8d9297;
    padding: 4px 6px;
}

QHeaderView::section:hover {
    background-color: #cfd2d6;
}

QTableCornerButton::section {
    background-color: #c2c5c9;
    border: none;
    border-bottom: 1px solid #8d9297;
}

QPushButton {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #eeeff0, stop: 1 #c9ccd0);
    color: #23272c;
    border: 1px solid #8d9297;
    border-radius: 3px;
    padding: 4px 14px;
    min-width: 56px;
}

QPushButton:hover {
    border-color: #56606b;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f6f7, stop: 1 #d5d8db);
}

QPushButton:pressed {
    background-color: #b3b8be;
}

QPushButton:default, QPushButton:focus {
    border-color: #4c5560;
}

QPushButton:disabled {
    color: #9a9ea3;
    background-color: #dcdddf;
    border-color: #b9bcc0;
}

QLineEdit, QDateEdit, QDateTimeEdit, QSpinBox, QTextEdit, QPlainTextEdit {
    background-color: #fafafa;
    color: #23272c;
    border: 1px solid #979ca2;
    border-radius: 2px;
    padding: 1px 2px;
}

QLineEdit:focus, QDateEdit:focus, QDateTimeEdit:focus, QSpinBox:focus, QTextEdit:focus,
QPlainTextEdit:focus {
    border-color: #4c5560;
}

QLineEdit:disabled, QLineEdit:read-only, QDateEdit:disabled, QTextEdit:disabled {
    background-color: #e2e3e5;
    color: #7b8086;
}

QComboBox {
    background-color: #fafafa;
    color: #23272c;
    border: 1px solid #979ca2;
    border-radius: 2px;
    padding: 2px 22px 2px 5px;
}

QComboBox:focus, QComboBox:on {
    border-color: #4c5560;
}

QComboBox:disabled {
    background-color: #e2e3e5;
    color: #7b8086;
}

QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 18px;
    border-left: 1px solid #c4c7cb;
}

QComboBox::down-arrow {
    image: url(:/skin/arrow_down_grey.png);
    width: 10px;
    height: 6px;
}

QSpinBox {
    padding-right: 17px;
}

QSpinBox::up-button, QSpinBox::down-button {
    subcontrol-origin: border;
    width: 16px;
    border-left: 1px solid #c4c7cb;
}

QSpinBox::up-button {
    subcontrol-position: top right;
}

QSpinBox::down-button {
    subcontrol-position: bottom right;
}

QSpinBox::up-arrow {
    image: url(:/skin/arrow_up_grey.png);
    width: 8px;
    height: 5px;
}

QSpinBox::down-arrow {
    image: url(:/skin/arrow_down_grey.png);
    width: 8px;
    height: 5px;
}

QComboBox QAbstractItemView {
    background-color: #fafafa;
    border: 1px solid #979ca2;
    selection-background-color: #56606b;
    selection-color: #ffffff;
}

QProgressBar {
    background-color: #e2e3e5;
    border: 1px solid #979ca2;
    border-radius: 3px;
    color: #23272c;
    text-align: center;
    min-height: 14px;
}

QProgressBar::chunk {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #7d8792, stop: 1 #b0b7bf);
    border-radius: 2px;
}

QGroupBox {
    border: 1px solid #a9adb2;
    border-radius: 4px;
    margin-top: 12px;
    padding-top: 6px;
}

QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 4px;
    color: #2b3036;
}

QCheckBox, QRadioButton {
    spacing: 6px;
    color: #23272c;
}

QCheckBox:disabled, QRadioButton:disabled {
    color: #9a9ea3;
}

QScrollBar:vertical, QScrollBar:horizontal {
    background: #d3d5d8;
    border: none;
}

QScrollBar:vertical {
    width: 12px;
}

QScrollBar:horizontal {
    height: 12px;
}

QScrollBar::handle {
    background: #9ea3a8;
    border-radius: 4px;
    margin: 2px;
}

QScrollBar::handle:vertical {
    min-height: 24px;
}

QScrollBar::handle:horizontal {
    min-width: 24px;
}

QScrollBar::handle:hover {
    background: #7f858c;
}

QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
}

QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}
)";

// The colours of the grey sheet, for the palette that goes with it.
const LookColours GreyColours{QColor(0xd9, 0xda, 0xdc), QColor(0x23, 0x27, 0x2c), QColor(0xf4, 0xf4, 0xf5),
                              QColor(0xe9, 0xea, 0xeb), QColor(0xc9, 0xcc, 0xd0), QColor(0x56, 0x60, 0x6b),
                              QColor(0x7b, 0x80, 0x86), QColor(0xf1, 0xf2, 0xf3)};

// The interface thread the program introduced itself with; a style sheet may only be set there.
Qt::HANDLE g_interfaceThread = nullptr;

} // namespace

// The program must call this before LoadSkin, passing the id of its interface thread. A later call
// replaces the stored id, and an id of 0 leaves LoadSkin refusing every call.
extern "C" Q_DECL_EXPORT void InitSkinLoad(unsigned long threadId) {
    // The id goes through quintptr into a Qt::HANDLE so that LoadSkin can compare it directly with
    // QThread::currentThreadId().
    g_interfaceThread = reinterpret_cast<Qt::HANDLE>(static_cast<quintptr>(threadId));
}

// Applies the named skin to the running application: 1 when applied, 0 for a skin this
// plugin does not know, no application, or a call before InitSkinLoad or from another thread.
extern "C" Q_DECL_EXPORT int LoadSkin(const char* skinFile) {
    // qobject_cast gives null when there is no application, or when there is only a
    // QCoreApplication, which has no widgets to style.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The null check comes before the comparison, so a null name never reaches it. Any other name,
    // for example the same name in capitals, returns 0 and changes nothing.
    if (!app || !skinFile || qstrcmp(skinFile, GreySkinName) != 0)
        return 0;
    // A null stored id means InitSkinLoad has not run. Both checks come before any change, so a
    // refused call leaves neither the palette nor the sheet touched.
    if (!g_interfaceThread || g_interfaceThread != QThread::currentThreadId())
        return 0;
    // The palette is built from the same colours as the sheet, so the parts its rules do not reach
    // still draw in matching colours.
    QApplication::setPalette(LookPalette(GreyColours));
    // The sheet holds only ASCII, so reading it as Latin-1 keeps every character. Setting it
    // replaces any sheet the application had and restyles the widgets that already exist.
    app->setStyleSheet(QString::fromLatin1(GreySheet));
    // 1 tells the caller that both the palette and the sheet are now in place.
    return 1;
}
