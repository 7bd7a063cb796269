#pragma once

#include "export/core/CustomerSheet.h"

// Customer records as table 列表 holds them, with what an export must get right: a phone with a
// leading zero, a comma, quotes and a line break in texts, empty marks, incomplete and impossible
// dates, amounts.
inline const std::vector<CustomerRow> kExportRows = {
    {"张三", "李四", "05718888123", "杭州市西湖区, \"文三路\"", "2024-05-01", "2024-03-00", "王芳", "06-15",
     "8800", "金色年华", "含相册\n两本", "7", "12000", "VIP", "00-00-00", "好"},
    {"-", "赵敏", "+86 138 0013 8000", "-", "00-00-00", "2023-02-30", "", "00-00", "0", "-", "-", "8", "0",
     "非贵宾", "2025-1-9", "一般"},
};
