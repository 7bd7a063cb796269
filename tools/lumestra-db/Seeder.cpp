/*
 * Generates repeatable sample customer records from one 64-bit seed and inserts them into the
 * customer table. NextRecord builds the fifteen fields from fixed word lists, using Chance and
 * Below draws on the single mt19937_64. The order of calls therefore fixes every value: changing
 * one draw, or the order of draws, changes all later records for the same seed. AddRecords puts
 * all inserts in one transaction and rolls back at the first failed row. Some fields come out as
 * "-", "0", empty, or dates with "00" parts.
 */
#include "Seeder.h"

#include "db/core/CustomerTable.h"
#include "db/core/DbConnection.h"

namespace {

const QStringList kSurnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙",
                               "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋"};
const QStringList kGiven = {"伟", "芳", "娜", "敏", "静", "丽",   "强", "磊", "军", "洋",   "勇", "艳",
                            "杰", "娟", "涛", "明", "超", "秀英", "霞", "平", "刚", "桂英", "婷", "浩"};
const QStringList kCities = {"广州市", "深圳市", "佛山市", "东莞市", "珠海市", "中山市", "江门市", "惠州市"};
const QStringList kDistricts = {"天河区", "越秀区", "海珠区", "福田区",
                                "南山区", "禅城区", "顺德区", "莞城区"};
const QStringList kStreets = {"中山路", "解放路", "人民路", "建设路", "花园路", "东风路", "滨江路", "新港路"};
const QStringList kReceptionists = {"王小姐", "李小姐", "陈小姐", "张小姐", "刘小姐"};
const QStringList kPackages = {"经典套系", "浪漫之约", "韩式婚纱", "欧式宫廷", "海景外拍", "至尊套系"};
const QStringList kPrices = {"1999", "2999", "3999", "5888", "8888", "12800", "16800"};
const QStringList kContents = {"精修30张,相册1本,放大照2张", "精修45张,水晶相册1本,放大照1张,光盘1张",
                               "外景2组,内景3组,精修40张", "精修60张,实木相框1个,MV制作", "精修20张"};
const QStringList kVip = {"VIP", "非贵宾", ""};
const QStringList kSatisfaction = {"非常好", "好", "一般", "差", ""};

} // namespace

QStringList Seeder::NextRecord() {
    // The order of this list must match CustomerTable::StoredColumnNames(), because AddRecords
    // binds it by position. The two Name() and three Date() calls each draw fresh values. The
    // price is "0" in 5% of records. The amount is 0 in 20% of records, and otherwise from 500 to
    // 30499.
    return {Name(),
            Name(),
            Phone(),
            Address(),
            Date(),
            Date(),
            Pick(kReceptionists),
            Birthday(),
            Chance(5) ? QString("0") : Pick(kPrices),
            Pick(kPackages),
            Chance(10) ? QString("-") : Pick(kContents),
            QString::number(Chance(20) ? 0 : 500 + Below(30000)),
            Pick(kVip),
            Date(),
            Pick(kSatisfaction)};
}

bool Seeder::AddRecords(DbConnection& connection, int count) {
    const QStringList& columns = CustomerTable::StoredColumnNames();
    // There is one "?" per stored column, so the VALUES list always has as many marks as the
    // column list has names.
    const QStringList marks(columns.size(), "?");
    const QString insert = QString("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(CustomerTable::kTable, columns.join(','), marks.join(','));
    if (!connection.ExecuteNative("BEGIN"))
        return false;
    for (int i = 0; i < count; ++i)
        if (!connection.Execute(insert, NextRecord())) {
            // The insert's error is saved before ROLLBACK, because the rollback could replace
            // LastError. It is then set back, so the caller sees why the insert failed.
            const QString error = connection.LastError();
            connection.ExecuteNative("ROLLBACK");
            return connection.SetError(error);
        }
    return connection.ExecuteNative("COMMIT");
}

QString Seeder::Name() {
    if (Chance(3))
        return "-";
    // Half the names get a third character, the first character of another given name, so "秀英"
    // adds only "秀".
    return Pick(kSurnames) + Pick(kGiven) + (Chance(50) ? Pick(kGiven).left(1) : QString());
}

QString Seeder::Phone() {
    if (Chance(3))
        return "-";
    // A mobile number is "1", one digit from 3 to 9, then nine random digits: eleven digits in
    // all. 15% of them become a landline, "020-" plus the last eight digits.
    QString phone = "1" + QString::number(3 + Below(7));
    for (int i = 0; i < 9; ++i)
        phone += QString::number(Below(10));
    return Chance(15) ? "020-" + phone.right(8) : phone;
}

QString Seeder::Address() {
    if (Chance(3))
        return "-";
    return Pick(kCities) + Pick(kDistricts) + Pick(kStreets) + QString::number(1 + Below(300)) + "号" +
           QString::number(1 + Below(30)) + "栋" + QString::number(101 + Below(2000)) + "房";
}

// Dates are kept as typed: with or without leading zeros, "00" for a part left empty.
QString Seeder::Date() {
    // 8% of dates are "00-00-00". Of the rest, 3% keep only the year (2003 to 2026), as in
    // "2010-00-00".
    if (Chance(8))
        return "00-00-00";
    const QString year = QString::number(2003 + Below(24));
    if (Chance(3))
        return year + "-00-00";
    // Days stop at 28, so every month and day pair is a real date.
    return year + "-" + Part(1 + Below(12)) + "-" + Part(1 + Below(28));
}

QString Seeder::Birthday() {
    return Chance(10) ? QString("00-00") : Part(1 + Below(12)) + "-" + Part(1 + Below(28));
}

QString Seeder::Part(int value) {
    // Each part is zero-padded half the time, so month 3 comes out as "03" or as "3".
    return Chance(50) ? QString::asprintf("%02d", value) : QString::number(value);
}
