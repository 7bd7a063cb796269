#pragma once

#include <QObject>
#include <QString>
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

// Typing limits of the program's fields, counted in GB18030 bytes (a Chinese character counts two),
// and the digits-only filter. Only what the user types or pastes is held to them: a text the
// program puts into a field is shown whole, as it is stored.

// The text an edit keeps after the user changed it to `input`, the cursor standing behind what
// was typed or pasted. Digits-only drops every other character; then characters just before the
// cursor (the new ones) go until the text is no longer than the limit, or than the text shown
// before the change when that was already longer (so typing stops at the limit and a paste is
// cut to the room left, between whole characters).
struct LimitedText {
    QString text;
    int cursor = 0;
};
LimitedText LimitTypedText(const QString& input, int cursor, int maxBytes, bool digitsOnly, int shownBytes);

// Holds the typing of one line edit to a limit; the edit owns it.
class LimitedTextValidator final : public QValidator {
    Q_OBJECT
  public:
    LimitedTextValidator(int maxBytes, bool digitsOnly, QLineEdit* edit);

    State validate(QString& input, int& pos) const override;

  private:
    int m_maxBytes;
    bool m_digitsOnly;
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
