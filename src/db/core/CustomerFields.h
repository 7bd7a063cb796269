#pragma once

#include "db/core/CustomerTable.h"

#include <QString>

struct NameTable;

#include <array>
#include <optional>
#include <span>

// How a query compares a field with a keyword.
enum class Comparison {
    Equals,   // the column equals the value as a whole number
    AtLeast,  // the column is at least the value as a whole number
    Contains, // the column's text matches "%value%"; % and _ typed in the value stay wildcards
    EndsWith, // the column's date falls on the value's month and day ("1-1"), all read as numbers
};

// Every customer field described once, one row per column of table 列表 in list order: the record
// list, the editor, the stored forms, the queries, the search index and both engines' table
// definitions are built from these rows. A new field is a row here and its control's place in
// the editor.
namespace CustomerFields {

enum class Kind {
    Digits,    // the record's number, given by the database and never typed
    Text,      // one line of text
    Date,      // year, month and day typed apart
    MonthDay,  // month and day typed apart (a birthday)
    Money,     // a whole amount typed as digits
    Choice,    // an entry of a list
    MultiLine, // text of several lines
};

// What a save stores for what was typed; also the column's default in a new record.
enum class StoredForm {
    Key,           // never written: the database numbers the record
    AsTyped,       // the text itself, empty too
    DashWhenEmpty, // "-" for an empty text
    ZeroWhenEmpty, // a whole number column, "0" for an empty text
    Date,          // "year-month-day", "00" for each empty part
    MonthDay,      // "month-day", "00" for each empty part
};

// Which further forms the search looks in besides the text itself.
enum class SearchAs { Plain, Name, Phone };

// The editor's control for the field (which widget stands for it is the editor's business).
enum class Editor {
    Hidden,        // holds the record's number, never shown
    Line,          // a one-line edit
    PhoneLine,     // a one-line edit whose on-screen keyboard offers what a dialled number holds
    DigitsLine,    // a one-line edit that takes digits only
    DateParts,     // three edits: year, month, day
    MonthDayParts, // three edits of which the year is never shown or stored
    List,          // a drop-down list
    MultiLine,     // an edit of several lines
};

// Where a list's entries come from.
enum class Choices { None, Fixed, Receptionists, Packages };

struct Field {
    CustomerTable::ListColumn column;
    const char* stored;  // the column of 列表
    const char* caption; // the list's header, the editor's label, the query panel's item
    Kind kind;
    // GB18030 bytes a typed text may take (0: no limit); of a date the year's (month and day two).
    int typingLimit;
    StoredForm storedForm;
    std::optional<Comparison> query; // none: not offered to queries
    int searchRank;                  // lower counts for more; -1: not searched
    SearchAs searchAs;
    Editor editor;
    Choices choices;
    std::span<const char* const> fixedChoices; // for Choices::Fixed, in list order
    const char* sortItem;                      // the sort menus' item; null when not offered
};

inline constexpr const char* kVipChoices[] = {"VIP", "非贵宾"};
// In the order the Chinese platform sorts them.
inline constexpr const char* kSatisfactionChoices[] = {"差", "非常好", "好", "一般"};

using enum CustomerTable::ListColumn;

// clang-format off
inline constexpr std::array<Field, CustomerTable::COLUMN_COUNT> kFields = {{
    // column            stored          caption          kind              limit stored form                 query                 rank search as         editor                 choices                 fixed choices          sort item
    {COL_GROOM,          "新郎姓名",       "先生姓名",       Kind::Text,      8,   StoredForm::DashWhenEmpty, Comparison::Contains, 0,  SearchAs::Name,  Editor::Line,          Choices::None,          {},                    "新郎姓名"},
    {COL_BRIDE,          "新娘姓名",       "小姐姓名",       Kind::Text,      8,   StoredForm::DashWhenEmpty, Comparison::Contains, 0,  SearchAs::Name,  Editor::Line,          Choices::None,          {},                    "新娘姓名"},
    {COL_PHONE,          "联系电话",       "联系电话",       Kind::Text,      50,  StoredForm::DashWhenEmpty, Comparison::Contains, 1,  SearchAs::Phone, Editor::PhoneLine,     Choices::None,          {},                    "联系电话"},
    {COL_ADDRESS,        "家庭地址",       "家庭地址",       Kind::Text,      100, StoredForm::DashWhenEmpty, Comparison::Contains, 3,  SearchAs::Plain, Editor::Line,          Choices::None,          {},                    "家庭地址"},
    {COL_WEDDING,        "佳期",          "佳期",          Kind::Date,      4,   StoredForm::Date,          Comparison::Contains, 8,  SearchAs::Plain, Editor::DateParts,     Choices::None,          {},                    "佳期"},
    {COL_SHOOT,          "拍摄时间",       "拍摄时间",       Kind::Date,      4,   StoredForm::Date,          Comparison::Contains, 8,  SearchAs::Plain, Editor::DateParts,     Choices::None,          {},                    "拍摄时间"},
    {COL_RECEPTIONIST,   "小姐名字",       "接待小姐",       Kind::Choice,    0,   StoredForm::AsTyped,       Comparison::Contains, 2,  SearchAs::Name,  Editor::List,          Choices::Receptionists, {},                    "接待小姐"},
    {COL_BIRTHDAY,       "生日",          "生日",          Kind::MonthDay,  4,   StoredForm::MonthDay,      Comparison::Contains, 8,  SearchAs::Plain, Editor::MonthDayParts, Choices::None,          {},                    "生日"},
    {COL_PACKAGE_PRICE,  "套系金额",       "套系金额",       Kind::Money,     5,   StoredForm::ZeroWhenEmpty, Comparison::Equals,   7,  SearchAs::Plain, Editor::DigitsLine,    Choices::None,          {},                    "套系金额"},
    {COL_PACKAGE,        "套系名称",       "套系名称",       Kind::Choice,    0,   StoredForm::AsTyped,       Comparison::Contains, 4,  SearchAs::Plain, Editor::List,          Choices::Packages,      {},                    "套系名称"},
    {COL_PACKAGE_CONTENT,"备注",          "套系内容",       Kind::MultiLine, 248, StoredForm::DashWhenEmpty, Comparison::Contains, 5,  SearchAs::Plain, Editor::MultiLine,     Choices::None,          {},                    nullptr},
    {COL_ID,             "编号",          "编号",          Kind::Digits,    0,   StoredForm::Key,           std::nullopt,         -1, SearchAs::Plain, Editor::Hidden,        Choices::None,          {},                    nullptr},
    {COL_TOTAL_SPENDING, "前后期消费总额", "前后期消费总额", Kind::Money,     6,   StoredForm::ZeroWhenEmpty, Comparison::AtLeast,  7,  SearchAs::Plain, Editor::DigitsLine,    Choices::None,          {},                    nullptr},
    {COL_VIP,            "vip",          "vip",          Kind::Choice,    0,   StoredForm::AsTyped,       Comparison::Contains, 6,  SearchAs::Plain, Editor::List,          Choices::Fixed,         kVipChoices,           nullptr},
    {COL_APPOINTMENT,    "预约时间",       "预约时间",       Kind::Date,      4,   StoredForm::Date,          Comparison::Contains, 8,  SearchAs::Plain, Editor::DateParts,     Choices::None,          {},                    nullptr},
    {COL_SATISFACTION,   "满意度",         "满意度",         Kind::Choice,    0,   StoredForm::AsTyped,       Comparison::Contains, 6,  SearchAs::Plain, Editor::List,          Choices::Fixed,         kSatisfactionChoices,  nullptr},
}};
// clang-format on

constexpr bool InListOrder() {
    for (size_t i = 0; i < kFields.size(); ++i)
        if (size_t(kFields[i].column) != i)
            return false;
    return true;
}
static_assert(InListOrder(), "a field's row stands at its list column");

constexpr const Field& Of(CustomerTable::ListColumn column) {
    return kFields[size_t(column)];
}

// The parts a field is typed in: three for a date, two for a birthday, one for the rest.
constexpr int PartCount(const Field& field) {
    return field.kind == Kind::Date ? 3 : field.kind == Kind::MonthDay ? 2 : 1;
}

QString Caption(CustomerTable::ListColumn column);
// The table a list's entries are read from; null for a field whose entries are fixed or none.
const NameTable* ChoiceTable(const Field& field);

} // namespace CustomerFields
