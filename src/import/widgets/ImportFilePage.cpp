/*
 * Reads the chosen file through SheetFile and shows its first rows in a table under the file's
 * header row, offering the encoding choice only for a text file. Browse sets the path and reads it
 * with an empty encoding; picking another encoding reads the same path again under that name. Each
 * read replaces m_file, rewrites the problem line and the preview, and emits completeChanged so
 * the wizard asks isComplete again. The page is complete only with no read error and at least one
 * row beyond the header.
 */
#include "import/widgets/ImportFilePage.h"

#include "common/widgets/FileChoice.h"
#include "import/core/TextDecoding.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {
// At most this many data rows, below the header, appear in the preview.
constexpr int kPreviewRows = 8;
}

ImportFilePage::ImportFilePage(QWidget* parent)
    : QWizardPage(parent), m_path(new QLineEdit(this)), m_encoding(new QComboBox(this)),
      m_problem(new QLabel(this)), m_preview(new QTableWidget(this)) {
    setTitle("选择文件");
    setSubTitle("Excel 工作簿 (.xlsx) 或 CSV/文本文件 (.csv .txt)，第一行为标题。");
    m_path->setObjectName("m_path");
    m_path->setReadOnly(true);
    m_encoding->setObjectName("m_encoding");
    m_encoding->addItems(TextDecoding::Offered());
    // Stays disabled until a read finds a text file, since a workbook has no encoding to choose.
    m_encoding->setEnabled(false);
    m_problem->setObjectName("m_problem");
    m_problem->setStyleSheet("color: #b00000;");
    m_preview->setObjectName("m_preview");
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setVisible(false);
    auto* browse = new QPushButton("浏览...", this);
    browse->setObjectName("m_browse");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("文件:", this), 0, 0);
    layout->addWidget(m_path, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(new QLabel("编码:", this), 1, 0);
    layout->addWidget(m_encoding, 1, 1, 1, 2, Qt::AlignLeft);
    layout->addWidget(m_problem, 2, 0, 1, 3);
    layout->addWidget(m_preview, 3, 0, 1, 3);
    connect(browse, &QPushButton::clicked, this, &ImportFilePage::Browse);
    // The new encoding name goes straight to ReadFile, which reads the whole file again with it.
    connect(m_encoding, &QComboBox::currentTextChanged, this, &ImportFilePage::ReadFile);
}

bool ImportFilePage::isComplete() const {
    // More than one row means a header plus at least one data row; a file with only a header row
    // (one row) keeps the page incomplete.
    return m_file.error.isEmpty() && m_file.rows.size() > 1;
}

void ImportFilePage::Browse() {
    const QString path = FileChoice::OpenFileName(this, "表格 (*.xlsx *.csv *.txt);;所有文件 (*)");
    if (path.isEmpty())
        return;
    m_path->setText(path);
    // An empty encoding leaves the choice to SheetFile::Read; the encoding it used is then shown
    // in the combo box.
    ReadFile({});
}

void ImportFilePage::ReadFile(const QString& encoding) {
    m_file = SheetFile::Read(m_path->text(), encoding);
    {
        // Without the blocker, setCurrentText would emit currentTextChanged and call ReadFile
        // again from inside itself.
        const QSignalBlocker quiet(m_encoding);
        m_encoding->setEnabled(m_file.IsText());
        if (m_file.IsText())
            m_encoding->setCurrentText(m_file.encoding);
    }
    // A read error is shown first; otherwise an empty or header-only sheet gets its own message,
    // and a usable file clears the line.
    m_problem->setText(!m_file.error.isEmpty()       ? "无法读取: " + m_file.error
                       : m_file.rows.size() < 2 ? QStringLiteral("文件中没有标题行以外的资料。")
                                                : QString());
    ShowPreview();
    emit completeChanged();
}

void ImportFilePage::ShowPreview() {
    const Sheet& rows = m_file.rows;
    // Data rows to show, capped at kPreviewRows: 20 rows give 8, 3 rows give 2, and an empty sheet
    // gives -1, which the row count below turns into 0.
    const qsizetype shown = std::min<qsizetype>(rows.size() - 1, kPreviewRows);
    int columns = 0;
    // The widest of the header and the shown data rows sets the column count, so a longer data row
    // is not cut off.
    for (qsizetype r = 0; r <= shown && r < rows.size(); ++r)
        columns = std::max(columns, int(rows[r].size()));
    m_preview->clear();
    m_preview->setColumnCount(columns);
    m_preview->setRowCount(std::max<int>(0, int(shown)));
    // With no rows there is no header to label the columns with.
    if (rows.isEmpty())
        return;
    m_preview->setHorizontalHeaderLabels(rows.first());
    // Table row r holds sheet row r + 1, as sheet row 0 is the header; a short row leaves its last
    // cells empty.
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < rows[r + 1].size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(rows[r + 1][c]));
    m_preview->resizeColumnsToContents();
}
