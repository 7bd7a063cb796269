#pragma once

#include <QString>

#include <optional>

class CustomerIndex;

// A record that may be the same couple as the one being typed.
struct PossibleDuplicate {
    QString id;
    QString groom;
    QString bride;
    bool operator==(const PossibleDuplicate&) const = default;
};

namespace Duplicates {

// A phone number shorter than this is still being typed, or is no number to go by.
inline constexpr int kMinPhoneDigits = 7;

// The numbers a phone field holds, each as its digits alone: "0571-8888 1234 / 138 0013 8000"
// holds two.
QStringList PhoneNumbers(const QString& phone);

// The newest record other than `id` with one of the phone numbers of `phone`, or else with both
// names the same (a name "-" or empty does not count); nothing when there is none.
std::optional<PossibleDuplicate> Find(const CustomerIndex& index, const QString& id, const QString& groom,
                                      const QString& bride, const QString& phone);

// "可能与 No.123 张三/李四 重复".
QString NoteText(const PossibleDuplicate& duplicate);

} // namespace Duplicates
