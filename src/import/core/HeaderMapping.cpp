/*
 * Maps sheet headers to customer list columns through one hash from normalised names to columns.
 * The hash is built on first use from the alternative names below and from the field table's
 * stored names and captions. FieldOf normalises a header and looks it up; Map does this per column
 * and keeps each field for its first column only.
 */
#include "import/core/HeaderMapping.h"

#include "db/core/CustomerFields.h"

#include <QHash>
#include <QRegularExpression>

namespace HeaderMapping {
namespace {

using enum CustomerTable::ListColumn;

// A column together with the extra names that also lead to it.
struct Names {
    CustomerTable::ListColumn column;
    std::initializer_list<const char*> names;
};

// The names besides each field's caption and stored name.
const Names kOtherNames[] = {
    {COL_GROOM, {"新郎", "新郎名字", "先生", "男方", "男方姓名", "男方名字", "丈夫", "groom", "groomname", "husband"}},
    {COL_BRIDE, {"新娘", "新娘名字", "小姐", "女方", "女方姓名", "女方名字", "妻子", "bride", "bridename", "wife"}},
    {COL_PHONE, {"电话", "手机", "手机号", "手机号码", "电话号码", "联系方式", "联系电话号码", "phone", "mobile",
                 "tel", "telephone", "phonenumber", "mobilephone", "cellphone", "contact"}},
    {COL_ADDRESS, {"地址", "住址", "家庭住址", "联系地址", "address", "homeaddress"}},
    {COL_WEDDING, {"婚期", "婚礼日期", "结婚日期", "婚礼时间", "结婚时间", "weddingdate", "wedding", "weddingday"}},
    {COL_SHOOT, {"拍照日期", "拍摄日期", "拍照时间", "拍照", "拍摄", "shootdate", "shooting", "photoshoot",
                 "photodate", "shootingdate"}},
    {COL_RECEPTIONIST, {"接待", "接待人", "接待员", "小姐名字", "门市", "receptionist", "reception", "staff"}},
    {COL_BIRTHDAY, {"生日日期", "出生日期", "birthday", "birthdate", "dateofbirth"}},
    {COL_PACKAGE_PRICE, {"套系价格", "套餐金额", "套餐价格", "价格", "金额", "packageprice", "price", "amount"}},
    {COL_PACKAGE, {"套系", "套餐", "套餐名称", "package", "packagename"}},
    {COL_PACKAGE_CONTENT, {"备注", "套餐内容", "内容", "notes", "note", "remarks", "packagecontent", "content"}},
    {COL_TOTAL_SPENDING, {"消费总额", "总消费", "消费金额", "累计消费", "totalspending", "total", "spending"}},
    {COL_VIP, {"贵宾", "会员", "是否贵宾", "vip客户"}},
    {COL_APPOINTMENT, {"预约日期", "预约", "appointment", "appointmentdate", "booking", "bookingdate"}},
    {COL_SATISFACTION, {"满意程度", "评价", "satisfaction", "rating"}},
};

// A header reduced to what names it: no case, blanks, underscores, dashes, dots or colons.
QString Key(const QString& header) {
    // Also strips ASCII and full-width colons and parentheses: "Phone Number:" and "phone_number"
    // both become "phonenumber", which names COL_PHONE.
    static const QRegularExpression kNoise(QStringLiteral("[\\s_\\-.:：·()（）]"));
    return header.toCaseFolded().remove(kNoise);
}

const QHash<QString, CustomerTable::ListColumn>& Table() {
    // Built once, on the first lookup.
    static const QHash<QString, CustomerTable::ListColumn> table = [] {
        QHash<QString, CustomerTable::ListColumn> names;
        // The alternative names go in first, in table order, so a name listed under two columns
        // ends up at the later one.
        for (const Names& other : kOtherNames)
            for (const char* name : other.names)
                names.insert(Key(QString::fromUtf8(name)), other.column);
        // The field table's own names come last, so they win over a variant spelled the same.
        for (const CustomerFields::Field& field : CustomerFields::kFields) {
            // Fields stored as a key get no entry of their own.
            if (field.storedForm == CustomerFields::StoredForm::Key)
                continue;
            // QHash::insert replaces an existing entry, so for a key given twice the later insert
            // wins.
            names.insert(Key(QString::fromUtf8(field.stored)), field.column);
            names.insert(Key(QString::fromUtf8(field.caption)), field.column);
        }
        return names;
    }();
    return table;
}

} // namespace

Target FieldOf(const QString& header) {
    const auto found = Table().constFind(Key(header));
    // An unknown header gives an empty Target.
    return found == Table().cend() ? Target() : Target(*found);
}

QList<Target> Map(const QStringList& headers) {
    QList<Target> targets;
    for (const QString& header : headers) {
        Target target = FieldOf(header);
        // A column whose field an earlier column already names is left unmapped: headers [电话,
        // phone, 地址] give [COL_PHONE, nothing, COL_ADDRESS].
        for (const Target& earlier : targets)
            if (target && earlier == target)
                target.reset();
        targets.append(target);
    }
    return targets;
}

} // namespace HeaderMapping
