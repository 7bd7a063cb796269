#include "common/LimitedTextValidator.h"

#include "common/TextCodec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Full-width digits (U+FF10 to U+FF19) as the ASCII digits they stand for; other characters as
// they are.
QChar AsciiDigit(QChar c) {
    return c >= u'\uFF10' && c <= u'\uFF19' ? QChar(u'0' + (c.unicode() - 0xFF10)) : c;
}

bool Takes(CharFilter filter, QChar c) {
    switch (filter) {
    case CharFilter::Digits:
        return IsDigit(c);
    case CharFilter::SingleLine:
        return c.category() != QChar::Other_Control && c != QChar::LineSeparator &&
               c != QChar::ParagraphSeparator;
    case CharFilter::MultiLine:
        break;
    }
    return true;
}

// The characters before `end` that make up the last whole character (a surrogate pair is one).
int LastCharSize(const QString& text, int end) {
    return end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2 : 1;
}

} // namespace

LimitedText LimitTypedText(const QString& input, int cursor, int maxBytes, CharFilter filter,
                           int shownBytes) {
    LimitedText result{QString(), std::clamp(cursor, 0, int(input.size()))};
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = filter == CharFilter::Digits ? AsciiDigit(input.at(i)) : input.at(i);
        if (Takes(filter, c))
            result.text.append(c);
        else if (i < cursor)
            --result.cursor;
    }
    const int allowed = std::max(maxBytes, shownBytes);
    int excess = TextCodec::Gb18030Length(result.text) - allowed;
    int end = result.cursor;
    while (excess > 0 && end > 0) {
        const int size = LastCharSize(result.text, end);
        excess -= TextCodec::Gb18030Length(result.text.mid(end - size, size));
        end -= size;
    }
    result.text.remove(end, result.cursor - end);
    result.cursor = end;
    // Text that was not typed at the cursor (nothing left before it to take back) is cut at the end.
    if (excess > 0)
        result.text = TextCodec::TruncateToGb18030(result.text, allowed);
    result.cursor = std::min(result.cursor, int(result.text.size()));
    return result;
}

bool AddsNoDigit(const QString& shown, const QString& input, int cursor) {
    int start = 0;
    while (start < cursor && start < shown.size() && start < input.size() &&
           shown.at(start) == input.at(start))
        ++start;
    const QString added = input.mid(start, cursor - start);
    return !added.isEmpty() &&
           std::none_of(added.begin(), added.end(), [](QChar c) { return IsDigit(AsciiDigit(c)); });
}

LimitedTextValidator::LimitedTextValidator(int maxBytes, CharFilter filter, QLineEdit* edit)
    : QValidator(edit), m_maxBytes(maxBytes), m_filter(filter), m_shown(edit->text()) {
    edit->setValidator(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
}

// A change of which nothing is kept is refused, so the edit stays as it was and reports no change
// (a key typed at the limit does nothing); otherwise the edit takes what is kept.
QValidator::State LimitedTextValidator::validate(QString& input, int& pos) const {
    if (m_filter == CharFilter::Digits && AddsNoDigit(m_shown, input, pos))
        return Invalid;
    const LimitedText kept =
        LimitTypedText(input, pos, m_maxBytes, m_filter, TextCodec::Gb18030Length(m_shown));
    if (kept.text == m_shown && input != m_shown)
        return Invalid;
    input = kept.text;
    pos = kept.cursor;
    return Acceptable;
}

void SetTextWhole(QLineEdit* edit, const QString& text) {
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(validator);
}

PlainTextLimiter::PlainTextLimiter(int maxBytes, QPlainTextEdit* edit)
    : QObject(edit), m_edit(edit), m_maxBytes(maxBytes), m_shown(edit->toPlainText()) {
    connect(edit, &QPlainTextEdit::textChanged, this, &PlainTextLimiter::OnTextChanged);
}

void PlainTextLimiter::SetTextWhole(const QString& text) {
    m_settingWhole = true;
    m_edit->setPlainText(text);
    m_settingWhole = false;
    m_shown = text;
}

void PlainTextLimiter::OnTextChanged() {
    const QString text = m_edit->toPlainText();
    if (m_settingWhole || text == m_shown)
        return;
    QTextCursor cursor = m_edit->textCursor();
    const LimitedText kept = LimitTypedText(text, cursor.position(), m_maxBytes, CharFilter::MultiLine,
                                            TextCodec::Gb18030Length(m_shown));
    const QString before = std::exchange(m_shown, kept.text);
    if (kept.text != text) {
        // The kept text is the typed one with one run of characters taken out; remove just that
        // run, so the edit keeps its scroll position and the rest of its undo steps.
        int start = 0;
        while (start < kept.text.size() && kept.text.at(start) == text.at(start))
            ++start;
        cursor.setPosition(start);
        cursor.setPosition(start + int(text.size() - kept.text.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(kept.cursor);
        m_edit->setTextCursor(cursor);
    }
    if (kept.text != before)
        emit TextChanged();
}
