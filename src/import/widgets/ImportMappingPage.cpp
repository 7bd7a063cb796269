/*
 * Lists each header of the file's first row with that column's first value and a combo box
 * choosing the customer field it fills. initializePage rebuilds the table from the file page each
 * time the page is entered, preselecting the fields HeaderMapping::Map found. Mapping reads the
 * combo boxes back as one target per column in header order, with no value for "不导入", and the page
 * is complete once any column goes to a field.
 */
#include "import/widgets/ImportMappingPage.h"

#include "db/core/CustomerFields.h"
#include "import/widgets/ImportFilePage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The table's columns; each table row stands for one column of the file.
enum Column { kHeader, kFirstValue, kField };
}

ImportMappingPage::ImportMappingPage(const ImportFilePage& file, QWidget* parent)
    : QWizardPage(parent), m_file(file), m_columns(new QTableWidget(0, 3, this)) {
    setTitle("对应字段");
    setSubTitle("按标题找到的字段可以更改；选“不导入”的列不导入。");
    m_columns->setObjectName("m_columns");
    m_columns->setHorizontalHeaderLabels({"文件中的标题", "第一行的内容", "导入到字段"});
    m_columns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_columns->verticalHeader()->setVisible(false);
    m_columns->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_columns);
}

void ImportMappingPage::initializePage() {
    const Sheet& rows = m_file.File().rows;
    // value(0) gives an empty list for an empty sheet, which leaves the table with no rows.
    const QStringList headers = rows.value(0);
    const QList<HeaderMapping::Target> found = HeaderMapping::Map(headers);
    m_columns->setRowCount(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c) {
        m_columns->setItem(c, kHeader, new QTableWidgetItem(headers[c]));
        // value() yields an empty text when there is no data row or the first data row is shorter
        // than the header.
        m_columns->setItem(c, kFirstValue, new QTableWidgetItem(rows.value(1).value(c)));
        auto* field = new QComboBox(m_columns);
        field->setObjectName("m_field" + QString::number(c));
        field->addItem("不导入");
        // Fields stored as Key are not offered; each offered item carries the field's column
        // number as its data, which Mapping reads back, while "不导入" carries none.
        for (const CustomerFields::Field& f : CustomerFields::kFields)
            if (f.storedForm != CustomerFields::StoredForm::Key)
                field->addItem(QString::fromUtf8(f.caption), int(f.column));
        // findData answers -1 for a field not among the items, and index -1 leaves no item
        // selected, which Mapping treats as not imported.
        if (found[c])
            field->setCurrentIndex(field->findData(int(*found[c])));
        // Every change of choice lets the wizard ask isComplete again.
        connect(field, &QComboBox::currentIndexChanged, this, &ImportMappingPage::completeChanged);
        m_columns->setCellWidget(c, kField, field);
    }
    m_columns->resizeColumnsToContents();
}

bool ImportMappingPage::isComplete() const {
    const QList<HeaderMapping::Target> mapping = Mapping();
    return std::any_of(mapping.cbegin(), mapping.cend(), [](const auto& target) { return target.has_value(); });
}

QList<HeaderMapping::Target> ImportMappingPage::Mapping() const {
    QList<HeaderMapping::Target> mapping;
    for (int c = 0; c < m_columns->rowCount(); ++c) {
        // An item without data ("不导入", or no selection) gives an empty Target for that column.
        const QVariant field = static_cast<QComboBox*>(m_columns->cellWidget(c, kField))->currentData();
        mapping.append(field.isValid() ? HeaderMapping::Target(CustomerTable::ListColumn(field.toInt()))
                                       : HeaderMapping::Target());
    }
    return mapping;
}
