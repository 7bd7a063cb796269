/*
 * A dialog around a SheetPicture. The picture holds the chosen start, and ShowStart recomputes the
 * text line each time StartChanged fires. After the dialog is accepted, Start reads the choice
 * back from the picture.
 */
#include "print/StartPositionDlg.h"

#include "print/SheetPicture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartPositionDlg::StartPositionDlg(const LabelSheet& sheet, int labels, QWidget* owner)
    : QDialog(owner), m_sheet(sheet), m_labels(labels), m_picture(new SheetPicture(sheet, this)),
      m_staticStart(new QLabel(this)) {
    setObjectName("StartPositionDlg");
    setWindowTitle("选择起始标签");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("请在标签纸上点击第一张空白标签：", this));
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_staticStart->setObjectName("m_staticStart");
    layout->addWidget(m_staticStart);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("预览", QDialogButtonBox::AcceptRole)->setObjectName("m_buttonPreview");
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_picture, &SheetPicture::StartChanged, this, &StartPositionDlg::ShowStart);
    // Called once here so that the text shows position 0, the picture's initial start, before any
    // click.
    ShowStart();
}

int StartPositionDlg::Start() const {
    return m_picture->Start();
}

void StartPositionDlg::ShowStart() {
    const int start = Start();
    // Only the page count is used, so any resolution gives the same result. For example, 30 labels
    // from position 20 on a 3×8 sheet end at position 49, which is page 2, so the job takes 3
    // pages.
    const int pages = LabelSheetGeometry(m_sheet, QSize(254, 254), start).PageCount(m_labels);
    m_staticStart->setText(QString("从第 %1 张标签（第 %2 行第 %3 列）开始，%4 张标签，共 %5 页")
                               .arg(start + 1)
                               .arg(start / m_sheet.columns + 1)
                               .arg(start % m_sheet.columns + 1)
                               .arg(m_labels)
                               .arg(pages));
}
