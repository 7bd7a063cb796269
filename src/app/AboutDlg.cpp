/*
 * Builds the fixed-size about dialog. Both logo pictures are created and put in the same grid
 * cell, but only one is visible: the light one when a network key is present, the grey one
 * otherwise. The maker's text lines sit in the column beside the logo.
 */
#include "app/AboutDlg.h"

#include "app/Looks.h"
#include "common/core/StudioIdentity.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A label owned by `parent` that shows the pixmap at `resource`, with `name` as its object name.
QLabel* Picture(const QString& resource, const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap(resource));
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(bool networkKeyPresent, QWidget* parent)
    : QDialog(parent), m_logoLight(Picture(LogoPicture(true), "m_logoLight", this)),
      m_logoGrey(Picture(LogoPicture(false), "m_logoGrey", this)) {
    setWindowTitle("关于 Lumestra");
    m_logoLight->setVisible(networkKeyPresent);
    m_logoGrey->setVisible(!networkKeyPresent);

    auto* ok = new QPushButton("确定", this);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(16);
    grid->addWidget(new QLabel("Lumestra系统", this), 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(StudioIdentity::Maker() + " 设计制作", this), 1, 0, 1, 2, Qt::AlignHCenter);
    // Both logos span rows 2–3 of column 0 in the same cell; the visibility set above leaves
    // exactly one of them showing.
    grid->addWidget(m_logoLight, 2, 0, 2, 1);
    grid->addWidget(m_logoGrey, 2, 0, 2, 1);
    grid->addWidget(new QLabel("客服电话：" + StudioIdentity::Phone(), this), 2, 1);
    grid->addWidget(new QLabel("网址：" + StudioIdentity::Website() + "\n邮箱：" + StudioIdentity::Email() +
                                   "\n地址：" + StudioIdentity::Address(),
                               this),
                    3, 1);
    grid->addWidget(ok, 4, 1, Qt::AlignRight);
    // The size is fixed at the size hint, enlarged to at least 360×300 where the hint is smaller
    // in either dimension.
    setFixedSize(sizeHint().expandedTo(QSize(360, 300)));
}
