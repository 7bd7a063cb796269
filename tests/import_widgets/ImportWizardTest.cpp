// The wizard driven as a user drives it, on the offscreen platform: the file read in its detected
// encoding with readable rows, columns to fields, the dry run, the import written (database and
// mirror), and a cancel in the middle that leaves both files as they were.

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "common/widgets/FileChoice.h"
#include "import/ImportData.h"
#include "import/widgets/ImportWizard.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Ordered by the id column, so the lists of grooms compare in a fixed order.
const QString kGrooms = "SELECT 新郎姓名 FROM " + CustomerTable::kTable + " ORDER BY " + CustomerTable::kIdColumn;

// Members are built in declaration order, so m_db exists before m_wizard takes it, and the wizard
// is destroyed first.
class ImportWizardTest : public testing::Test {
  protected:
    // The mirror is copied before the database is opened, so both files start alike and each test
    // can expect the same rows in both.
    void SetUp() override {
        m_files.CopyToMirror();
        m_db.SetMirrorPath(m_files.MirrorPath());
        ASSERT_TRUE(m_db.Open(m_files.DbPath(), DatabasePassword()));
    }
    void TearDown() override { EndModalAnswers(); }

    // The scripted answer lives only for this call and covers the file choice that the browse
    // click opens.
    void ChooseFile(const QString& path) {
        FileChoiceScript files({path});
        QTest::mouseClick(m_wizard.findChild<QPushButton*>("m_browse"), Qt::LeftButton);
    }
    void Click(QWizard::WizardButton button) { QTest::mouseClick(m_wizard.button(button), Qt::LeftButton); }
    QStringList Grooms(const QString& path) const { return m_files.Column(path, kGrooms, "新郎姓名"); }

    TestDatabase m_files;
    CAccessDb m_db;
    MessageRecorder m_messages;
    CImportWizard m_wizard{m_db};
};

// Next stays off until a file is read. The preview shows three rows against the four that
// SheetFile reads, because the first row serves as headers.
TEST_F(ImportWizardTest, ShowsTheGbkFileReadableAndImportsIt) {
    m_wizard.show();
    EXPECT_FALSE(m_wizard.button(QWizard::NextButton)->isEnabled());
    ChooseFile(ImportData("customers-gbk.csv"));
    EXPECT_EQ(m_wizard.findChild<QComboBox*>("m_encoding")->currentText(), "GB18030");
    const auto* preview = m_wizard.findChild<QTableWidget*>("m_preview");
    EXPECT_EQ(preview->horizontalHeaderItem(0)->text(), "新郎");
    EXPECT_EQ(preview->item(0, 0)->text(), "张伟");
    EXPECT_EQ(preview->rowCount(), 3);

    Click(QWizard::NextButton);
    // The third column is matched to the phone field before the user touches anything.
    EXPECT_EQ(m_wizard.findChild<QComboBox*>("m_field2")->currentText(), "联系电话");
    // The birthday column left out.
    m_wizard.findChild<QComboBox*>("m_field8")->setCurrentIndex(0);

    Click(QWizard::NextButton);
    EXPECT_EQ(m_wizard.findChild<QLabel*>("m_summary")->text(), "将新增 3 条，合并 0 条，跳过 0 条重复的；0 处内容无法识别。");
    Click(QWizard::FinishButton);
    EXPECT_EQ(m_wizard.result(), QDialog::Accepted);
    // Both files get the three grooms in file order. The birthday column left out is stored as
    // 00-00, the stored form of an empty birthday.
    for (const QString& path : {m_files.DbPath(), m_files.MirrorPath()}) {
        EXPECT_EQ(Grooms(path), (QStringList{"张伟", "王强", "陈明"}));
        EXPECT_EQ(m_files.Column(path, "SELECT 生日 FROM 列表", "生日"), (QStringList{"00-00", "00-00", "00-00"}));
    }
}

