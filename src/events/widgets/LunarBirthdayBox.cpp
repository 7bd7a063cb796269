#include "events/widgets/LunarBirthdayBox.h"

#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"
#include "events/core/EventMarks.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

LunarBirthdayBox::LunarBirthdayBox(QWidget* editor, CAccessDb* db)
    : QCheckBox("农历生日", editor), m_pDb(db), m_editId(editor->findChild<QLineEdit*>("m_editRecordId")),
      m_editMonth(editor->findChild<QLineEdit*>("m_editBirthMonth")) {
    setObjectName("m_checkLunarBirthday");
    // The editor's rows are full within the height the window gives them: the box stands in the
    // last column right under "允许修改", as high as it, where the editor leaves it room.
    const QWidget* allowEdit = editor->findChild<QWidget*>("m_checkAllowEdit");
    resize(std::max(sizeHint().width(), allowEdit->width()), allowEdit->height());
    move(allowEdit->x(), allowEdit->geometry().bottom() + 1);
    setEnabled(m_editMonth->isEnabled());
    m_editMonth->installEventFilter(this);
    connect(m_editId, &QLineEdit::textChanged, this, &LunarBirthdayBox::ShowRecord);
    connect(this, &QCheckBox::clicked, this, &LunarBirthdayBox::Store);
    ShowRecord(m_editId->text());
}

LunarBirthdayBox::~LunarBirthdayBox() = default;

bool LunarBirthdayBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editMonth && event->type() == QEvent::EnabledChange)
        setEnabled(m_editMonth->isEnabled());
    return QCheckBox::eventFilter(watched, event);
}

// A flag that cannot be read shows unticked; the next record reads on a new connection.
void LunarBirthdayBox::ShowRecord(const QString& id) {
    bool lunar = false;
    if (!id.isEmpty() && Connect() && !EventMarks::ReadLunar(*m_reader, id.toLongLong(), lunar))
        m_reader.reset();
    setChecked(lunar);
}

// A failed write has been shown by the connection; the box then shows what is stored.
void LunarBirthdayBox::Store(bool lunar) {
    const QString id = m_editId->text();
    if (id.isEmpty() || !EventMarks::WriteLunar(*m_pDb, id.toLongLong(), lunar))
        ShowRecord(id);
}

void LunarBirthdayBox::Reconnect() {
    m_reader.reset();
}

bool LunarBirthdayBox::Connect() {
    QString error;
    if (!m_reader && EnsureConnection(*m_pDb))
        m_reader = OpenDataSource(m_pDb->Source(), &error);
    return m_reader != nullptr;
}
