#include "query/QueryCondition.h"

namespace QueryFields {

using namespace CustomerTable;

const QList<QueryField>& All() {
    static const QList<QueryField> fields = {
        {"先生姓名", COL_GROOM, Comparison::Contains},
        {"小姐姓名", COL_BRIDE, Comparison::Contains},
        {"联系电话", COL_PHONE, Comparison::Contains},
        {"家庭地址", COL_ADDRESS, Comparison::Contains},
        {"佳期", COL_WEDDING, Comparison::Contains},
        {"拍摄时间", COL_SHOOT, Comparison::Contains},
        {"vip", COL_VIP, Comparison::Contains},
        {"预约时间", COL_APPOINTMENT, Comparison::Contains},
        {"满意度", COL_SATISFACTION, Comparison::Contains},
        {"前后期消费总额", COL_TOTAL_SPENDING, Comparison::AtLeast},
        {"接待小姐", COL_RECEPTIONIST, Comparison::Contains},
        {"生日", COL_BIRTHDAY, Comparison::Contains},
        {"套系金额", COL_PACKAGE_PRICE, Comparison::Equals},
        {"套系名称", COL_PACKAGE, Comparison::Contains},
        {"套系内容", COL_PACKAGE_CONTENT, Comparison::Contains},
    };
    return fields;
}

const QueryField* Find(const QString& item) {
    for (const QueryField& field : All())
        if (field.item == item)
            return &field;
    return nullptr;
}

} // namespace QueryFields
