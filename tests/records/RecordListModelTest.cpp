#include "records/RecordListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

QStringList Row(const QString& first) {
    QStringList texts(RecordListModel::kColumns, QString());
    texts[0] = first;
    texts[RecordListModel::kColumns - 1] = first + "-end";
    return texts;
}

QStringList FirstColumn(const RecordListModel& model) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row, 0), Qt::DisplayRole).toString());
    return texts;
}

// Every change the list makes, watched by Qt's model tester: a broken promise to the views
// (a wrong row count, an index out of range, an unannounced change) ends the test at once.
TEST(RecordListModel, KeepsTheModelRulesThroughEveryChange) {
    RecordListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 16);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "先生姓名");

    model.InsertTop(Row("张"));
    model.InsertTop(Row("王"));
    EXPECT_EQ(FirstColumn(model), (QStringList{"王", "张"}));

    model.BeginBatch();
    model.InsertTop(Row("李"));
    model.InsertTop(Row("赵"));
    model.EndBatch();
    EXPECT_EQ(FirstColumn(model), (QStringList{"赵", "李", "王", "张"}));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetText(1, 0, "刘");
    model.ExchangeRows(0, 3);
    EXPECT_EQ(changed.count(), 1) << "exchanges are announced together, by RowsChanged";
    model.RowsChanged(0, 3);
    EXPECT_EQ(FirstColumn(model), (QStringList{"张", "刘", "王", "赵"}));
    EXPECT_EQ(model.Text(0, RecordListModel::kColumns - 1), "张-end") << "a row moves whole";
    EXPECT_EQ(changed.count(), 2);

    model.RemoveRow(1);
    model.RemoveRow(7); // no such row: nothing happens
    EXPECT_EQ(FirstColumn(model), (QStringList{"张", "王", "赵"}));

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// A row's texts may add up to more than 16-bit offsets reach (a pasted letter in 套系内容):
// every column still reads back whole, also after the row changes and moves.
TEST(RecordListModel, KeepsLongRowsWhole) {
    for (const int length : {65535 - 4, 65535 - 3, 70000}) {
        SCOPED_TRACE(length);
        QStringList texts(RecordListModel::kColumns, QString());
        texts[0] = "张";
        texts[10] = QString(length, QChar(u'内'));
        texts[RecordListModel::kColumns - 1] = "end";
        RecordListModel model;
        model.InsertTop(texts);
        model.InsertTop(Row("王"));
        for (int c = 0; c < RecordListModel::kColumns; ++c)
            EXPECT_EQ(model.Text(1, c), texts[c]) << c;
        model.SetText(1, 11, "42");
        model.ExchangeRows(0, 1);
        texts[11] = "42";
        for (int c = 0; c < RecordListModel::kColumns; ++c)
            EXPECT_EQ(model.Text(0, c), texts[c]) << c;
        EXPECT_EQ(model.Text(1, RecordListModel::kColumns - 1), "王-end");
    }
}

// A listed record costs little beyond its texts in UTF-8: the list holds every record of a large
// studio, and a second copy of each text in UTF-16 with a heap block per row cost half as much
// again as the texts.
TEST(RecordListModel, KeepsRowsInLittleMoreThanTheirTexts) {
    constexpr int kRows = 2000;
    RecordListModel model;
    size_t textBytes = 0;
    model.BeginBatch();
    for (int i = 0; i < kRows; ++i) {
        const QStringList texts = {"张伟" + QString::number(i),
                                   "李娜",
                                   "13800138000",
                                   "广州市天河区体育西路",
                                   "2024-05-01",
                                   "2024-03-02",
                                   "王芳",
                                   "1990-01-01",
                                   "3999",
                                   "婚纱套系",
                                   "内景外景",
                                   QString::number(i + 1),
                                   "5000",
                                   "是",
                                   "2024-01-01",
                                   "满意"};
        for (const QString& text : texts)
            textBytes += size_t(text.toUtf8().size());
        model.InsertTop(texts);
    }
    model.EndBatch();
    EXPECT_EQ(model.Text(0, 0), "张伟1999");
    EXPECT_EQ(model.Text(kRows - 1, 11), "1");
    EXPECT_LE(model.MemoryBytes(), textBytes + 32 * kRows);
}

} // namespace
