#pragma once

#include <QCheckBox>

#include <memory>

class CAccessDb;
class DbConnection;
class QLineEdit;

// The editor's check box "农历生日": ticked, the record's birthday is kept by
// the lunar calendar. It follows the record the editor shows (its hidden 编号) and the
// birthday's enabled state, and stores a click at once, as the editor stores a chosen entry.
class LunarBirthdayBox : public QCheckBox {
    Q_OBJECT
  public:
    // `editor` is the record editor it is put into.
    LunarBirthdayBox(QWidget* editor, CAccessDb* db);
    ~LunarBirthdayBox() override;

    // The flag is read afresh from the next record on (the data was replaced or opened anew).
    void Reconnect();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowRecord(const QString& id);
    void Store(bool lunar);
    bool Connect();

    CAccessDb* m_pDb;
    QLineEdit* m_editId;
    QLineEdit* m_editMonth;
    std::unique_ptr<DbConnection> m_reader;
};