// Switching to UTF-8 reads the file again and fails, which shows a problem and disables Next.
// Switching back reads it cleanly, and the preview's second row starts with 王强.
TEST_F(ImportWizardTest, AChangedEncodingReadsTheFileAgain) {
    m_wizard.show();
    ChooseFile(ImportData("customers-gbk.csv"));
    auto* encoding = m_wizard.findChild<QComboBox*>("m_encoding");
    encoding->setCurrentText("UTF-8");
    EXPECT_FALSE(m_wizard.findChild<QLabel*>("m_problem")->text().isEmpty());
    EXPECT_FALSE(m_wizard.button(QWizard::NextButton)->isEnabled());
    encoding->setCurrentText("GB18030");
    EXPECT_TRUE(m_wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(m_wizard.findChild<QTableWidget*>("m_preview")->item(1, 0)->text(), "王强");
}

TEST_F(ImportWizardTest, TheDryRunListsWhatCannotBeReadAndFollowsTheChoices) {
    // The database is closed so a record can be added to its file directly. The file is then
    // copied to the mirror again, so both files hold the record before the reopen.
    m_db.Close();
    m_files.AddRecord(m_files.DbPath(), {"新郎姓名", "联系电话"}, {"周先生", "13700137000"});
    m_files.CopyToMirror();
    ASSERT_TRUE(m_db.Open(m_files.DbPath(), DatabasePassword()));
    m_wizard.show();
    ChooseFile(ImportData("customers-utf8-bom.csv"));
    Click(QWizard::NextButton);
    Click(QWizard::NextButton);
    auto* summary = m_wizard.findChild<QLabel*>("m_summary");
    // With the default choices the one duplicate of the existing record is skipped and one row is
    // held back, so nothing is left to write.
    EXPECT_EQ(summary->text(), "将新增 0 条，合并 0 条，跳过 1 条重复的；4 处内容无法识别，1 行不导入。");
    // The file has three rows in all, so row 3 counts the header as row 1 and is the second
    // record. The column's header text goes in the brackets.
    EXPECT_EQ(m_wizard.findChild<QListWidget*>("m_problems")->item(0)->text(),
              "D 列 3 行（Wedding Date）：“2025-13-40”无法识别");
    EXPECT_FALSE(m_wizard.button(QWizard::FinishButton)->isEnabled()) << "nothing to write";
    QTest::mouseClick(m_wizard.findChild<QRadioButton*>("m_duplicates1"), Qt::LeftButton);
    QTest::mouseClick(m_wizard.findChild<QRadioButton*>("m_badValues1"), Qt::LeftButton);
    // The summary follows the radio buttons at once: the duplicate is merged and the held row is
    // added.
    EXPECT_EQ(summary->text(), "将新增 1 条，合并 1 条，跳过 0 条重复的；4 处内容无法识别。");
    Click(QWizard::FinishButton);
    // The merge rewrote the existing record. Ordered by id it comes first, its groom now 周杰
    // instead of 周先生, and 吴刚 is added after it.
    for (const QString& path : {m_files.DbPath(), m_files.MirrorPath()})
        EXPECT_EQ(Grooms(path), (QStringList{"周杰", "吴刚"}));
}

// Two thousand rows make the write last long enough to open a progress dialog, which WhenModal
// cancels the first time it appears.
TEST_F(ImportWizardTest, CancelInTheProgressLeavesBothFilesAsTheyWere) {
    const QTemporaryDir dir;
    QByteArray text = "新郎,新娘,电话\n";
    for (int i = 0; i < 2000; ++i)
        text += QString("新郎%1,新娘,%2\n").arg(i).arg(13900000000LL + i).toUtf8();
    QFile file(dir.filePath("many.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    bool restorePoint = false;
    // beforeWrite runs ahead of any writing; the flag shows it ran even though the write was then
    // cancelled.
    m_wizard.beforeWrite = [&] { restorePoint = true; };
    m_wizard.show();
    ChooseFile(file.fileName());
    Click(QWizard::NextButton);
    Click(QWizard::NextButton);
    QProgressDialog* seen = nullptr;
    WhenModal<QProgressDialog>([&](QProgressDialog* progress) {
        seen = progress;
        progress->cancel();
    }, 1);
    Click(QWizard::FinishButton);
    EXPECT_TRUE(restorePoint);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(m_messages.Texts(), QStringList{"导入已取消，没有写入任何资料。"});
    EXPECT_NE(m_wizard.result(), QDialog::Accepted);
    // Both files start with no grooms, so empty lists mean none of the 2000 rows stayed in either
    // file.
    EXPECT_TRUE(Grooms(m_files.DbPath()).isEmpty());
    EXPECT_TRUE(Grooms(m_files.MirrorPath()).isEmpty());
}

} // namespace
