#include "search/SearchBox.h"

#include "records/RecordListModel.h"
#include "search/CustomerSearch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSearchBox::CSearchBox(CRecordList* list, CustomerSearch* search, QWidget* parent)
    : QWidget(parent), m_pList(list), m_pSearch(search), m_editSearch(new QLineEdit(this)),
      m_labelNote(new QLabel(this)) {
    setObjectName("m_searchBox");
    m_editSearch->setObjectName("m_editSearch");
    m_editSearch->setPlaceholderText("查找客户：姓名、拼音、电话…");
    m_editSearch->setClearButtonEnabled(true);
    m_editSearch->installEventFilter(this);
    m_labelNote->setObjectName("m_labelSearchNote");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editSearch);
    layout->addWidget(m_labelNote);
    layout->addStretch();
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &CSearchBox::Apply);
    connect(m_editSearch, &QLineEdit::textChanged, this, [this] { m_pause.start(); });
    connect(m_pSearch, &CustomerSearch::Built, this, [this] {
        if (m_waiting)
            Apply();
    });
    // Whatever else fills the list (a query, the reload after the settings) ends the search.
    connect(m_pList->Model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (m_searching && !m_filling)
            Forget();
    });
    connect(m_pList->Model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { NoteInsertedRows(first, last); });
}

// Esc empties the box and gives the list back at once; Enter searches without the pause. Esc in
// an empty box, with no search on, is left to the window.
bool CSearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_editSearch || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape && (m_searching || m_waiting || !m_editSearch->text().isEmpty())) {
        m_editSearch->clear();
        m_pause.stop();
        Apply();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_pause.stop();
        Apply();
        return true;
    }
    return false;
}

void CSearchBox::Apply() {
    m_waiting = false;
    const QString text = m_editSearch->text();
    if (text.trimmed().isEmpty()) {
        EndSearch();
        return;
    }
    if (!m_pSearch->Started())
        m_pSearch->Rebuild();
    if (!m_pSearch->Ready()) {
        m_waiting = true;
        m_labelNote->setText("正在建立查找索引，请稍候…");
        return;
    }
    if (!m_pSearch->BuildError().isEmpty()) {
        m_labelNote->setText("无法读取客户资料，查找不可用。");
        return;
    }
    // A change typed into the editor is written (and indexed) before the search reads the index.
    emit ListAboutToChange();
    ShowResults(m_pSearch->Index().Search(text));
}

void CSearchBox::ShowResults(const SearchResult& result) {
    if (!m_searching) {
        m_savedIds.clear();
        for (int row = 0; row < m_pList->GetItemCount(); ++row)
            m_savedIds.append(m_pList->GetItemText(row, CustomerTable::COL_ID));
        m_savedSelection = m_pList->KeepSelection();
        m_insertedIds.clear();
        m_searching = true;
    }
    // The best record goes in last, so it stands at the top.
    ReplaceRows([&] {
        for (auto hit = result.hits.rbegin(); hit != result.hits.rend(); ++hit)
            m_pList->InsertTopItem(hit->texts, hit->marks);
    });
    emit ListReplaced();
    if (result.total == 0)
        m_labelNote->setText("没有找到符合的客户。");
    else if (result.total > result.hits.size())
        m_labelNote->setText(
            QString("找到 %1 条记录，只列出最相符的 %2 条。").arg(result.total).arg(result.hits.size()));
    else
        m_labelNote->setText(QString("找到 %1 条记录。").arg(result.total));
}

// The records listed before the search, as the index now knows them: deleted ones are left
// out, and records added during the search come first, as an insert puts them.
void CSearchBox::EndSearch() {
    m_labelNote->clear();
    if (!m_searching)
        return;
    emit ListAboutToChange();
    const auto rows = m_pSearch->Index().Texts(m_savedIds);
    const auto inserted = m_pSearch->Index().Texts(m_insertedIds);
    ReplaceRows([&] {
        for (auto texts = rows.rbegin(); texts != rows.rend(); ++texts)
            if (*texts)
                m_pList->InsertTopItem(**texts);
        for (const std::optional<QStringList>& texts : inserted)
            if (texts)
                m_pList->InsertTopItem(*texts);
    });
    m_pList->RestoreSelection(m_savedSelection);
    Forget();
    emit ListReplaced();
}

template <typename Fill> void CSearchBox::ReplaceRows(const Fill& fill) {
    m_filling = true;
    RecordListModel* model = m_pList->Model();
    model->BeginBatch();
    m_pList->DeleteAllItems();
    fill();
    model->EndBatch();
    m_filling = false;
}

void CSearchBox::Forget() {
    m_searching = false;
    m_savedIds.clear();
    m_savedSelection = {};
    m_insertedIds.clear();
    if (!m_editSearch->text().isEmpty()) {
        const QSignalBlocker quiet(m_editSearch);
        m_editSearch->clear();
    }
    m_pause.stop();
    m_labelNote->clear();
}

void CSearchBox::NoteInsertedRows(int first, int last) {
    if (!m_searching || m_filling)
        return;
    for (int row = last; row >= first; --row)
        m_insertedIds.append(m_pList->GetItemText(row, CustomerTable::COL_ID));
}
