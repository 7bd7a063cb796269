#pragma once

#include <QObject>
#include <QString>
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

// Typing limits of the editor's fields, counted in GB18030 bytes (a Chinese character counts two),
// and the characters each kind of field takes. Only what the user types or pastes is held to
// them: a text the program puts into a field is shown whole, as it is stored.

// What a field takes of typed or pasted text. Digits: the digits 0 to 9, full-width digits (as
// a Chinese input method types them) becoming these. SingleLine: everything but line breaks,
// tabs and other control characters. MultiLine: everything.
enum class CharFilter { Digits, SingleLine, MultiLine };

// `text` with its full-width digits as the ASCII digits they stand for, as a digits field takes them.
QString AsciiDigits(const QString& text);

// The text an edit keeps after the user changed it to `input`, the cursor standing behind what
// was typed or pasted. The filter drops what the field does not take; then characters just
// before the cursor (the new ones) go until the text is no longer than the limit, or than the
// text shown before the change when that was already longer (so typing stops at the limit and a
// paste is cut to the room left, between whole characters: an emoji sequence is one). After a
// cut, a direction embedding, override or isolate left open in the text goes too.
struct LimitedText {
    QString text;
    int cursor = 0;
    bool cut = false; // the limit took characters away
};
LimitedText LimitTypedText(const QString& input, int cursor, int maxBytes, CharFilter filter, int shownBytes);

// True when the change from `shown` to `input` put characters in before the cursor and not one
// of them is a digit: a digits-only field refuses such a change instead of taking the text
// that is left around it (a paste over the whole text would otherwise empty the field).
bool AddsNoDigit(const QString& shown, const QString& input, int cursor);

// Holds the typing of one line edit to a limit; the edit owns it.
class LimitedTextValidator final : public QValidator {
    Q_OBJECT
  public:
    LimitedTextValidator(int maxBytes, CharFilter filter, QLineEdit* edit);

    State validate(QString& input, int& pos) const override;

  private:
    int m_maxBytes;
    CharFilter m_filter;
    QString m_shown; // the edit's text before the change being validated
};

// Puts a text into a line edit whole, past its typing limit.
void SetTextWhole(QLineEdit* edit, const QString& text);

// The same limit for a multi-line edit, which has no validator: a change is cut right after it
// happened and the cursor put back behind what was kept.
class PlainTextLimiter final : public QObject {
    Q_OBJECT
  public:
    PlainTextLimiter(int maxBytes, QPlainTextEdit* edit);

    // Puts a text into the edit whole, past the limit; TextChanged is not emitted for it.
    void SetTextWhole(const QString& text);

  signals:
    // The user changed the text and something of the change was kept.
    void TextChanged();

  private:
    void OnTextChanged();

    QPlainTextEdit* m_edit;
    int m_maxBytes;
    QString m_shown;
    bool m_settingWhole = false;
};
